#include "core/shortcuts/ShortcutRecorder.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace core {

namespace {

// The one-sided name ("LeftShift", "RightCommand", ...) of a single side's bit.
std::string_view sideName(std::uint64_t bit) {
  auto named = std::ranges::find(KeyChord::modifiers(), bit, [](const auto& entry) { return entry.second; });
  return named->first;
}

}  // namespace

std::string_view ShortcutRecorder::text(Rejection rejection) {
  switch (rejection) {
    case Rejection::modifierRequired: return "modifierRequired";
    case Rejection::unsupportedKey: return "unsupportedKey";
  }
  std::unreachable();
}

const std::map<std::int64_t, std::string_view>& ShortcutRecorder::keyNames() {
  static const std::map<std::int64_t, std::string_view> table = [] {
    std::map<std::int64_t, std::string_view> names;
    for (const auto& [name, code] : KeyChord::keyCodes()) names.emplace(code, name);
    return names;
  }();
  return table;
}

std::string ShortcutRecorder::name(std::uint64_t mask) {
  std::string out;
  for (const KeyChord::Family& family : KeyChord::families()) {
    std::uint64_t both = family.left | family.right;
    std::uint64_t down = mask & both;
    if (!down) continue;
    if (!out.empty()) out += '+';
    out += down == both ? family.name : sideName(down);
  }
  return out;
}

ShortcutRecorder::ShortcutRecorder(std::uint64_t flags) : held_(flags & sides) {}

std::optional<ShortcutRecorder::Outcome> ShortcutRecorder::update(std::int64_t code, std::uint64_t flags,
                                                                  ShortcutEngine::Kind kind, bool repeated) {
  switch (kind) {
    case ShortcutEngine::Kind::flags:
      held_ = flags & sides;
      if (std::popcount(held_) > std::popcount(peak_)) peak_ = held_;
      // Modifiers alone are recorded once the last one is let go; peak starts
      // at 0, so modifiers held before the recording began record nothing.
      if (held_ == 0 && peak_ != 0) return Recorded{name(peak_)};
      return std::nullopt;
    case ShortcutEngine::Kind::up:
      return std::nullopt;
    case ShortcutEngine::Kind::down:
      if (repeated) return std::nullopt;
      if (held_ == 0) {
        if (code == ShortcutEngine::escape) return Cancelled{};
        return Rejected{Rejection::modifierRequired};
      }
      // The key's own flags are not read: modifiers come from flags events and the start state.
      if (auto key = keyNames().find(code); key != keyNames().end()) {
        return Recorded{name(held_) + "+" + std::string(key->second)};
      }
      return Rejected{Rejection::unsupportedKey};
  }
  std::unreachable();
}

}  // namespace core
