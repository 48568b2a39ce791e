/*
 * Finds the process behind a window by asking the X-Resource extension about the client that
 * created it. The constructor settles once whether the server can answer; processOf then sends a
 * query on each call and keeps no result.
 */
#include "platform/linux/clipboard/Requestors.h"

#include <X11/extensions/XRes.h>

namespace linuxdesktop::clipboard {

Requestors::Requestors(X11Connection& x11) : x11_(x11) {
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!x11.alive() || !XResQueryExtension(x11.display(), &eventBase, &errorBase)) return;
  // Client ids (with the pid) came with version 1.2.
  available_ = XResQueryVersion(x11.display(), &major, &minor) != 0 && (major > 1 || (major == 1 && minor >= 2));
}

std::optional<base::Pid> Requestors::processOf(::Window window) {
  if (!available_ || !x11_.alive() || window == None) return std::nullopt;
  // The server takes the client part of any XID: the window's creator.
  XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  Status status = 0;
  int error = x11_.trapReplyErrors([&] { status = XResQueryClientIds(x11_.display(), 1, &spec, &count, &ids); });
  std::optional<base::Pid> pid;
  if (error == 0 && status == Success) {
    for (long i = 0; i < count; ++i) {
      pid_t found = XResGetClientPid(&ids[i]);
      // The library gives -1 for an entry without a pid, which leaves the result absent. Of
      // several valid entries the last one wins.
      if (found > 0) pid = static_cast<base::Pid>(found);
    }
  }
  if (ids != nullptr) XResClientIdsDestroy(count, ids);
  return pid;
}

}  // namespace linuxdesktop::clipboard
