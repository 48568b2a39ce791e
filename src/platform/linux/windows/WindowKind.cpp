/*
 * Sorts a window into application or floating from its type and its above flag; the hidden flag
 * plays no part.
 */
#include "platform/linux/windows/WindowKind.h"

namespace linuxdesktop {

platform::WindowKind windowKind(WindowType type, WindowState state) {
  switch (type) {
    case WindowType::normal:
    case WindowType::dialog:
    case WindowType::utility:
      // An application window the user raised above the others has left the stack.
      return state.above ? platform::WindowKind::floating : platform::WindowKind::application;
    case WindowType::desktop:
    case WindowType::dock:
    case WindowType::toolbar:
    case WindowType::menu:
    case WindowType::splash:
    case WindowType::notification:
    case WindowType::dropdownMenu:
    case WindowType::popupMenu:
    case WindowType::tooltip:
    case WindowType::combo:
    case WindowType::dnd:
      return platform::WindowKind::floating;
  }
  // Every enumerator returns inside the switch, so only a value outside the enumeration gets here,
  // and it counts as an application window.
  return platform::WindowKind::application;
}

}  // namespace linuxdesktop
