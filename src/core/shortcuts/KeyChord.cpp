#include "core/shortcuts/KeyChord.h"

#include <utility>

namespace core {

namespace {

// Both sides' bits of the family the modifier mask belongs to.
std::uint64_t familyBits(std::uint64_t mask) {
  for (const keys::Family& family : keys::families) {
    if (mask & family.both()) return family.both();
  }
  std::unreachable();  // every mask of the modifiers table lies in a family
}

}  // namespace

std::string_view KeyChord::text(Failure failure) {
  switch (failure) {
    case Failure::invalidShortcut: return "invalidShortcut";
  }
  std::unreachable();
}

const std::map<std::string_view, std::uint64_t>& KeyChord::modifiers() {
  static const std::map<std::string_view, std::uint64_t> table = [] {
    std::map<std::string_view, std::uint64_t> names;
    for (const keys::Family& family : keys::families) {
      names.emplace(family.name, family.both());
      if (!family.sided()) continue;
      names.emplace(family.leftName, family.left);
      names.emplace(family.rightName, family.right);
    }
    return names;
  }();
  return table;
}

const std::map<std::string_view, std::int64_t>& KeyChord::keyCodes() {
  static const std::map<std::string_view, std::int64_t> table = [] {
    std::map<std::string_view, std::int64_t> codes;
    for (const keys::NamedKey& key : keys::namedKeys) codes.emplace(key.name, key.code);
    return codes;
  }();
  return table;
}

std::expected<KeyChord, KeyChord::Failure> KeyChord::parse(std::string_view text) {
  KeyChord chord;
  auto take = [&chord](std::string_view piece) {
    if (auto modifier = modifiers().find(piece); modifier != modifiers().end()) {
      std::uint64_t mask = modifier->second;
      // One name per family: "Shift+LeftShift" or "LeftShift+RightShift" say
      // nothing one name could not. A repeated name falls under this too, as
      // every named mask is already in allowed.
      if (chord.allowed_ & familyBits(mask)) return false;
      chord.required_.push_back(mask);
      chord.allowed_ |= mask;
      return true;
    }
    if (auto key = keyCodes().find(piece); key != keyCodes().end()) {
      if (chord.keyCode_) return false;
      chord.keyCode_ = key->second;
      return true;
    }
    return false;
  };

  // Every "+" splits, so empty pieces ("Fn+", "+", "") reach take() and fail there.
  std::size_t start = 0;
  for (;;) {
    std::size_t plus = text.find('+', start);
    if (!take(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start))) {
      return std::unexpected(Failure::invalidShortcut);
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  if (chord.required_.empty()) return std::unexpected(Failure::invalidShortcut);
  return chord;
}

}  // namespace core
