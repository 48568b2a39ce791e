#include "platform/linux/keyboard/KeyGrabs.h"

namespace linuxdesktop {

bool KeyGrabs::grabKeys(const std::set<KeyCode>& codes, const std::set<::Window>& windows) {
  // Errors are those of windows already destroyed, whose grabs went with them.
  x11_.trapErrors([&] {
    for (::Window window : windows_) {
      if (!windows.contains(window)) {
        XUngrabKey(x11_.display(), AnyKey, AnyModifier, window);
        continue;
      }
      for (KeyCode code : keys_)
        if (!codes.contains(code)) XUngrabKey(x11_.display(), code, AnyModifier, window);
    }
  });
  bool all = true;
  for (::Window window : windows)
    for (KeyCode code : codes)
      if (!windows_.contains(window) || !keys_.contains(code)) all = grab(window, code) != Outcome::refused && all;
  keys_ = codes;
  windows_ = windows;
  return all;
}

KeyGrabs::Outcome KeyGrabs::grab(::Window window, KeyCode code) {
  Display* display = x11_.display();
  XSync(display, False);  // earlier errors are not ours to count
  auto grabWith = [&](unsigned modifiers) {
    return x11_.trapReplyErrors([&] {
      XGrabKey(display, code, modifiers, window, False, GrabModeAsync, GrabModeSync);
      XSync(display, False);
    });
  };
  int error = grabWith(AnyModifier);
  if (error == Success) return Outcome::taken;
  if (error != BadAccess) return Outcome::gone;  // the window was destroyed meanwhile
  // Another client holds some combination (window managers grab Alt+Space,
  // Alt+Escape and the like on the root window): those stay theirs, take every other one.
  bool taken = false;
  for (unsigned modifiers = 0; modifiers < 256; ++modifiers) taken = grabWith(modifiers) == Success || taken;
  return taken ? Outcome::taken : Outcome::refused;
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
  grabKeys({}, {});
  x11_.trapErrors([&] { XUngrabKeyboard(x11_.display(), CurrentTime); });
  keyboard_ = false;
}

}  // namespace linuxdesktop
