#include "core/capture/AccessibilityTreePolicy.h"

#include <gtest/gtest.h>

namespace core::AccessibilityTreePolicy {
namespace {

constexpr std::optional<bool> absent = std::nullopt;
using Settings = std::vector<Setting>;

TEST(AccessibilityTreePolicy, EveryChromiumBrowserGetsTheEnhancedInterface) {
  const std::vector<std::string> browsers = {
      "com.google.Chrome",        "com.google.Chrome.beta", "com.google.Chrome.dev",      "com.google.Chrome.canary",
      "org.chromium.Chromium",    "com.microsoft.edgemac",  "com.microsoft.edgemac.Beta", "com.microsoft.edgemac.Dev",
      "com.brave.Browser",        "company.thebrowser.Browser", "com.vivaldi.Vivaldi",  "com.operasoftware.Opera",
  };
  for (const auto& browser : browsers) {
    SCOPED_TRACE(browser);
    EXPECT_EQ(onActivation(browser, true, false, {}), Settings{Setting::enhanced});
  }
  EXPECT_EQ(chromiumBrowsers().size(), browsers.size());
}

TEST(AccessibilityTreePolicy, OnActivation) {
  struct Case {
    const char* name;
    std::string bundleID;
    std::optional<bool> manual, enhanced;
    BundleSet learned;
    Settings expected;
  };
  const std::vector<Case> cases = {
      {"browser, both off", "com.google.Chrome", false, false, {}, {Setting::manual, Setting::enhanced}},
      {"browser, manual unreadable", "com.google.Chrome", absent, false, {}, {Setting::enhanced}},
      {"browser, enhanced already on", "com.google.Chrome", false, true, {}, {Setting::manual}},
      {"browser, enhanced unreadable", "com.google.Chrome", false, absent, {}, {Setting::manual}},
      {"browser, both on", "com.google.Chrome", true, true, {}, {}},
      {"unknown app, both off", "com.example.Notes", false, false, {}, {Setting::manual}},
      {"learned app, both off", "com.example.Notes", false, false, {"com.example.Notes"},
       {Setting::manual, Setting::enhanced}},
      {"learned app, enhanced on", "com.example.Notes", absent, true, {"com.example.Notes"}, {}},
      {"another app learned", "com.example.Notes", false, false, {"com.example.Mail"}, {Setting::manual}},
      {"identifiers match case", "com.google.chrome", false, false, {}, {Setting::manual}},
      {"identifiers match whole", "com.google.Chrome.helper", false, false, {}, {Setting::manual}},
      {"no identifier", "", false, false, {"com.example.Notes"}, {Setting::manual}},
      {"no identifier, learned empty", "", false, false, {""}, {Setting::manual, Setting::enhanced}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(onActivation(c.bundleID, c.manual, c.enhanced, c.learned), c.expected);
  }
}

TEST(AccessibilityTreePolicy, OnMissingInputIgnoresTheApplication) {
  struct Case {
    std::optional<bool> manual, enhanced;
    Settings expected;
  };
  const std::vector<Case> cases = {
      {false, false, {Setting::manual, Setting::enhanced}},
      {false, true, {Setting::manual}},
      {false, absent, {Setting::manual}},
      {true, false, {Setting::enhanced}},
      {absent, false, {Setting::enhanced}},
      {true, true, {}},
      {absent, absent, {}},
      {true, absent, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "manual " << testing::PrintToString(c.manual) << ", enhanced "
                                    << testing::PrintToString(c.enhanced));
    EXPECT_EQ(onMissingInput(c.manual, c.enhanced), c.expected);
  }
}

}  // namespace
}  // namespace core::AccessibilityTreePolicy
