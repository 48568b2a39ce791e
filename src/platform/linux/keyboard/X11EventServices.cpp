/*
 * Offers macOS-style event services on top of an X connection: posting keys, reading modifier
 * flags and running an event tap. Posted events become keysyms that the typist types on this
 * object's connection, while the tap lives in a TapThread with a connection of its own. Handles
 * carry an id, so that one from a replaced tap finds nothing. Callbacks left with the connection
 * or the loop check alive_ before they touch the object.
 */
#include "platform/linux/keyboard/X11EventServices.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include "core/logging/Log.h"
#include "platform/linux/keyboard/KeyboardExtensions.h"
#include "platform/linux/keyboard/KeyboardState.h"
#include "platform/linux/keyboard/KeyboardTap.h"
#include "platform/linux/keyboard/Keymap.h"
#include "platform/linux/keyboard/TapThread.h"
#include "platform/linux/keyboard/ModifierKeys.h"
#include "platform/linux/keyboard/TextKeysyms.h"
#include "platform/linux/keyboard/Typist.h"
#include "platform/linux/keyboard/VirtualKeyCodes.h"

namespace linuxdesktop {

X11EventServices::X11EventServices(X11Connection* x11, GlibMainLoop& loop,
                                   std::function<std::optional<platform::Pid>()> frontmostPid,
                                   bool seesEveryApplication)
    : x11_(x11), loop_(loop), frontmostPid_(std::move(frontmostPid)), seesEveryApplication_(seesEveryApplication) {
  // Without a connection keymap_ and typist_ stay null, so the methods that use them check
  // connected() first, directly or through a preflight.
  if (!connected()) return;
  Display* display = x11_->display();
  int event = 0, error = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(display, &event, &error, &major, &minor);
  xiOpcode_ = xinputOpcode(*x11_);
  xkbEventBase_ = selectKeymapChanges(*x11_);  // the typist's keymap follows them
  keymap_ = std::make_unique<Keymap>(display);
  // Keys the tap grabs are refused for typing, and asked about at each use, because the tap is
  // created later and may be replaced.
  typist_ =
      std::make_unique<Typist>(*x11_, *keymap_, loop_, [this](KeyCode code) { return !tap_ || !tap_->grabs(code); });
  x11_->addHandler([this, alive = std::weak_ptr<bool>(alive_)](XEvent& e) {
    if (!alive.expired()) onEvent(e);
  });
}

X11EventServices::~X11EventServices() {
  // Expires the weak pointers first, so that handlers and posted tasks do nothing from here on.
  // The tap goes before the typist, whose raw pointer its thread uses for borrowedNow.
  alive_.reset();
  tap_.reset();
  typist_.reset();
}

bool X11EventServices::connected() const { return x11_ != nullptr && x11_->alive(); }

bool X11EventServices::preflightPostEventAccess() { return connected() && xtest_; }

bool X11EventServices::canListen() const { return connected() && xiOpcode_ >= 0; }

// Stricter than canListen, which is all that createTap asks for: a tap can be created while this
// answers false.
bool X11EventServices::preflightListenEventAccess() { return canListen() && seesEveryApplication_; }

std::optional<platform::EventSource> X11EventServices::createSource(int state) {
  if (!preflightPostEventAccess()) return std::nullopt;
  return platform::EventSource{state};
}

std::optional<platform::KeyboardEvent> X11EventServices::createKeyboardEvent(const platform::EventSource&,
                                                                             std::int64_t keyCode, bool keyDown) {
  if (!preflightPostEventAccess()) return std::nullopt;
  platform::KeyboardEvent event;
  event.type = keyDown ? platform::kCGEventKeyDown : platform::kCGEventKeyUp;
  event.keyCode = keyCode;
  return event;
}

void X11EventServices::post(std::uint32_t, const platform::KeyboardEvent& event) {
  // Key-up events are dropped, because type has already released every key it pressed.
  if (!preflightPostEventAccess() || event.type != platform::kCGEventKeyDown) return;
  // Text takes precedence over the key code and is typed without the event's flags.
  if (!event.unicode.empty()) {
    typist_->type(keysymsForText(event.unicode), {});
  } else if (std::optional<KeySym> keysym = keysymForVirtualKeyCode(event.keyCode)) {
    // Key code 9 with the Command mask becomes XK_v with XK_Control_L held, which is Ctrl+V. A
    // code missing from the table types nothing.
    typist_->type({*keysym}, modifierKeysymsFor(event.flags));
  }
}

void X11EventServices::postToPid(platform::Pid pid, const platform::KeyboardEvent& event) {
  // Typing reaches whichever window has the focus, so an event for a process that is not frontmost
  // is dropped rather than typed into the wrong one.
  if (frontmostPid_() == pid) post(platform::kCGHIDEventTap, event);
}

// The session's state and the hardware's are the same on X.
std::uint64_t X11EventServices::sourceFlagsState(int) {
  if (!connected()) return 0;
  KeyboardState state;
  // Built from the keys the server reports as held now, not from a record of earlier events.
  state.reset(keymap_->heldKeys());
  return state.flags();
}

std::optional<platform::EventTap> X11EventServices::createTap(TapCallback callback) {
  if (!canListen()) return std::nullopt;
  std::unique_ptr<TapThread> previous;
  {
    std::lock_guard guard(tapLock_);
    previous = std::move(tap_);
  }
  previous.reset();  // outside the lock: its callback may be asking for the tap
  // Reset only once the old tap is gone, since its callback could still set it.
  tapLost_ = false;
  // The tap tells its callback when it is lost; the log hears of it first.
  auto told = [this, callback = std::move(callback)](std::uint32_t type, const platform::KeyboardEvent& event) {
    if (type == platform::kCGEventTapDisabledByTimeout || type == platform::kCGEventTapDisabledByUserInput) {
      tapLost_ = true;
      core::logging::warning(type == platform::kCGEventTapDisabledByTimeout
                                 ? "keyboard tap lost: a key was not decided in time, or the tap's X connection "
                                   "broke; it is switched on again"
                                 : "keyboard tap lost: a shortcut key could not be grabbed (another program holds "
                                   "it); shortcuts pause until the grab succeeds");
    }
    return callback(type, event);
  };
  // The tap's thread asks this, hence borrowedNow with its lock and not borrowed, which reads the
  // typist's own state.
  auto created = std::make_unique<TapThread>([typist = typist_.get()](KeyCode code) { return typist->borrowedNow(code); },
                                             std::move(told));
  if (!created->opened()) return std::nullopt;
  // A failed grab is only logged: the tap is kept, and tapEnable can try again.
  if (!created->call([](KeyboardTap& tap) { return tap.enable(); })) {
    core::logging::warning("keyboard tap: the shortcut keys could not be grabbed");
  }
  std::lock_guard guard(tapLock_);
  tap_ = std::move(created);
  // The new id retires earlier handles: after a second tap gets id 2, tap() answers null for
  // handle 1. If creation fails, the id stays but tap_ is empty, so the old handle finds nothing
  // either.
  return platform::EventTap{++tapId_};
}

TapThread* X11EventServices::tap(platform::EventTap handle) const {
  // The lock covers the lookup only; the pointer stays good until createTap replaces the tap or
  // the destructor runs.
  std::lock_guard guard(tapLock_);
  return handle.id == tapId_ ? tap_.get() : nullptr;
}

bool X11EventServices::tapIsEnabled(platform::EventTap handle) {
  TapThread* found = tap(handle);
  return found != nullptr && found->enabled();
}

void X11EventServices::tapEnable(platform::EventTap handle, bool enable) {
  TapThread* found = tap(handle);
  if (found == nullptr) return;
  // False also when the tap's thread did not answer within a second, so a late success is not
  // reported here.
  bool enabled = found->call([enable](KeyboardTap& tap) {
    if (!enable) tap.disable();
    return enable ? tap.enable() : true;
  });
  // The exchange lets each loss be followed by one message at most; enabling a tap that was not
  // lost stays silent.
  if (enable && enabled && tapLost_.exchange(false)) core::logging::info("keyboard tap regained: shortcuts work again");
}

// From the callback's own thread, the tap's thread may be waiting for that
// callback's answer: the change is made behind it.
void X11EventServices::setSwallowableKeys(platform::EventTap handle, const std::vector<std::int64_t>& keyCodes,
                                          bool everything) {
  TapThread* found = tap(handle);
  if (found == nullptr) return;
  // Holds a copy of the key codes, because it may run after this method has returned.
  auto apply = [keyCodes, everything](KeyboardTap& tap) {
    tap.setSwallowable(keyCodes, everything);
    return true;
  };
  if (found->onCallbackThread())
    found->post(apply);
  else
    found->call(apply);
}

void X11EventServices::onEvent(const XEvent& event) {
  if (event.type == xkbEventBase_) {
    int kind = reinterpret_cast<const XkbEvent&>(event).any.xkb_type;
    if (kind == XkbMapNotify || kind == XkbNewKeyboardNotify) refreshKeymapSoon();
  }
}

// Every remap while typing sends a notification: read the keymap once for them all.
void X11EventServices::refreshKeymapSoon() {
  if (keymapRefreshQueued_) return;
  keymapRefreshQueued_ = true;
  loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Cleared before the reload, so that a later change queues another, and even when the
    // connection is gone.
    keymapRefreshQueued_ = false;
    if (!connected()) return;
    keymap_->reload();
  });
}

}  // namespace linuxdesktop
