#include "platform/linux/windows/TrappedDisplay.h"

#include <utility>

// The per-display error hook (XESetWireToError) is declared with the
// extension interfaces.
#include <X11/Xlibint.h>

namespace linuxdesktop {

namespace {

// A display is used by the one thread that opened it, so the first error of
// the current trap is kept per thread.
thread_local int trappedError = 0;

// False tells Xlib the error is consumed: the process-wide handler, whose
// default ends the process, never hears of it.
Bool consume(Display*, XErrorEvent* error, xError*) {
  if (trappedError == 0) trappedError = error->error_code;
  return False;
}

}  // namespace

std::unique_ptr<TrappedDisplay> TrappedDisplay::open(const char* name) {
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<TrappedDisplay>(new TrappedDisplay(display));
}

TrappedDisplay::TrappedDisplay(Display* display) : display_(display) {
  // Every code, the extensions' included, goes through the hook of its number.
  for (int code = 1; code < 256; ++code) XESetWireToError(display_, code, &consume);
  XSetIOErrorExitHandler(
      display_, [](Display*, void* self) { static_cast<TrappedDisplay*>(self)->alive_ = false; }, this);
}

// A broken connection is closed too: Xlib frees it without talking to the server.
TrappedDisplay::~TrappedDisplay() { XCloseDisplay(display_); }

int TrappedDisplay::trap(const std::function<void()>& fn) {
  if (!alive_) return BadImplementation;
  XSync(display_, False);
  return trapReplies([&] {
    fn();
    if (alive_) XSync(display_, False);
  });
}

int TrappedDisplay::trapReplies(const std::function<void()>& fn) {
  if (!alive_) return BadImplementation;
  int outer = std::exchange(trappedError, 0);
  fn();
  int caught = std::exchange(trappedError, outer);
  return alive_ ? caught : BadImplementation;
}

}  // namespace linuxdesktop
