#include "core/shortcuts/ShortcutEngine.h"

#include <utility>

namespace core {

std::expected<ShortcutEngine, KeyChord::Failure> ShortcutEngine::make(std::string_view hold, std::string_view handsfree,
                                                                      std::string_view paste, bool escapeCancels) {
  auto holdChord = KeyChord::parse(hold);
  if (!holdChord) return std::unexpected(holdChord.error());
  auto handsfreeChord = KeyChord::parse(handsfree);
  if (!handsfreeChord) return std::unexpected(handsfreeChord.error());
  auto pasteChord = KeyChord::parse(paste);
  if (!pasteChord) return std::unexpected(pasteChord.error());
  return ShortcutEngine(std::move(*holdChord), std::move(*handsfreeChord), std::move(*pasteChord), escapeCancels);
}

ShortcutEngine::ShortcutEngine(KeyChord hold, KeyChord handsfree, KeyChord paste, bool escapeCancels)
    : hold_(std::move(hold)),
      handsfree_(std::move(handsfree)),
      paste_(std::move(paste)),
      escapeCancels_(escapeCancels) {}

ShortcutEngine::Result ShortcutEngine::update(const keys::KeyEvent& event, bool hasTarget) {
  const auto [kind, code, flags, repeated] = event;
  std::uint64_t effective = flags;
  bool isDown = false;
  if (kind == Kind::flags) {
    fnHeld_ = (flags & KeyChord::fn) != 0;
  } else {
    // Key events carry the Fn bit for keys that sit in the Fn layer (arrows,
    // function keys) without Fn being pressed; only flags events tell.
    effective = fnHeld_ ? (flags | KeyChord::fn) : (flags & ~KeyChord::fn);
    if (kind == Kind::down) {
      keys_.insert(code);
      isDown = true;
    } else {
      keys_.erase(code);
    }
  }

  bool holdNow = hold_.matches(effective, keys_);
  bool handsfreeNow = handsfree_.matches(effective, keys_);
  bool pasteNow = paste_.matches(effective, keys_);
  bool handsfreeEdge = handsfreeNow && !handsfreeMatched_;
  bool pasteEdge = pasteNow && !pasteMatched_ && !hasTarget;
  bool wasHold = holdMatched_;
  holdMatched_ = holdNow;
  handsfreeMatched_ = handsfreeNow;
  pasteMatched_ = pasteNow;

  Result result;
  result.consumed = kind == Kind::up ? suppressed_.erase(code) : suppressed_.contains(code);
  if (repeated) return result;

  if (!hasTarget) handsfreeSession_ = false;
  if (hasTarget && isDown && code == keys::code::escape && escapeCancels_) {
    result = {Action::cancel, true};
  } else if (handsfreeEdge) {
    handsfreeSession_ = true;
    result = {Action::handsfree, isDown};
  } else if (pasteEdge) {
    result = {Action::pasteLast, isDown};
  } else if (!holdNow && wasHold) {
    // Another modifier joining the hold chord means the user meant a different
    // shortcut; a hands-free dictation or one not started yet is simply let go.
    bool cancels = hold_.hasExtraModifiers(effective) && hasTarget && !handsfreeSession_;
    result.action = cancels ? Action::cancel : Action::released;
  } else if (holdNow && !hasTarget && !wasHold) {
    result = {Action::pressed, hold_.keyCode() == code && isDown};
  }

  // The application saw no key down, so it must see neither its repeats nor its up.
  if (isDown && result.consumed) suppressed_.insert(code);
  return result;
}

void ShortcutEngine::reset() {
  keys_.clear();
  suppressed_.clear();
  holdMatched_ = false;
  handsfreeMatched_ = false;
  pasteMatched_ = false;
  handsfreeSession_ = false;
  fnHeld_ = false;
}

}  // namespace core
