// Finding the window server's number for the window that holds a field.

#include "core/capture/WindowMatcher.h"
#include "native/bridge/Bridge.h"

namespace native {

std::optional<std::uint32_t> Bridge::matchingWindow(const Element& element, Pid pid) {
  std::optional<Element> window = elementWindow(element);
  if (!window) return std::nullopt;
  platform::AXResult position = ax_.copyAttributeValue(*window, "AXPosition");
  if (position.error != platform::kAXErrorSuccess || !position.value) return std::nullopt;
  platform::AXResult size = ax_.copyAttributeValue(*window, "AXSize");
  if (size.error != platform::kAXErrorSuccess || !size.value) return std::nullopt;
  auto* origin = position.value->get<platform::Point>();
  auto* extent = size.value->get<platform::Size>();
  if (origin == nullptr || extent == nullptr) return std::nullopt;

  auto windows = desktop_.windowServer.onScreenWindows();
  if (!windows) return std::nullopt;
  return core::WindowMatcher::select(*windows, pid, platform::Rect{*origin, *extent});
}

std::optional<Element> Bridge::elementWindow(const Element& element) {
  platform::AXResult window = ax_.copyAttributeValue(element, "AXWindow");
  if (window.error != platform::kAXErrorSuccess || !window.value) return std::nullopt;
  auto* found = window.value->get<Element>();
  return found ? std::optional<Element>(*found) : std::nullopt;
}

}  // namespace native
