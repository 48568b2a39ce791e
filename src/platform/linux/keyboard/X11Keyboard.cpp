/*
 * Injects keystrokes and taps the keyboard through X. Text and presses become keysyms that the
 * typist plays; tapped keys arrive on the tap's thread, are turned into KeyEvents by the closure
 * built in open and go to the listener, whose answer goes back to the tap. The typist and the tap
 * consult each other about key codes: one asks what is grabbed, the other what is borrowed. A
 * handle's number is compared with tapId_ on use, so a handle from an earlier open finds no tap.
 * Handlers and posted work hold alive_ weakly and do nothing once it has expired.
 */
#include "platform/linux/keyboard/X11Keyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include "base/log/Log.h"
#include "platform/linux/keyboard/KeyboardExtensions.h"
#include "platform/linux/keyboard/KeyboardState.h"
#include "platform/linux/keyboard/KeyboardTap.h"
#include "platform/linux/keyboard/Keymap.h"
#include "platform/linux/keyboard/TapThread.h"
#include "platform/linux/keyboard/TextKeysyms.h"
#include "platform/linux/keyboard/Typist.h"
#include "platform/shared/keyboard/ModifierKeys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"

namespace linuxdesktop {

X11Keyboard::X11Keyboard(X11Connection* x11, GlibMainLoop& loop,
                         std::function<std::optional<base::Pid>()> frontmostPid, bool seesEveryApplication)
    : x11_(x11), loop_(loop), frontmostPid_(std::move(frontmostPid)), seesEveryApplication_(seesEveryApplication) {
  // Without a display xtest_ stays false and xiOpcode_ stays -1, so the posting and tapping
  // methods return before they reach the null typist_ and keymap_.
  if (!connected()) return;
  Display* display = x11_->display();
  int event = 0, error = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(display, &event, &error, &major, &minor);
  xiOpcode_ = xinputOpcode(*x11_);
  xkbEventBase_ = selectKeymapChanges(*x11_);  // the typist's keymap follows them
  keymap_ = std::make_unique<Keymap>(display);
  typist_ =
      std::make_unique<Typist>(*x11_, *keymap_, loop_, [this](KeyCode code) { return !tap_ || !tap_->grabs(code); });
  x11_->addHandler([this, alive = std::weak_ptr<bool>(alive_)](XEvent& e) {
    if (!alive.expired()) onEvent(e);
  });
}

X11Keyboard::~X11Keyboard() {
  // Expiring alive_ first turns the event handler and queued reloads into no-ops. The tap goes
  // before the typist because its borrowed closure holds a bare pointer to the typist.
  alive_.reset();
  tap_.reset();
  typist_.reset();
}

bool X11Keyboard::connected() const { return x11_ != nullptr && x11_->alive(); }

bool X11Keyboard::mayPost() { return connected() && xtest_; }

bool X11Keyboard::canListen() const { return connected() && xiOpcode_ >= 0; }

bool X11Keyboard::mayListen() { return canListen() && seesEveryApplication_; }

bool X11Keyboard::type(const std::u16string& text) {
  if (!mayPost()) return false;
  typist_->type(keysymsForText(text), {});
  return true;
}

bool X11Keyboard::press(keys::KeyCode key, keys::Flags modifiers) {
  std::optional<KeySym> keysym = keysymForVirtualKeyCode(key);
  if (!mayPost() || !keysym) return false;
  typist_->type({*keysym}, modifierKeysymsFor(modifiers));
  return true;
}

bool X11Keyboard::pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) {
  if (!mayPost()) return false;
  // A press dropped because another process, or none known, is in front also returns true. The
  // key's keysym is looked up only when the process is in front.
  return frontmostPid_() != pid || press(key, modifiers);
}

// The session's state and the hardware's are the same on X.
keys::Flags X11Keyboard::heldModifiers() {
  if (!connected()) return 0;
  // Built afresh from the keys that are down now, so the result does not depend on having seen
  // earlier events.
  KeyboardState state;
  state.reset(keymap_->heldKeys());
  return state.flags();
}

namespace {

keys::KeyEvent::Kind kindOf(TapEventType type) {
  switch (type) {
    case TapEventType::keyDown: return keys::KeyEvent::Kind::down;
    case TapEventType::keyUp: return keys::KeyEvent::Kind::up;
    default: return keys::KeyEvent::Kind::flags;
  }
}

}  // namespace

std::optional<platform::KeyTap::Handle> X11Keyboard::open(Listener listener) {
  if (!canListen()) return std::nullopt;
  std::unique_ptr<TapThread> previous;
  {
    std::lock_guard guard(tapLock_);
    // With tap_ empty, a callback still running in the old tap gets null from tap() instead of a
    // tap being torn down. If opening fails further on, the old tap is already gone.
    previous = std::move(tap_);
  }
  previous.reset();  // outside the lock: its callback may be asking for the tap
  tapLost_ = false;
  // The tap tells its listener when it is lost; the log hears of it first.
  auto told = [this, listener = std::move(listener)](const TapEvent& event) {
    if (event.type == TapEventType::lostByTimeout || event.type == TapEventType::lostByGrab) {
      // Set before the listener hears of the loss, so that an enable prompted by it finds the flag
      // and logs the recovery.
      tapLost_ = true;
      bool timedOut = event.type == TapEventType::lostByTimeout;
      base::logging::warning(timedOut ? "keyboard tap lost: a key was not decided in time, or the tap's X connection "
                                        "broke; it is switched on again"
                                      : "keyboard tap lost: a shortcut key could not be grabbed (another program holds "
                                        "it); shortcuts pause until the grab succeeds");
      listener.lost(timedOut ? Loss::timedOut : Loss::keyTaken);
      return false;
    }
    return listener.key(keys::KeyEvent{kindOf(event.type), event.keyCode, event.flags, event.autorepeat});
  };
  auto borrowed = [typist = typist_.get()](KeyCode code) { return typist->borrowedNow(code); };
  auto created = std::make_unique<TapThread>(std::move(borrowed), std::move(told));
  if (!created->opened()) return std::nullopt;
  // A failed grab does not fail the open: the caller still gets a handle and can try again with
  // enable.
  if (!created->call([](KeyboardTap& tap) { return tap.enable(); })) {
    base::logging::warning("keyboard tap: the shortcut keys could not be grabbed");
  }
  std::lock_guard guard(tapLock_);
  tap_ = std::move(created);
  return Handle{++tapId_};
}

TapThread* X11Keyboard::tap(Handle handle) const {
  std::lock_guard guard(tapLock_);
  return handle.id == tapId_ ? tap_.get() : nullptr;
}

bool X11Keyboard::isEnabled(Handle handle) {
  TapThread* found = tap(handle);
  return found != nullptr && found->enabled();
}

void X11Keyboard::enable(Handle handle) {
  TapThread* found = tap(handle);
  if (found == nullptr) return;
  bool enabled = found->call([](KeyboardTap& tap) { return tap.enable(); });
  // The exchange clears the flag as it reads it, so a loss logs its recovery once, however often
  // enable is called.
  if (enabled && tapLost_.exchange(false)) base::logging::info("keyboard tap regained: shortcuts work again");
}

void X11Keyboard::disable(Handle handle) {
  TapThread* found = tap(handle);
  if (found == nullptr) return;
  found->call([](KeyboardTap& tap) {
    tap.disable();
    return true;
  });
}

// An X11 client can keep a key from the applications only if it grabbed that
// key beforehand: the chords' keys and the keys named, or everything. From
// the callback's own thread, the tap's thread may be waiting for that
// callback's answer: the change is made behind it.
bool X11Keyboard::listenFor(Handle handle, const platform::Listening& listening) {
  TapThread* found = tap(handle);
  if (found == nullptr) return false;
  std::vector<std::int64_t> grabbed = listening.keys;
  // A chord without a key adds nothing: keys {1, 2} with one chord on 3 and one without a key give
  // {1, 2, 3}.
  for (const platform::Listening::Chord& chord : listening.chords) {
    if (chord.key) grabbed.push_back(*chord.key);
  }
  // The closure owns its list because post may run it after this method has returned.
  auto apply = [grabbed = std::move(grabbed), everything = listening.everyKey](KeyboardTap& tap) {
    tap.setSwallowable(grabbed, everything);
    return true;
  };
  if (found->onCallbackThread())
    found->post(apply);
  else
    found->call(apply);
  return true;
}

void X11Keyboard::onEvent(const XEvent& event) {
  if (event.type == xkbEventBase_) {
    int kind = reinterpret_cast<const XkbEvent&>(event).any.xkb_type;
    if (kind == XkbMapNotify || kind == XkbNewKeyboardNotify) refreshKeymapSoon();
  }
}

// Every remap while typing sends a notification: read the keymap once for them all.
void X11Keyboard::refreshKeymapSoon() {
  if (keymapRefreshQueued_) return;
  keymapRefreshQueued_ = true;
  loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Cleared before the reload, so a change announced from here on queues another one. Five
    // notifications handled before this work runs cost one reload.
    keymapRefreshQueued_ = false;
    if (!connected()) return;
    keymap_->reload();
  });
}

}  // namespace linuxdesktop
