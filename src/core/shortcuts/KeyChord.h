#pragma once
// A parsed shortcut string: one optional key and the modifiers it names.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/keys/Keys.h"
#include "core/shortcuts/KeySet.h"

namespace core {

class KeyChord {
 public:
  enum class Failure { invalidShortcut };
  static std::string_view text(Failure failure);

  // The side-specific modifier bits and Fn; every other flag bit is ignored.
  static constexpr std::uint64_t modifierMask = keys::modifierMask;
  static constexpr std::uint64_t fn = keys::flag::fn;

  // The names of the grammar, read off keys::families and keys::namedKeys:
  // a family's name stands for both sides, a side's name for that side.
  static const std::map<std::string_view, std::uint64_t>& modifiers();
  static const std::map<std::string_view, std::int64_t>& keyCodes();

  static std::expected<KeyChord, Failure> parse(std::string_view text);

  // Inline: the shortcut engine tests three chords on every key event.
  bool matches(std::uint64_t flags, const KeySet& keys) const {
    std::uint64_t down = flags & modifierMask;
    if (down & ~allowed_) return false;
    for (std::uint64_t mask : required_) {
      if (!(down & mask)) return false;
    }
    return !keyCode_ || keys.contains(*keyCode_);
  }
  bool hasExtraModifiers(std::uint64_t flags) const { return (flags & ~allowed_ & modifierMask) != 0; }

  const std::optional<std::int64_t>& keyCode() const { return keyCode_; }
  std::uint64_t allowed() const { return allowed_; }
  const std::vector<std::uint64_t>& required() const { return required_; }

 private:
  KeyChord() = default;
  std::optional<std::int64_t> keyCode_;
  std::uint64_t allowed_ = 0;
  std::vector<std::uint64_t> required_;
};

}  // namespace core
