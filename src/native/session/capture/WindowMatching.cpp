#include "native/session/capture/WindowMatching.h"

#include "core/capture/WindowMatcher.h"

namespace native {

using platform::Attribute;

std::optional<std::uint32_t> matchingWindow(platform::Accessibility& ax, platform::WindowServer& windowServer,
                                            FieldReader& fields, const platform::Element& element, base::Pid pid) {
  std::optional<platform::Element> window = fields.window(element);
  if (!window) return std::nullopt;
  platform::AXResult position = ax.copyAttributeValue(*window, Attribute::position);
  if (position.error != platform::kAXErrorSuccess || !position.value) return std::nullopt;
  platform::AXResult size = ax.copyAttributeValue(*window, Attribute::size);
  if (size.error != platform::kAXErrorSuccess || !size.value) return std::nullopt;
  auto* origin = position.value->get<base::Point>();
  auto* extent = size.value->get<base::Size>();
  if (origin == nullptr || extent == nullptr) return std::nullopt;

  auto windows = windowServer.onScreenWindows();
  if (!windows) return std::nullopt;
  return core::WindowMatcher::select(*windows, pid, base::Rect{*origin, *extent});
}

}  // namespace native
