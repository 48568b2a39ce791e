// Application identifiers from what a window and its process tell.

#include <gtest/gtest.h>

#include "platform/shared/applications/ApplicationIdentity.h"

namespace windowstest {
namespace {

using linuxdesktop::ApplicationClues;
using platform::BrowserFamily;

std::optional<std::string> applicationIdentifier(const ApplicationClues& clues) {
  return linuxdesktop::applicationTraits(clues).identifier;
}

TEST(ApplicationIdentity, KnownBrowsersByTheirPackagesWindowClassesAndPaths) {
  struct Case {
    ApplicationClues clues;
    const char* identifier;
  } cases[] = {
      // Debian's Chromium.
      {{"Chromium", std::nullopt, "/usr/lib/chromium/chromium"}, "org.chromium.Chromium"},
      {{"Chromium-browser", std::nullopt, std::nullopt}, "org.chromium.Chromium"},
      {{"Google-chrome", std::nullopt, "/opt/google/chrome/chrome"}, "com.google.Chrome"},
      {{"Google-chrome-beta", std::nullopt, "/opt/google/chrome-beta/chrome"}, "com.google.Chrome.beta"},
      {{"Google-chrome-unstable", std::nullopt, std::nullopt}, "com.google.Chrome.dev"},
      {{std::nullopt, std::nullopt, "/opt/google/chrome-canary/chrome"}, "com.google.Chrome.canary"},
      {{"Microsoft-edge", std::nullopt, "/opt/microsoft/msedge/msedge"}, "com.microsoft.edgemac"},
      {{std::nullopt, std::nullopt, "/opt/microsoft/msedge-beta/msedge"}, "com.microsoft.edgemac.Beta"},
      {{"Microsoft-edge-dev", std::nullopt, std::nullopt}, "com.microsoft.edgemac.Dev"},
      {{"Brave-browser", std::nullopt, "/opt/brave.com/brave/brave"}, "com.brave.Browser"},
      {{"Vivaldi-stable", std::nullopt, "/opt/vivaldi/vivaldi-bin"}, "com.vivaldi.Vivaldi"},
      {{"Opera", std::nullopt, "/usr/lib/x86_64-linux-gnu/opera/opera"}, "com.operasoftware.Opera"},
      // Known by its executable though started with a class of its own, and the class compared without case.
      {{"Work", std::nullopt, "/usr/lib/chromium/chromium"}, "org.chromium.Chromium"},
      {{"chromium", std::nullopt, std::nullopt}, "org.chromium.Chromium"},
      // A native Wayland window's app_id: the class's name in lower case.
      {{"google-chrome", std::nullopt, std::nullopt}, "com.google.Chrome"},
  };
  for (const Case& c : cases) {
    platform::ApplicationTraits traits = linuxdesktop::applicationTraits(c.clues);
    EXPECT_EQ(traits.identifier, c.identifier);
    // Only the stable channel of Google Chrome has Google Chrome's own rules.
    EXPECT_EQ(traits.browser, std::string_view(c.identifier) == "com.google.Chrome" ? BrowserFamily::googleChrome
                                                                                     : BrowserFamily::chromium)
        << c.identifier;
    EXPECT_FALSE(traits.electron) << c.identifier;
  }
}

TEST(ApplicationIdentity, OtherApplicationsByGtkIdThenClass) {
  EXPECT_EQ(linuxdesktop::applicationTraits({"Gedit", "org.gnome.gedit", "/usr/bin/gedit"}),
            (platform::ApplicationTraits{"org.gnome.gedit", BrowserFamily::none, false}));
  EXPECT_EQ(applicationIdentifier({"Fields.py", std::nullopt, "/usr/bin/python3.11"}), "Fields.py");
  // A name that merely contains a browser's is not that browser.
  EXPECT_EQ(applicationIdentifier({"Chromium-notes", std::nullopt, "/usr/bin/chromium-notes"}),
            "Chromium-notes");
}

TEST(ApplicationIdentity, NothingKnownIsNoIdentifier) {
  EXPECT_EQ(applicationIdentifier({}), std::nullopt);
  EXPECT_EQ(applicationIdentifier({"", std::nullopt, "/usr/bin/xterm"}), std::nullopt);
}

}  // namespace
}  // namespace windowstest
