#include "platform/linux/keyboard/X11EventServices.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include "core/logging/Log.h"
#include "platform/linux/keyboard/KeyboardState.h"
#include "platform/linux/keyboard/KeyboardTap.h"
#include "platform/linux/keyboard/Keymap.h"
#include "platform/linux/keyboard/ModifierKeys.h"
#include "platform/linux/keyboard/TextKeysyms.h"
#include "platform/linux/keyboard/Typist.h"
#include "platform/linux/keyboard/VirtualKeyCodes.h"

namespace linuxdesktop {

namespace {

// XInput 2.2: raw events reach us while other clients grab the keyboard.
int xinputOpcode(X11Connection& x11) {
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(x11.display(), "XInputExtension", &opcode, &event, &error)) return -1;
  int major = 2, minor = 2;
  Status status = BadRequest;
  x11.trapReplyErrors([&] { status = XIQueryVersion(x11.display(), &major, &minor); });
  return status == Success && major == 2 && minor >= 2 ? opcode : -1;
}

}  // namespace

X11EventServices::X11EventServices(X11Connection* x11, GlibMainLoop& loop,
                                   std::function<std::optional<platform::Pid>()> frontmostPid,
                                   bool seesEveryApplication)
    : x11_(x11), loop_(loop), frontmostPid_(std::move(frontmostPid)), seesEveryApplication_(seesEveryApplication) {
  if (!connected()) return;
  Display* display = x11_->display();
  int event = 0, error = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(display, &event, &error, &major, &minor);
  xiOpcode_ = xinputOpcode(*x11_);
  int opcode = 0;
  major = XkbMajorVersion;
  minor = XkbMinorVersion;
  if (XkbQueryExtension(display, &opcode, &xkbEventBase_, &error, &major, &minor)) {
    constexpr unsigned kKeymapChanges = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
    XkbSelectEvents(display, XkbUseCoreKbd, kKeymapChanges, kKeymapChanges);
    // Repeats of a grabbed key then come as presses only, not as release and press.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
  }
  keymap_ = std::make_unique<Keymap>(display);
  typist_ =
      std::make_unique<Typist>(*x11_, *keymap_, loop_, [this](KeyCode code) { return !tap_ || !tap_->grabs(code); });
  x11_->addHandler([this, alive = std::weak_ptr<bool>(alive_)](XEvent& e) {
    if (!alive.expired()) onEvent(e);
  });
  x11_->onBroken([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired() && tap_) tap_->lose(platform::kCGEventTapDisabledByTimeout);
  });
}

X11EventServices::~X11EventServices() {
  alive_.reset();
  tap_.reset();
  typist_.reset();
}

bool X11EventServices::connected() const { return x11_ != nullptr && x11_->alive(); }

bool X11EventServices::preflightPostEventAccess() { return connected() && xtest_; }

bool X11EventServices::canListen() const { return connected() && xiOpcode_ >= 0; }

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
  if (!preflightPostEventAccess() || event.type != platform::kCGEventKeyDown) return;
  if (!event.unicode.empty()) {
    typist_->type(keysymsForText(event.unicode), {});
  } else if (std::optional<KeySym> keysym = keysymForVirtualKeyCode(event.keyCode)) {
    typist_->type({*keysym}, modifierKeysymsFor(event.flags));
  }
}

void X11EventServices::postToPid(platform::Pid pid, const platform::KeyboardEvent& event) {
  if (frontmostPid_() == pid) post(platform::kCGHIDEventTap, event);
}

// The session's state and the hardware's are the same on X.
std::uint64_t X11EventServices::sourceFlagsState(int) {
  if (!connected()) return 0;
  KeyboardState state;
  state.reset(keymap_->heldKeys());
  return state.flags();
}

std::optional<platform::EventTap> X11EventServices::createTap(TapCallback callback) {
  if (!canListen()) return std::nullopt;
  tap_.reset();
  tapLost_ = false;
  // The tap tells its callback when it is lost; the log hears of it first.
  auto told = [this, callback = std::move(callback)](std::uint32_t type, const platform::KeyboardEvent& event) {
    if (type == platform::kCGEventTapDisabledByTimeout || type == platform::kCGEventTapDisabledByUserInput) {
      tapLost_ = true;
      core::logging::warning(type == platform::kCGEventTapDisabledByTimeout
                                 ? "keyboard tap lost: the X connection broke; shortcuts stop until a restart"
                                 : "keyboard tap lost: a shortcut key could not be grabbed (another program holds "
                                   "it); shortcuts pause until the grab succeeds");
    }
    return callback(type, event);
  };
  tap_ = std::make_unique<KeyboardTap>(
      *x11_, *keymap_, loop_, xiOpcode_, [this](KeyCode code) { return typist_->borrowed(code); }, std::move(told));
  if (!tap_->enable()) core::logging::warning("keyboard tap: the shortcut keys could not be grabbed");
  return platform::EventTap{++tapId_};
}

KeyboardTap* X11EventServices::tap(platform::EventTap handle) const {
  return handle.id == tapId_ ? tap_.get() : nullptr;
}

bool X11EventServices::tapIsEnabled(platform::EventTap handle) {
  KeyboardTap* found = tap(handle);
  return found != nullptr && found->enabled();
}

void X11EventServices::tapEnable(platform::EventTap handle, bool enable) {
  KeyboardTap* found = tap(handle);
  if (found == nullptr) return;
  if (!enable) return found->disable();
  if (found->enable() && tapLost_) {
    tapLost_ = false;
    core::logging::info("keyboard tap regained: shortcuts work again");
  }
}

void X11EventServices::setSwallowableKeys(platform::EventTap handle, const std::vector<std::int64_t>& keyCodes,
                                          bool everything) {
  if (KeyboardTap* found = tap(handle)) found->setSwallowable(keyCodes, everything);
}

void X11EventServices::onEvent(const XEvent& event) {
  if (tap_) tap_->handle(event);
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
    keymapRefreshQueued_ = false;
    if (!connected()) return;
    keymap_->reload();
    if (tap_) tap_->regrab();
  });
}

}  // namespace linuxdesktop
