// Finding the window server's number for the window that holds a field.

#include "core/capture/WindowMatcher.h"
#include "native/bridge/Bridge.h"

namespace native {

// The window is found by its geometry: the position and size that accessibility reports are
// matched, together with pid, against the window server's list. If the window, either attribute or
// the list cannot be had, the result is absent.
std::optional<std::uint32_t> Bridge::matchingWindow(const Element& element, Pid pid) {
  std::optional<Element> window = elementWindow(element);
  if (!window) return std::nullopt;
  platform::AXResult position = ax_.copyAttributeValue(*window, Attribute::position);
  if (position.error != platform::kAXErrorSuccess || !position.value) return std::nullopt;
  platform::AXResult size = ax_.copyAttributeValue(*window, Attribute::size);
  if (size.error != platform::kAXErrorSuccess || !size.value) return std::nullopt;
  auto* origin = position.value->get<platform::Point>();
  auto* extent = size.value->get<platform::Size>();
  // Both pointers are dereferenced for the rectangle below, so a null from either ends the search
  // here.
  if (origin == nullptr || extent == nullptr) return std::nullopt;

  auto windows = desktop_.windowServer.onScreenWindows();
  if (!windows) return std::nullopt;
  return core::WindowMatcher::select(*windows, pid, platform::Rect{*origin, *extent});
}

std::optional<Element> Bridge::elementWindow(const Element& element) {
  return read<Element>(element, Attribute::window).value();
}

}  // namespace native
