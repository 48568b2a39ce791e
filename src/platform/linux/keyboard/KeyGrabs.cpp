#include "platform/linux/keyboard/KeyGrabs.h"

#include <vector>

namespace linuxdesktop {

bool KeyGrabs::grabKeys(const std::set<KeyCode>& codes) {
  std::vector<KeyCode> gone;
  for (KeyCode code : keys_)
    if (!codes.contains(code)) gone.push_back(code);
  for (KeyCode code : gone) ungrab(code);
  bool all = true;
  for (KeyCode code : codes)
    if (!keys_.contains(code)) all = grab(code) && all;
  return all;
}

bool KeyGrabs::grab(KeyCode code) {
  Display* display = x11_.display();
  XSync(display, False);  // earlier errors are not ours to count
  auto grabWith = [&](unsigned modifiers) {
    return x11_.trapReplyErrors([&] {
      XGrabKey(display, code, modifiers, x11_.root(), False, GrabModeAsync, GrabModeSync);
      XSync(display, False);
    }) == 0;
  };
  bool taken = grabWith(AnyModifier);
  // Another client holds some combination (window managers grab Alt+Space,
  // Alt+Escape and the like): those stay theirs, take every other one.
  if (!taken)
    for (unsigned modifiers = 0; modifiers < 256; ++modifiers) taken = grabWith(modifiers) || taken;
  if (taken) keys_.insert(code);
  return taken;
}

void KeyGrabs::ungrab(KeyCode code) {
  x11_.trapErrors([&] { XUngrabKey(x11_.display(), code, AnyModifier, x11_.root()); });
  keys_.erase(code);
}

bool KeyGrabs::grabKeyboard() {
  if (keyboard_) return true;
  int status = GrabFrozen;
  x11_.trapReplyErrors(
      [&] { status = XGrabKeyboard(x11_.display(), x11_.root(), False, GrabModeAsync, GrabModeAsync, CurrentTime); });
  keyboard_ = status == GrabSuccess;
  return keyboard_;
}

void KeyGrabs::ungrabKeyboard() {
  if (!keyboard_) return;
  x11_.trapErrors([&] { XUngrabKeyboard(x11_.display(), CurrentTime); });
  keyboard_ = false;
}

// Also ends a grab that a key press activated, frozen or not.
void KeyGrabs::releaseAll() {
  while (!keys_.empty()) ungrab(*keys_.begin());
  x11_.trapErrors([&] { XUngrabKeyboard(x11_.display(), CurrentTime); });
  keyboard_ = false;
}

}  // namespace linuxdesktop
