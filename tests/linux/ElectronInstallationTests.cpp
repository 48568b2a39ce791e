// Telling Electron applications from their installation folder.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/shared/applications/ApplicationIdentity.h"
#include "platform/shared/applications/ElectronInstallation.h"

namespace windowstest {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway folder that looks like an installed application, so the checks run against
// real files. The tests hand its path to isElectronInstallation, or the path of an executable
// inside it to applicationTraits, and compare the answers. The folder is deleted with the object,
// so an Installation must outlive each use of its path.
class Installation {
 public:
  explicit Installation(std::initializer_list<const char*> files) {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
    // ends in them.
    std::string pattern = (fs::temp_directory_path() / "velimar-install-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* file : files) {
      // An ofstream creates no folders: "resources/app.asar" needs "resources" first. For "app"
      // the parent is the root, which already exists, and that is no error.
      fs::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << "x";
    }
  }
  ~Installation() { fs::remove_all(root_); }
  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

TEST(ElectronInstallation, ChromiumsRuntimeWithAnApplicationArchive) {
  struct Case {
    std::initializer_list<const char*> files;
    bool electron;
  } cases[] = {
      {{"app", "resources.pak", "resources/app.asar"}, true},
      {{"app", "resources.pak", "resources/app/package.json"}, true},
      {{"electron", "resources.pak", "resources/default_app.asar"}, true},
      {{"electron", "resources.pak", "resources/electron.asar"}, true},
      // A Chromium browser: the runtime, no archive.
      {{"chromium", "resources.pak", "icudtl.dat", "v8_context_snapshot.bin"}, false},
      // An archive without the runtime beside it, an unpacked folder without its package.
      {{"app", "resources/app.asar"}, false},
      {{"app", "resources.pak", "resources/app/main.js"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    // A new folder for each case, removed at the end of the pass, so no file of one case can count
    // in the next.
    Installation installation(c.files);
    EXPECT_EQ(linuxdesktop::isElectronInstallation(installation.path()), c.electron)
        << testing::PrintToString(std::vector<std::string>(c.files.begin(), c.files.end()));
  }
  EXPECT_FALSE(linuxdesktop::isElectronInstallation("/nonexistent/velimar"));
}

TEST(ElectronInstallation, MakesAnApplicationElectronButNeverABrowser) {
  Installation electron({"notes", "resources.pak", "resources/app.asar"});
  const std::string notes = electron.path() + "/notes";
  // With no GTK id the identifier comes from the class "Notes"; only the executable's path varies.
  auto traits = [](std::optional<std::string> executable) {
    return linuxdesktop::applicationTraits({"Notes", std::nullopt, executable});
  };
  EXPECT_EQ(traits(notes), (platform::ApplicationTraits{"Notes", platform::BrowserFamily::none, true}));
  EXPECT_FALSE(traits(std::nullopt).electron);
  EXPECT_FALSE(traits("/usr/bin/notes").electron);
  // Chromium's runtime beside a browser's executable is not Electron's.
  Installation chromium({"chromium/chromium", "chromium/resources.pak", "chromium/resources/app.asar"});
  // These are the files that made "notes" Electron above, but the path names a browser, and that
  // wins. No class is given, so the path alone decides.
  EXPECT_EQ(linuxdesktop::applicationTraits({std::nullopt, std::nullopt, chromium.path() + "/chromium/chromium"}),
            (platform::ApplicationTraits{"org.chromium.Chromium", platform::BrowserFamily::chromium, false}));
}

}  // namespace
}  // namespace windowstest
