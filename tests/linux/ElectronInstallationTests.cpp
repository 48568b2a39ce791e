// Telling Electron applications from their installation folder.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/windows/ElectronInstallation.h"
#include "platform/linux/windows/X11Workspace.h"

namespace windowstest {
namespace {

namespace fs = std::filesystem;

class Installation {
 public:
  explicit Installation(std::initializer_list<const char*> files) {
    std::string pattern = (fs::temp_directory_path() / "velimar-install-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* file : files) {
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
    Installation installation(c.files);
    EXPECT_EQ(linuxdesktop::isElectronInstallation(installation.path()), c.electron)
        << testing::PrintToString(std::vector<std::string>(c.files.begin(), c.files.end()));
  }
  EXPECT_FALSE(linuxdesktop::isElectronInstallation("/nonexistent/velimar"));
}

TEST(ElectronInstallation, NamesTheFrameworkTheBrowserRulesLookFor) {
  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::X11Workspace workspace(nullptr, loop);
  Installation electron({"app", "resources.pak", "resources/app.asar"});
  EXPECT_EQ(workspace.bundleFrameworks({1234, "Notes", electron.path()}),
            std::vector<std::string>{"Electron Framework.framework"});
  EXPECT_TRUE(workspace.bundleFrameworks({1234, "Notes", std::nullopt}).empty());
  EXPECT_TRUE(workspace.bundleFrameworks({1234, "org.chromium.Chromium", "/usr/lib/chromium"}).empty());
}

}  // namespace
}  // namespace windowstest
