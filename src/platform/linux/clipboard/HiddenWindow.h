#pragma once
// The windows the clipboard works through: never mapped, input only, and
// watched for changes of their properties (timestamps, replies, chunks).

#include <X11/Xlib.h>

#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

::Window createHiddenWindow(X11Connection& x11);

}  // namespace linuxdesktop::clipboard
