// Finding the window server's number for the window that holds a field.

#include "core/capture/WindowMatcher.h"
#include "native/bridge/Bridge.h"

namespace native {

std::optional<std::uint32_t> Bridge::matchingWindow(const Element& element, Pid pid) {
  std::optional<Element> window = elementWindow(element);
  if (!window) return std::nullopt;
  platform::AXResult position = ax_.copyAttributeValue(*window, Attribute::position);
  if (position.error != platform::kAXErrorSuccess || !position.value) return std::nullopt;
  platform::AXResult size = ax_.copyAttributeValue(*window, Attribute::size);
  if (size.error != platform::kAXErrorSuccess || !size.value) return std::nullopt;
  auto* origin = position.value->get<platform::Point>();
  auto* extent = size.value->get<platform::Size>();
  if (origin == nullptr || extent == nullptr) return std::nullopt;

  std::vector<core::WindowCandidate> candidates;
  auto list = desktop_.windowServer.copyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements,
      platform::kCGNullWindowID);
  for (const platform::WindowInfo& info : list.value_or(std::vector<platform::WindowInfo>{})) {
    if (!info.number || !info.ownerPID || !info.layer || !info.bounds) continue;
    candidates.push_back({*info.number, *info.ownerPID, *info.layer, *info.bounds});
  }
  return core::WindowMatcher::select(candidates, pid, platform::Rect{*origin, *extent});
}

std::optional<Element> Bridge::elementWindow(const Element& element) {
  return read<Element>(element, Attribute::window).value();
}

}  // namespace native
