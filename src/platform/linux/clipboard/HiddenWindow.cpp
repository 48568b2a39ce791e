/*
 * Creates a 1x1 child of the root at -10,-10; InputOnly requires the zero border and depth, and
 * override_redirect keeps window managers from handling it.
 */
#include "platform/linux/clipboard/HiddenWindow.h"

namespace linuxdesktop::clipboard {

::Window createHiddenWindow(X11Connection& x11) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  attributes.override_redirect = True;
  return XCreateWindow(x11.display(), x11.root(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                       CWEventMask | CWOverrideRedirect, &attributes);
}

}  // namespace linuxdesktop::clipboard
