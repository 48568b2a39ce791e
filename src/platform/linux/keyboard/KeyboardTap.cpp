#include "platform/linux/keyboard/KeyboardTap.h"

#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace linuxdesktop {

namespace {

constexpr std::size_t kRemembered = 32;

}  // namespace

KeyboardTap::KeyboardTap(X11Connection& x11, Keymap& keymap, GlibMainLoop& loop, int xiOpcode,
                         std::function<bool(KeyCode)> borrowed, platform::EventServices::TapCallback callback)
    : x11_(x11),
      keymap_(keymap),
      loop_(loop),
      xiOpcode_(xiOpcode),
      borrowed_(std::move(borrowed)),
      callback_(std::move(callback)),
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
}

void KeyboardTap::setSwallowable(const std::vector<std::int64_t>& keyCodes, bool everything) {
  swallowable_ = keyCodes;
  everything_ = everything;
  if (enabled_ && !applyGrabs()) lose(platform::kCGEventTapDisabledByUserInput);
}

void KeyboardTap::regrab() {
  if (enabled_ && !applyGrabs()) lose(platform::kCGEventTapDisabledByUserInput);
}

void KeyboardTap::lose(std::uint32_t type) {
  if (!enabled_) return;
  disable();
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), type] {
    if (alive.expired()) return;
    platform::KeyboardEvent event;
    event.type = type;
    callback_(type, event);
  });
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

// Events are read whenever somebody dispatches the X connection, which a
// service waiting for an answer does from inside other work (a clipboard
// conversion in the middle of a paste, say). The callback belongs to the
// main loop's top level, as a tap's does, so each key goes there in order;
// a grabbed key keeps the keyboard frozen until it is answered there.
void KeyboardTap::handle(const XEvent& event) {
  if (!enabled_) return;
  if (windows_.changedBy(event)) return regrabSoon();
  auto later = [this](KeyCode code, bool down, Time time, bool repeat, bool grabbed) {
    loop_.post([this, alive = std::weak_ptr<bool>(alive_), code, down, time, repeat, grabbed] {
      if (alive.expired()) return;
      if (enabled_) return onKey(code, down, time, repeat, grabbed);
      // Lost meanwhile: a press that froze the keyboard still needs letting go.
      if (grabbed && down && x11_.alive()) {
        XAllowEvents(x11_.display(), ReplayKeyboard, CurrentTime);
        XFlush(x11_.display());
      }
    });
  };
  if (event.type == GenericEvent && event.xcookie.extension == xiOpcode_ && event.xcookie.data != nullptr &&
      (event.xcookie.evtype == XI_RawKeyPress || event.xcookie.evtype == XI_RawKeyRelease)) {
    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
    later(static_cast<KeyCode>(raw->detail), event.xcookie.evtype == XI_RawKeyPress, raw->time,
          (raw->flags & XIKeyRepeat) != 0, false);
  } else if (event.type == KeyPress || event.type == KeyRelease) {
    // The connection selects no key events: these come through a grab of ours.
    later(static_cast<KeyCode>(event.xkey.keycode), event.type == KeyPress, event.xkey.time, false, true);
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
    if (auto delivered = state_.update(code, keymap_.name(code), down, repeat))
      swallow = callback_(delivered->type, *delivered) || everything_;
    seen_.push_back({code, down, time, grabbed, swallow});
    if (seen_.size() > kRemembered) seen_.pop_front();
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

}  // namespace linuxdesktop
