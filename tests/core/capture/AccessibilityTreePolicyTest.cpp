/*
 * Holds the two decisions about which accessibility settings to switch on to tables of cases, one
 * for an application's activation and one for missing input. Each case gives the current readings
 * of the manual and enhanced settings, and in both tables a setting is asked for only when its
 * reading is false, not when it is on or could not be read. Activation asks for the enhanced
 * setting only for browsers and for applications in the learned set; missing input asks for it
 * whatever the application is.
 */
#include "core/capture/AccessibilityTreePolicy.h"

#include <gtest/gtest.h>

namespace core::AccessibilityTreePolicy {
namespace {

// A setting that could not be read, which is not the same as off: false leads to a request, absent
// never does.
constexpr std::optional<bool> absent = std::nullopt;
using Settings = std::vector<Setting>;

using platform::ApplicationTraits;
using platform::BrowserFamily;

TEST(AccessibilityTreePolicy, OnActivation) {
  // The identifier and the browser family are separate traits, and the cases vary them
  // independently: the Chrome identifier without a family is treated as an ordinary application.
  const ApplicationTraits chrome{"com.google.Chrome", BrowserFamily::googleChrome};
  const ApplicationTraits edge{"com.microsoft.edgemac", BrowserFamily::chromium};
  const ApplicationTraits notes{"com.example.Notes"};
  struct Case {
    const char* name;
    ApplicationTraits application;
    std::optional<bool> manual, enhanced;
    BundleSet learned;
    Settings expected;
  };
  // The expected lists are compared in order, manual before enhanced. For Notes with both readings
  // off, an empty learned set gives manual alone; with Notes in the set it gives both, and with
  // only Mail in it manual alone again.
  const std::vector<Case> cases = {
      {"browser, both off", chrome, false, false, {}, {Setting::manual, Setting::enhanced}},
      {"browser, manual unreadable", chrome, absent, false, {}, {Setting::enhanced}},
      {"browser, enhanced already on", chrome, false, true, {}, {Setting::manual}},
      {"browser, enhanced unreadable", chrome, false, absent, {}, {Setting::manual}},
      {"browser, both on", chrome, true, true, {}, {}},
      {"another Chromium browser", edge, true, false, {}, {Setting::enhanced}},
      {"a browser without a name", {std::nullopt, BrowserFamily::chromium}, true, false, {}, {Setting::enhanced}},
      {"an Electron application is no browser", {"com.example.chat", BrowserFamily::none, true}, false, false, {},
       {Setting::manual}},
      {"unknown app, both off", notes, false, false, {}, {Setting::manual}},
      {"learned app, both off", notes, false, false, {"com.example.Notes"}, {Setting::manual, Setting::enhanced}},
      {"learned app, enhanced on", notes, absent, true, {"com.example.Notes"}, {}},
      {"another app learned", notes, false, false, {"com.example.Mail"}, {Setting::manual}},
      {"a browser's name is not what counts", {"com.google.Chrome"}, false, false, {}, {Setting::manual}},
      {"no identifier", {}, false, false, {"com.example.Notes"}, {Setting::manual}},
      {"no identifier, learned empty", {}, false, false, {""}, {Setting::manual, Setting::enhanced}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(onActivation(c.application, c.manual, c.enhanced, c.learned), c.expected);
  }
}

// Neither traits nor a learned set is passed, so two readings of false give both settings here,
// where activation would give an unknown application only manual.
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
    // These cases have no names, so the readings themselves identify the one that fails.
    SCOPED_TRACE(testing::Message() << "manual " << testing::PrintToString(c.manual) << ", enhanced "
                                    << testing::PrintToString(c.enhanced));
    EXPECT_EQ(onMissingInput(c.manual, c.enhanced), c.expected);
  }
}

}  // namespace
}  // namespace core::AccessibilityTreePolicy
