#include "core/capture/AccessibilityTreePolicy.h"

namespace core::AccessibilityTreePolicy {

namespace {

// Only an attribute that reads false is switched on; absent and true both
// leave the application alone.
bool readsFalse(std::optional<bool> attribute) { return attribute == false; }

}  // namespace

const BundleSet& chromiumBrowsers() {
  static const BundleSet browsers = {
      "com.google.Chrome",         "com.google.Chrome.beta",     "com.google.Chrome.dev",
      "com.google.Chrome.canary",  "org.chromium.Chromium",      "com.microsoft.edgemac",
      "com.microsoft.edgemac.Beta", "com.microsoft.edgemac.Dev", "com.brave.Browser",
      "company.thebrowser.Browser", "com.vivaldi.Vivaldi",       "com.operasoftware.Opera",
  };
  return browsers;
}

std::vector<Setting> onActivation(std::string_view bundleID, std::optional<bool> manual,
                                  std::optional<bool> enhanced, const BundleSet& learned) {
  std::vector<Setting> settings;
  if (readsFalse(manual)) settings.push_back(Setting::manual);
  if (readsFalse(enhanced) && (chromiumBrowsers().contains(bundleID) || learned.contains(bundleID)))
    settings.push_back(Setting::enhanced);
  return settings;
}

std::vector<Setting> onMissingInput(std::optional<bool> manual, std::optional<bool> enhanced) {
  std::vector<Setting> settings;
  if (readsFalse(manual)) settings.push_back(Setting::manual);
  if (readsFalse(enhanced)) settings.push_back(Setting::enhanced);
  return settings;
}

}  // namespace core::AccessibilityTreePolicy
