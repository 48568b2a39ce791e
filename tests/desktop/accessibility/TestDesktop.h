#pragma once
// What the accessibility tests need from the test desktop
// (tools/test-desktop.sh): its presence, the frontmost process, window
// geometry as X11 has it, and readable results.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

#include "platform/Accessibility.h"
#include "platform/linux/accessibility/AtspiAccessibility.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace base {
void PrintTo(const Range& range, std::ostream* out);
void PrintTo(const Rect& rect, std::ostream* out);
void PrintTo(const Point& point, std::ostream* out);
void PrintTo(const Size& size, std::ostream* out);
}  // namespace base

namespace axtest {

// Fails the test when the test desktop's environment is missing.
void requireTestDesktop();

// The process that owns the active window (_NET_ACTIVE_WINDOW, _NET_WM_PID).
std::optional<base::Pid> frontmostPid();

// The active window's client area in root coordinates, and that area with
// the window manager's frame around it (_NET_FRAME_EXTENTS).
struct ActiveWindow {
  base::Rect client;
  base::Rect framed;
};
std::optional<ActiveWindow> activeWindow();

template <class T>
std::optional<T> valueAs(const platform::AXResult& result) {
  if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
  const T* value = result.value->get<T>();
  return value != nullptr ? std::optional<T>(*value) : std::nullopt;
}

// A fresh service on a fresh loop per test, on the test desktop.
class AccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { requireTestDesktop(); }

  platform::AXResult read(const platform::Element& element, platform::Attribute attribute) {
    return ax.copyAttributeValue(element, attribute);
  }
  std::optional<std::u16string> text(const platform::Element& element, platform::Attribute attribute) {
    return valueAs<std::u16string>(read(element, attribute));
  }
  std::optional<platform::Element> element(const platform::Element& of, platform::Attribute attribute) {
    return valueAs<platform::Element>(read(of, attribute));
  }
  // The focused element of the process, waiting a little for the toolkit to report it.
  std::optional<platform::Element> focusedOf(base::Pid pid);

  linuxdesktop::GlibMainLoop loop;
  linuxdesktop::AtspiAccessibility ax{loop, &frontmostPid};
};

}  // namespace axtest
