// Shortcut texts and random key event sequences. What must hold: a chord
// that parses names at least one modifier, a recorded shortcut and the name
// of any modifier set parse back, an event fires at most one action and no
// auto-repeat fires any, and the engine never swallows a key that no chord
// names (nor Escape).
//
// The input: three shortcut texts, each ended by a line feed, then events of
// four bytes each: kind, key code, flags (the modifier bits picked by two
// bytes; as on a keyboard, only a modifier change changes them, and key
// events carry the flags of the moment), repeat and target bits.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/shortcuts/KeyChord.h"
#include "core/shortcuts/ShortcutEngine.h"
#include "core/shortcuts/ShortcutRecorder.h"

namespace {

using core::KeyChord;
using core::ShortcutEngine;
using core::ShortcutRecorder;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

constexpr std::uint64_t bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x2000, 0x800000, 0x100, 0x20000, 0x100000};

std::uint64_t flagsFrom(std::uint8_t low, std::uint8_t high) {
  std::uint16_t pick = static_cast<std::uint16_t>(low | (high << 8));
  std::uint64_t flags = 0;
  for (int i = 0; i < 12; ++i) {
    if (pick & (1u << i)) flags |= bits[i];
  }
  return flags;
}

void checkParses(std::string_view text) {
  auto chord = KeyChord::parse(text);
  check(chord.has_value(), "a produced shortcut does not parse");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string texts[3];
  for (std::string& text : texts) {
    std::size_t end = input.find('\n');
    if (end == std::string_view::npos) return 0;
    text = input.substr(0, end);
    input.remove_prefix(end + 1);
    if (auto chord = KeyChord::parse(text)) {
      check(!chord->required().empty() && chord->allowed() != 0, "a chord without a modifier parsed");
      check((chord->allowed() & ~KeyChord::modifierMask) == 0, "a chord allows a bit that is no modifier");
    }
  }
  auto engine = ShortcutEngine::make(texts[0], texts[1], texts[2], true);
  if (!engine) engine = ShortcutEngine::make("Fn", "Fn+Space", "Command+Control+V", true);
  ShortcutRecorder recorder(flagsFrom(input.empty() ? 0 : static_cast<std::uint8_t>(input[0]), 0));

  std::uint64_t flags = 0;
  for (std::size_t i = 0; i + 4 <= input.size(); i += 4) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(input[i + k]); };
    auto kind = static_cast<ShortcutEngine::Kind>(byte(0) % 3);
    std::int64_t code = byte(1) % 130;
    if (kind == ShortcutEngine::Kind::flags) flags = flagsFrom(byte(2), byte(3) & 0x0F);
    bool repeated = byte(3) & 0x10;
    bool hasTarget = byte(3) & 0x20;

    std::uint64_t mask = flags & ShortcutRecorder::sides;
    if (mask != 0) {
      auto named = KeyChord::parse(ShortcutRecorder::name(mask));
      check(named && named->allowed() == mask, "the name of a modifier set does not parse back to it");
    }
    keys::KeyEvent event{kind, code, flags, repeated};
    auto result = engine->update(event, hasTarget);
    check(!repeated || !result.action, "an auto-repeat fired an action");
    bool askedAbout = code == keys::code::escape || code == engine->hold().keyCode() ||
                      code == engine->handsfree().keyCode() || code == engine->paste().keyCode();
    check(!result.consumed || askedAbout, "the engine swallowed a key no chord names");
    if (auto outcome = recorder.update(event)) {
      if (auto* recorded = std::get_if<ShortcutRecorder::Recorded>(&*outcome)) checkParses(recorded->shortcut);
      recorder = ShortcutRecorder(flags);
    }
  }
  return 0;
}
