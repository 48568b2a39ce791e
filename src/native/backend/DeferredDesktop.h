#pragma once
// The desktop's services built on their first use rather than at start: the
// first reply (to "cancel", to a line that is not a command) needs no X
// connection, accessibility bus or compositor, and the process answers it
// before any of them is set up. Each service here forwards every call to the
// one it stands for; the first call of any of them builds the whole backend.
// That first call comes from the main loop: the session's work runs there,
// and calls from other threads come from a key tap, which exists only once
// the backend does.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Desktop.h"

namespace native {

class DeferredDesktop {
 public:
  // build: sets the backend up and gives its services; called once. The
  // main loop is the one the backend will use, there from the start.
  DeferredDesktop(platform::MainLoop& loop, std::function<platform::Desktop()> build);
  ~DeferredDesktop();
  DeferredDesktop(const DeferredDesktop&) = delete;
  DeferredDesktop& operator=(const DeferredDesktop&) = delete;

  // The forwarding services, and the main loop as it is.
  platform::Desktop desktop();
  // The backend's own services, set up by the first call.
  platform::Desktop& backend();
  // Whether the backend has been set up yet (on the main loop).
  bool built() const { return real_.has_value(); }

 private:
  struct Services;

  platform::MainLoop& loop_;
  std::function<platform::Desktop()> build_;
  std::once_flag once_;
  std::optional<platform::Desktop> real_;
  std::unique_ptr<Services> services_;
};

}  // namespace native
