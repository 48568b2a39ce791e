#include "platform/linux/keyboard/KeyboardTap.h"

#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace linuxdesktop {

namespace {

constexpr std::size_t kRemembered = 32;

}  // namespace

KeyboardTap::KeyboardTap(X11Connection& x11, Keymap& keymap, GlibMainLoop& loop, int xiOpcode,
                         std::function<bool(KeyCode)> borrowed, TapDecisions& decisions)
    : x11_(x11),
      keymap_(keymap),
      loop_(loop),
      xiOpcode_(xiOpcode),
      borrowed_(std::move(borrowed)),
      decisions_(decisions),
      windows_(x11),
      grabs_(x11) {}

KeyboardTap::~KeyboardTap() { disable(); }

bool KeyboardTap::enable() {
  if (enabled_) return true;
  if (!x11_.alive()) return false;
  Display* display = x11_.display();
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  if (x11_.trapErrors([&] { XISelectEvents(display, x11_.root(), &mask, 1); }) != 0) return false;
  windows_.watch();

  // Keys already held count: their release, and the modifiers' flags.
  keymap_.reload();
  state_.reset(keymap_.heldKeys());
  seen_.clear();

  enabled_ = true;
  if (applyGrabs()) return true;
  disable();
  return false;
}

void KeyboardTap::disable() {
  if (!enabled_) return;
  enabled_ = false;
  if (x11_.alive()) grabs_.releaseAll();
  publishGrabs();
}

bool KeyboardTap::grabs(KeyCode code) const {
  std::lock_guard guard(grabbedLock_);
  return grabbed_.contains(code);
}

void KeyboardTap::publishGrabs() {
  std::set<KeyCode> held;
  for (int code = 0; code < 256; ++code)
    if (grabs_.holdsKey(static_cast<KeyCode>(code))) held.insert(static_cast<KeyCode>(code));
  std::lock_guard guard(grabbedLock_);
  grabbed_ = std::move(held);
}

void KeyboardTap::setSwallowable(const std::vector<std::int64_t>& keyCodes, bool everything) {
  swallowable_ = keyCodes;
  everything_ = everything;
  if (enabled_ && !applyGrabs()) lose(TapEventType::lostByGrab);
}

void KeyboardTap::regrab() {
  if (enabled_ && !applyGrabs()) lose(TapEventType::lostByGrab);
}

void KeyboardTap::lose(TapEventType type) {
  if (!enabled_) return;
  disable();
  decisions_.tell(type);
}

// A window that opens gets the grabs as soon as the loop is free to hear of
// it; a key pressed in it before then cannot be swallowed.
void KeyboardTap::regrabSoon() {
  if (regrabQueued_) return;
  regrabQueued_ = true;
  loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    regrabQueued_ = false;
    regrab();
  });
}

bool KeyboardTap::applyGrabs() {
  bool keys = grabs_.grabKeys(swallowableKeycodes(), windows_.current());
  publishGrabs();
  if (!everything_) {
    grabs_.ungrabKeyboard();
    return keys;
  }
  return grabs_.grabKeyboard() && keys;
}

std::set<KeyCode> KeyboardTap::swallowableKeycodes() const {
  std::set<KeyCode> codes;
  for (int code = keymap_.minKeycode(); code <= keymap_.maxKeycode(); ++code) {
    auto keycode = static_cast<KeyCode>(code);
    KeySym name = keymap_.name(keycode);
    if (name == NoSymbol || borrowed_(keycode)) continue;
    if (std::ranges::find(swallowable_, virtualKeyCodeOf(keycode, name)) != swallowable_.end()) codes.insert(keycode);
  }
  return codes;
}

// The connection is the tap thread's own, so every key is answered as it
// comes, in order, whatever the main loop is doing.
void KeyboardTap::handle(const XEvent& event) {
  if (!enabled_) {
    // Lost meanwhile: a press that froze the keyboard still needs letting go.
    if (event.type == KeyPress && x11_.alive()) replay();
    return;
  }
  if (windows_.changedBy(event)) return regrabSoon();
  if (event.type == GenericEvent && event.xcookie.extension == xiOpcode_ && event.xcookie.data != nullptr &&
      (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease)) {
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    onKey(static_cast<KeyCode>(raw->detail), event.xcookie.evtype == XI_RawKeyPress, raw->time,
          (raw->flags & XIKeyRepeat) != 0, false);
  } else if (event.type == KeyPress || event.type == KeyRelease) {
    // The connection selects no key events: these come through a grab of ours.
    onKey(static_cast<KeyCode>(event.xkey.keycode), event.type == KeyPress, event.xkey.time, false, true);
  }
}

void KeyboardTap::onKey(KeyCode code, bool down, Time time, bool repeat, bool grabbed) {
  bool swallow = false;
  auto twin = std::ranges::find_if(seen_, [&](const Seen& seen) {
    return seen.code == code && seen.down == down && seen.time == time && seen.grabbed != grabbed;
  });
  if (twin != seen_.end()) {
    swallow = twin->swallowed;
    seen_.erase(twin);
  } else {
    bool late = false;
    if (auto delivered = state_.update(code, keymap_.name(code), down, repeat)) {
      std::optional<bool> answer = decisions_.ask(*delivered);
      late = !answer;
      swallow = answer.value_or(false) || (everything_ && !late);
    }
    seen_.push_back({code, down, time, grabbed, swallow});
    if (seen_.size() > kRemembered) seen_.pop_front();
    // As the tap this stands for is treated: a callback too slow to answer
    // gets the tap disabled and told so, and the keys flow meanwhile.
    // Whichever way this event came, its grabbed twin may be frozen by now:
    // it is let go before the grabs are.
    if (late) {
      if (x11_.alive()) replay();
      return lose(TapEventType::lostByTimeout);
    }
  }
  // A press that activated a passive grab holds the whole keyboard until it
  // is answered: swallowed, it stays with us until its release; otherwise the
  // server delivers it again as if nothing had grabbed it. For a press that
  // did not freeze the keyboard the answer changes nothing.
  if (grabbed && down && x11_.alive()) {
    XAllowEvents(x11_.display(), swallow ? AsyncKeyboard : ReplayKeyboard, CurrentTime);
    XFlush(x11_.display());
  }
}

// Without a frozen press, this does nothing.
void KeyboardTap::replay() {
  XAllowEvents(x11_.display(), ReplayKeyboard, CurrentTime);
  XFlush(x11_.display());
}

}  // namespace linuxdesktop
