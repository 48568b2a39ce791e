#pragma once
// When to switch on an application's accessibility tree.

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Workspace.h"

namespace core::AccessibilityTreePolicy {

// The application's two switches: manual accessibility and the enhanced user interface.
enum class Setting { manual, enhanced };

// Identifiers of the applications learned to need the whole tree.
using BundleSet = std::set<std::string, std::less<>>;
// The pauses of the focus retry, in seconds.
inline constexpr std::array<double, 3> retryWaits = {0.05, 0.1, 0.1};

// A Chromium browser, or an application learned, gets both settings; an
// application without an identifier counts as named by the empty text.
std::vector<Setting> onActivation(const platform::ApplicationTraits& application, std::optional<bool> manual,
                                  std::optional<bool> enhanced, const BundleSet& learned);
std::vector<Setting> onMissingInput(std::optional<bool> manual, std::optional<bool> enhanced);

}  // namespace core::AccessibilityTreePolicy
