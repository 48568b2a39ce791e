#pragma once
// The desktop when the desktop module cannot be loaded: every service
// refuses as the real backends do without a display, an accessibility bus or
// an audio server, so the session answers every command and "status" says
// what cannot be done.

#include <memory>

#include "platform/Desktop.h"

namespace native {

class UnavailableDesktop {
 public:
  explicit UnavailableDesktop(platform::MainLoop& loop);
  ~UnavailableDesktop();
  UnavailableDesktop(const UnavailableDesktop&) = delete;
  UnavailableDesktop& operator=(const UnavailableDesktop&) = delete;

  platform::Desktop desktop();

 private:
  struct Services;

  platform::MainLoop& loop_;
  std::unique_ptr<Services> services_;
};

}  // namespace native
