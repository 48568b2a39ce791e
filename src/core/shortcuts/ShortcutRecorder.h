#pragma once
// Turning the chord a user presses into a shortcut string.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/shortcuts/ShortcutEngine.h"

namespace core {

class ShortcutRecorder {
 public:
  enum class Rejection { modifierRequired, unsupportedKey };
  static std::string_view text(Rejection rejection);

  struct Recorded {
    std::string shortcut;
    friend bool operator==(const Recorded&, const Recorded&) = default;
  };
  struct Rejected {
    Rejection rejection;
    friend bool operator==(const Rejected&, const Rejected&) = default;
  };
  struct Cancelled {
    friend bool operator==(const Cancelled&, const Cancelled&) = default;
  };
  using Outcome = std::variant<Recorded, Rejected, Cancelled>;

  static constexpr std::uint64_t sides = KeyChord::modifierMask;
  // Key code to name: keys::namedKeys read the other way.
  static const std::map<std::int64_t, std::string_view>& keyNames();
  // The modifier part of a shortcut string.
  static std::string name(std::uint64_t mask);

  explicit ShortcutRecorder(std::uint64_t flags);
  // Absent: keep recording.
  std::optional<Outcome> update(const keys::KeyEvent& event);

  std::uint64_t held() const { return held_; }
  std::uint64_t peak() const { return peak_; }

 private:
  std::uint64_t held_;
  std::uint64_t peak_ = 0;
};

}  // namespace core
