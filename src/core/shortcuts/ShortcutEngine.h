#pragma once
// The state machine that turns the session's keyboard events into dictation
// actions, and tells which events to swallow.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "base/keys/KeyEvent.h"
#include "core/shortcuts/KeyChord.h"
#include "core/shortcuts/KeySet.h"

namespace core {

class ShortcutEngine {
 public:
  using Kind = keys::KeyEvent::Kind;
  enum class Action { pressed, released, handsfree, cancel, pasteLast };
  struct Result {
    std::optional<Action> action;  // every rule yields at most one
    bool consumed = false;
    friend bool operator==(const Result&, const Result&) = default;
  };


  static std::expected<ShortcutEngine, KeyChord::Failure> make(std::string_view hold, std::string_view handsfree,
                                                               std::string_view paste, bool escapeCancels);

  // hasTarget: whether the session holds a captured target (a dictation runs).
  Result update(const keys::KeyEvent& event, bool hasTarget);
  void reset();

  const KeyChord& hold() const { return hold_; }
  const KeyChord& handsfree() const { return handsfree_; }
  const KeyChord& paste() const { return paste_; }
  bool handsfreeSession() const { return handsfreeSession_; }
  bool fnHeld() const { return fnHeld_; }
  bool escapeCancels() const { return escapeCancels_; }

 private:
  ShortcutEngine(KeyChord hold, KeyChord handsfree, KeyChord paste, bool escapeCancels);

  KeyChord hold_;
  KeyChord handsfree_;
  KeyChord paste_;
  KeySet keys_;
  KeySet suppressed_;
  bool holdMatched_ = false;
  bool handsfreeMatched_ = false;
  bool pasteMatched_ = false;
  bool handsfreeSession_ = false;
  bool fnHeld_ = false;
  bool escapeCancels_;
};

}  // namespace core
