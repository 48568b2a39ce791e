// The window list of the Linux backend on the test desktop, held to the
// contract: windows of this process, managed by the desktop's window manager.

#include <chrono>
#include <memory>
#include <thread>
#include <unistd.h>

// gtest first: Xlib defines None and Bool as macros.
#include "contract/windows/WindowListContract.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/linux/windows/X11WindowServer.h"
#include "platform/shared/session/X11Connection.h"

namespace {

using linuxdesktop::X11Connection;

// Real X windows made over the fixture's own connection. The window manager answers in its own
// time, so a call here only gets the request to the X server, and the contract's waitFor sees the
// effect.
class X11Windows {
 public:
  class Shown {
   public:
    explicit Shown(::Window window) : window_(window) {}
    std::uint32_t number() const { return static_cast<std::uint32_t>(window_); }
    base::Pid pid() const { return getpid(); }
    ::Window window() const { return window_; }

   private:
    ::Window window_;
  };

  X11Windows() : x11_(X11Connection::open()) {
    if (!x11_) ADD_FAILURE() << "no X display: start the test desktop (tools/test-desktop.sh start) and eval its env";
    server_ = std::make_unique<linuxdesktop::X11WindowServer>(x11_.get());
  }
  // Destroys what the test left open, so that the next test's list starts without it. Windows
  // already closed are no longer in opened_; destroying one twice would be an X error, which by
  // default ends the process.
  ~X11Windows() {
    if (!x11_) return;
    for (::Window window : opened_) XDestroyWindow(x11_->display(), window);
    XSync(x11_->display(), False);
  }
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  platform::WindowServer& server() { return *server_; }

  // Where it was asked to be: the window manager puts the frame there.
  Shown open(base::Rect content, bool keptAbove) {
    Display* display = x11_->display();
    ::Window window = XCreateSimpleWindow(display, x11_->root(), static_cast<int>(content.origin.x),
                                          static_cast<int>(content.origin.y),
                                          static_cast<unsigned>(content.size.width),
                                          static_cast<unsigned>(content.size.height), 0, 0, 0x808080);
    // A long, not a 32-bit integer: Xlib reads format 32 property data as an array of long, also
    // where long has 64 bits.
    long pid = getpid();
    XChangeProperty(display, window, x11_->atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XSizeHints hints{};
    // Marks position and size as the user's choice. Without these flags a window manager may place
    // the window itself, and the contract's frame check would compare with the wrong place.
    hints.flags = USPosition | USSize;
    hints.x = static_cast<int>(content.origin.x);
    hints.y = static_cast<int>(content.origin.y);
    XSetWMNormalHints(display, window, &hints);
    // Written straight to the property because the window is not mapped yet: the window manager
    // reads the initial state when it maps the window. Afterwards a change would have to be asked
    // for with a client message to the root window.
    if (keptAbove) {
      Atom above = x11_->atom("_NET_WM_STATE_ABOVE");
      XChangeProperty(display, window, x11_->atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&above), 1);
    }
    XMapRaised(display, window);
    // Flushes the requests and waits until the X server has handled them; the window manager may
    // still be placing the window when this returns.
    XSync(display, False);
    opened_.push_back(window);
    return Shown(window);
  }

  // As a pager asks: the window manager always obeys those.
  void raise(const Shown& shown) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = shown.window();
    event.xclient.message_type = x11_->atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    // Source indication 2 is the pager's in the window manager hints standard; an application's
    // own request, 1, may be refused to keep it from stealing the focus.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    // Goes to the root window with the substructure masks, because that is where the window
    // manager listens; sent to the window itself it would reach only this process.
    XSendEvent(x11_->display(), x11_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(x11_->display(), False);
  }
  void minimise(const Shown& shown) {
    XIconifyWindow(x11_->display(), shown.window(), DefaultScreen(x11_->display()));
    XSync(x11_->display(), False);
  }
  void close(const Shown& shown) {
    XDestroyWindow(x11_->display(), shown.window());
    // Forgotten here so that the destructor does not destroy it again.
    std::erase(opened_, shown.window());
    XSync(x11_->display(), False);
  }
  bool waitFor(const std::function<bool()>& done) {
    // Tries at once, then every 20 ms for about 5 seconds. The steady clock keeps a change of the
    // system time from cutting the wait short.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

 private:
  // The server holds a bare pointer to the connection, so the connection is declared first and
  // destroyed last.
  std::unique_ptr<X11Connection> x11_;
  std::unique_ptr<linuxdesktop::X11WindowServer> server_;
  std::vector<::Window> opened_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, WindowListContract, X11Windows);
}  // namespace contract
