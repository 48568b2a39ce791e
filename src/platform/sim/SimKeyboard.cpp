/*
 * Plays the keyboard in both directions. Keys the program sends pass through send(), which records
 * them and hands the key down to deliver(); keys of the user enter at feed(), where the tap's
 * listener may swallow them before deliver() sees them. There is one listener and one enabled
 * state, so the handles passed in are not looked at.
 */
#include "platform/sim/SimKeyboard.h"

#include <algorithm>

#include "platform/sim/SimDesktop.h"

namespace sim {

bool SimKeyboard::type(const std::u16string& text) {
  // The whole text rides on one key down. The key code has no effect in deliver() here, as no
  // Command flag is set.
  return send(std::nullopt, Keystroke{true, keys::code::a, 0, text});
}

bool SimKeyboard::press(keys::KeyCode key, keys::Flags modifiers) {
  return send(std::nullopt, Keystroke{true, key, modifiers, {}});
}

bool SimKeyboard::pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) {
  return send(pid, Keystroke{true, key, modifiers, {}});
}

// A refused send records nothing. Otherwise the result is true even when no field took the key.
bool SimKeyboard::send(std::optional<base::Pid> pid, Keystroke stroke) {
  if (!postAllowed || keysFail) return false;
  posted.push_back({pid, stroke});
  // The record keeps the pid absent for a key to the front; the front is looked up at this moment.
  deliver(pid ? pid : desktop_.workspace.frontmost(), stroke);
  stroke.down = false;
  posted.push_back({pid, stroke});
  return true;
}

// A field reacts to key downs: characters carried by the event are typed,
// Command+V pastes, Return is pressed (Shift+Return breaks the line).
void SimKeyboard::deliver(std::optional<base::Pid> pid, const Keystroke& stroke) {
  if (!pid || !stroke.down) return;
  SimApplication* app = desktop_.application(*pid);
  SimTextField* field = app == nullptr ? nullptr : app->focusedField();
  if (field == nullptr) return;
  bool command = (stroke.flags & (keys::flag::anyCommand | keys::command.both())) != 0;
  bool shift = (stroke.flags & (keys::flag::anyShift | keys::shift.both())) != 0;
  if (stroke.keyCode == keys::code::v && command) {
    // The pasteboard is read when the field calls this, in the name of the process that got the
    // key, so a fetch is counted for that process.
    field->paste([this, reader = *pid] { return desktop_.pasteboard.stringFor(reader); });
  } else if (stroke.keyCode == keys::code::returnKey) {
    field->pressReturn(shift);
  } else if (!stroke.unicode.empty()) {
    field->type(stroke.unicode);
  }
}

std::optional<platform::KeyTap::Handle> SimKeyboard::open(Listener listener) {
  if (tapsFail) return std::nullopt;
  // Opening again replaces the earlier listener. Handles are numbered from 1.
  listener_ = std::move(listener);
  tapEnabled_ = !tapsStayDisabled;
  ++tapsCreated;
  return Handle{static_cast<std::uint64_t>(tapsCreated)};
}

bool SimKeyboard::isEnabled(Handle) { return listener_.key && tapEnabled_; }

void SimKeyboard::enable(Handle) { tapEnabled_ = !tapsStayDisabled; }

bool SimKeyboard::listenFor(Handle, const platform::Listening& wanted) {
  // The wish is recorded even when it is refused.
  listening = wanted;
  return !(wanted.everyKey && everyKeyRefused);
}

namespace {

// What a key types when it reaches a field: the character of a letter or
// digit key, unless a shortcut modifier is down.
std::u16string typedBy(keys::KeyCode keyCode, keys::Flags flags) {
  if (flags & (keys::command.both() | keys::control.both() | keys::option.both())) return {};
  auto named = std::ranges::find(keys::namedKeys, keyCode, &keys::NamedKey::code);
  if (named == keys::namedKeys.end() || named->name.size() != 1) return {};
  char16_t character = static_cast<char16_t>(named->name[0]);
  // Without Shift, 'A' (65) becomes 'a' (97). Digits stay as they are, with Shift too.
  if (character >= u'A' && character <= u'Z' && !(flags & keys::shift.both())) character += u'a' - u'A';
  return std::u16string(1, character);
}

}  // namespace

bool SimKeyboard::feed(keys::KeyEvent::Kind kind, keys::KeyCode keyCode, keys::Flags flags, bool repeated) {
  // The listener is asked only while the tap is enabled, and about key ups as well, though just
  // key downs go on to a field. Fed keys are not added to posted.
  bool swallowed = listener_.key && tapEnabled_ && listener_.key(keys::KeyEvent{kind, keyCode, flags, repeated});
  if (!swallowed && kind == keys::KeyEvent::Kind::down) {
    deliver(desktop_.workspace.frontmost(), Keystroke{true, keyCode, flags, typedBy(keyCode, flags)});
  }
  return swallowed;
}

void SimKeyboard::loseTap(Loss loss) {
  if (!listener_.lost) return;
  // Disabled before the listener hears of it, so that a listener calling enable() from within the
  // call has the last word.
  tapEnabled_ = false;
  listener_.lost(loss);
}

}  // namespace sim
