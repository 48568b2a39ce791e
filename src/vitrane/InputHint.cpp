#include "vitrane/InputHint.h"

#include <X11/Xutil.h>

#include "platform/linux/windows/TrappedDisplay.h"

namespace vitrane {

bool setTakesFocusOnClick(std::uint64_t window, bool takesFocus) {
  // X11 ids are 29 bits; the handle holds 64.
  if (window == 0 || window > 0x1fffffff) return false;
  // A connection per call: the module keeps no state, and the calls are rare.
  auto trapped = linuxdesktop::TrappedDisplay::open(nullptr);
  if (!trapped) return false;
  Display* display = trapped->display();
  const auto id = static_cast<::Window>(window);
  bool set = false;
  int error = trapped->trap([&] {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, id, &attributes) == 0) return;
    // The other hints (urgency, group, icon) stay as the application set them.
    XWMHints hints{};
    if (XWMHints* current = XGetWMHints(display, id)) {
      hints = *current;
      XFree(current);
    }
    hints.flags |= InputHint;
    hints.input = takesFocus ? True : False;
    XSetWMHints(display, id, &hints);
    set = true;
  });
  return set && error == 0;
}

}  // namespace vitrane
