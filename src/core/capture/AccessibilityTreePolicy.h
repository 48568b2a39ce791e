#pragma once
// When to switch on an application's accessibility tree.

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core::AccessibilityTreePolicy {

// The application's two switches: manual accessibility and the enhanced user interface.
enum class Setting { manual, enhanced };

using BundleSet = std::set<std::string, std::less<>>;
// The twelve Chromium browsers.
const BundleSet& chromiumBrowsers();
// The pauses of the focus retry, in seconds.
inline constexpr std::array<double, 3> retryWaits = {0.05, 0.1, 0.1};

std::vector<Setting> onActivation(std::string_view bundleID, std::optional<bool> manual,
                                  std::optional<bool> enhanced, const BundleSet& learned);
std::vector<Setting> onMissingInput(std::optional<bool> manual, std::optional<bool> enhanced);

}  // namespace core::AccessibilityTreePolicy
