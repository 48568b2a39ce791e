#include "core/capture/AccessibilityTreePolicy.h"

namespace core::AccessibilityTreePolicy {

namespace {

// Only an attribute that reads false is switched on; absent and true both
// leave the application alone.
bool readsFalse(std::optional<bool> attribute) { return attribute == false; }

}  // namespace

std::vector<Setting> onActivation(const platform::ApplicationTraits& application, std::optional<bool> manual,
                                  std::optional<bool> enhanced, const BundleSet& learned) {
  std::vector<Setting> settings;
  if (readsFalse(manual)) settings.push_back(Setting::manual);
  if (readsFalse(enhanced) && (application.chromium() || learned.contains(application.identifier.value_or(""))))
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
