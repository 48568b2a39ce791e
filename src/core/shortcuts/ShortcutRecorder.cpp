#include "core/shortcuts/ShortcutRecorder.h"

#include <bit>
#include <utility>

namespace core {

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
    for (const keys::NamedKey& key : keys::namedKeys) names.emplace(key.code, key.name);
    return names;
  }();
  return table;
}

std::string ShortcutRecorder::name(std::uint64_t mask) {
  std::string out;
  for (const keys::Family& family : keys::families) {
    std::uint64_t down = mask & family.both();
    if (!down) continue;
    if (!out.empty()) out += '+';
    out += down == family.both() ? family.name : down == family.left ? family.leftName : family.rightName;
  }
  return out;
}

ShortcutRecorder::ShortcutRecorder(std::uint64_t flags) : held_(flags & sides) {}

std::optional<ShortcutRecorder::Outcome> ShortcutRecorder::update(const keys::KeyEvent& event) {
  const auto [kind, code, flags, repeated] = event;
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
        if (code == keys::code::escape) return Cancelled{};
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
