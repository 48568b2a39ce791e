/*
 * Tells an Electron folder by two things found on disk together: resources.pak and at least one of
 * the application archives under resources/.
 */
#include "platform/shared/applications/ElectronInstallation.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace linuxdesktop {

bool isElectronInstallation(const std::string& directory) {
  namespace fs = std::filesystem;
  const fs::path root(directory);
  auto regularFile = [&](std::string_view entry) {
    // With an error_code the check does not throw: an entry that is missing or cannot be examined
    // counts as not there.
    std::error_code error;
    return fs::is_regular_file(root / entry, error);
  };
  constexpr std::string_view applicationArchives[] = {"resources/app.asar", "resources/app/package.json",
                                                      "resources/default_app.asar", "resources/electron.asar"};
  return regularFile("resources.pak") && std::ranges::any_of(applicationArchives, regularFile);
}

}  // namespace linuxdesktop
