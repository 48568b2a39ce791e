/*
 * Owns the thread on which the keyboard tap lives: it opens the X connection, builds the keymap
 * and the tap, runs the loop and takes all of it down again. X events go to the tap first, and
 * keymap changes then queue one reload and regrab. Other threads hand their work to the loop,
 * while the callback runs on the thread of decisions_, which must outlive the tap.
 */
#include "platform/linux/keyboard/TapThread.h"

#include <X11/XKBlib.h>

#include <chrono>
#include <future>

#include "platform/linux/keyboard/KeyboardExtensions.h"
#include "platform/linux/keyboard/KeyboardTap.h"
#include "platform/linux/keyboard/Keymap.h"
#include "platform/linux/keyboard/TapDecisions.h"

namespace linuxdesktop {

namespace {

constexpr auto kCallBound = std::chrono::seconds(1);

}  // namespace

TapThread::TapThread(std::function<bool(KeyCode)> borrowed, TapCallback callback)
    : decisions_(std::make_unique<TapDecisions>(std::move(callback))) {
  std::promise<void> opened;
  thread_ = std::thread([this, &opened, borrowed = std::move(borrowed)]() mutable {
    g_main_context_push_thread_default(loop_.context());
    open(std::move(borrowed));
    opened.set_value();
    loop_.run();
    // The tap holds references to the keymap and the connection, so it goes first, and on the
    // thread that used it.
    tap_.reset();
    keymap_.reset();
    x11_.reset();
    g_main_context_pop_thread_default(loop_.context());
  });
  // The thread refers to opened on this stack, and opened() reads tap_ without a lock: both rely
  // on waiting here until open has finished.
  opened.get_future().wait();
}

TapThread::~TapThread() {
  loop_.post([this] { loop_.quit(); });
  thread_.join();
  decisions_.reset();
}

void TapThread::open(std::function<bool(KeyCode)> borrowed) {
  x11_ = X11Connection::open(loop_.context());
  // An early return leaves tap_ null, which is what opened() reports; the loop runs all the same,
  // so the destructor can stop it in the usual way.
  if (!x11_) return;
  int xiOpcode = xinputOpcode(*x11_);
  if (xiOpcode < 0) return;
  Display* display = x11_->display();
  xkbEventBase_ = selectKeymapChanges(*x11_);
  // Repeats of a grabbed key then come as presses only, not as release and
  // press: the grabs are this connection's.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  keymap_ = std::make_unique<Keymap>(display);
  tap_ = std::make_unique<KeyboardTap>(*x11_, *keymap_, loop_, xiOpcode, std::move(borrowed), *decisions_);
  x11_->addHandler([this](XEvent& event) { onEvent(event); });
  x11_->onBroken([this] { tap_->lose(TapEventType::lostByTimeout); });
}

void TapThread::onEvent(const XEvent& event) {
  tap_->handle(event);
  if (event.type != xkbEventBase_) return;
  int kind = reinterpret_cast<const XkbEvent&>(event).any.xkb_type;
  if (kind != XkbMapNotify && kind != XkbNewKeyboardNotify) return;
  // Every remap while typing sends a notification: read the keymap once for them all.
  if (keymapRefreshQueued_) return;
  keymapRefreshQueued_ = true;
  loop_.post([this] {
    // Cleared before the reload, so that a later notification queues a new one.
    keymapRefreshQueued_ = false;
    if (!x11_->alive()) return;
    keymap_->reload();
    tap_->regrab();
  });
}

bool TapThread::enabled() const { return tap_ && tap_->enabled(); }

bool TapThread::grabs(KeyCode code) const { return tap_ && tap_->grabs(code); }

bool TapThread::onCallbackThread() const { return decisions_->onItsThread(); }

bool TapThread::call(std::function<bool(KeyboardTap&)> fn) {
  if (!tap_) return false;
  // Shared with the posted task, which may set the value after the wait has given up. Called on
  // the tap's own thread, this would block the loop it waits for and return false after a second.
  auto done = std::make_shared<std::promise<bool>>();
  std::future<bool> result = done->get_future();
  loop_.post([this, fn = std::move(fn), done] { done->set_value(fn(*tap_)); });
  return result.wait_for(kCallBound) == std::future_status::ready && result.get();
}

void TapThread::post(std::function<void(KeyboardTap&)> fn) {
  if (!tap_) return;
  loop_.post([this, fn = std::move(fn)] { fn(*tap_); });
}

}  // namespace linuxdesktop
