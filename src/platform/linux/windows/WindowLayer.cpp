/*
 * Turns a window's type and its above flag into a layer number; the hidden flag plays no part.
 */
#include "platform/linux/windows/WindowLayer.h"

namespace linuxdesktop {

std::int64_t windowLayer(WindowType type, WindowState state) {
  switch (type) {
    case WindowType::normal:
    case WindowType::dialog:
    // A dialog gets 0, or 3 once it is kept above.
    case WindowType::utility:
      // An application window the user raised above the others has left the normal layer.
      return state.above ? layer::floating : layer::normal;
    case WindowType::desktop:
      return layer::desktop;
    case WindowType::dock:
      return layer::dock;
    case WindowType::toolbar:
    case WindowType::menu:
    case WindowType::splash:
      return layer::floating;
    case WindowType::notification:
      return layer::status;
    case WindowType::dropdownMenu:
    case WindowType::popupMenu:
    case WindowType::tooltip:
    case WindowType::combo:
    case WindowType::dnd:
      return layer::popUpMenu;
  }
  // Reached only by a value outside the enumeration, since each enumerator returns within the
  // switch.
  return layer::normal;
}

}  // namespace linuxdesktop
