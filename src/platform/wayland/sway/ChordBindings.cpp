#include "platform/wayland/sway/ChordBindings.h"

#include <algorithm>
#include <string>

#include "platform/wayland/sway/KeyNames.h"

namespace waylanddesktop::sway {

namespace {

// The families sway knows as modifiers; Fn is bound as a key.
constexpr keys::Flags kSwayModifiers =
    keys::control.both() | keys::shift.both() | keys::option.both() | keys::command.both();

// The side a binding stands for: the left one where the chord allows both.
ChordKey sideOf(const keys::Family& family, keys::Flags modifiers) {
  if (modifiers & family.left) return {family.leftKey, family.left};
  return {family.rightKey, family.right};
}

// The keys of the chord's modifiers, in the families' order.
std::vector<ChordKey> modifierKeys(keys::Flags modifiers) {
  std::vector<ChordKey> held;
  for (const keys::Family& family : keys::families) {
    if (modifiers & family.both()) held.push_back(sideOf(family, modifiers));
  }
  return held;
}

// What sway presses for the keys named, Fn's key first where the chord holds Fn.
std::vector<std::string> withFn(keys::Flags modifiers, const std::string& key) {
  if (!(modifiers & keys::function.both())) return {key};
  std::vector<std::string> combinations;
  for (const std::string& fn : modifierKeyNames(keys::flag::fn)) combinations.push_back(fn + "+" + key);
  return combinations;
}

class Collector {
 public:
  void add(keys::Flags modifiers, const std::string& key, std::vector<ChordKey> keys) {
    Chord chord{modifiers & kSwayModifiers, key};
    // Two sides of a family are one combination to sway.
    bool bound = std::ranges::any_of(out_.bindings, [&](const ChordBinding& binding) {
      return combination(binding.chord) == combination(chord);
    });
    if (!bound) out_.bindings.push_back({std::move(chord), std::move(keys)});
  }
  void cannot() { out_.complete = false; }
  ChordBindings take() { return std::move(out_); }

 private:
  ChordBindings out_;
};

void addChordWithKey(Collector& out, keys::Flags modifiers, keys::KeyCode key) {
  std::optional<std::string> name = keyName(key);
  if (!name) return out.cannot();
  std::vector<ChordKey> keys = modifierKeys(modifiers);
  keys.push_back({key, 0});
  for (const std::string& combination : withFn(modifiers, *name)) out.add(modifiers, combination, keys);
}

// Each modifier in turn is the one pressed last, on each side the chord allows.
void addModifiersOnly(Collector& out, keys::Flags modifiers) {
  if (!(modifiers & keys::modifierMask)) return out.cannot();
  for (const keys::Family& last : keys::families) {
    if (!(modifiers & last.both())) continue;
    keys::Flags others = modifiers & ~last.both();
    for (keys::Flags side : last.sided() ? std::vector{last.left, last.right} : std::vector{last.left}) {
      if (!(modifiers & side)) continue;
      std::vector<ChordKey> keys = modifierKeys(others);
      keys.push_back({side == last.left ? last.leftKey : last.rightKey, side});
      for (const std::string& name : modifierKeyNames(side)) {
        // Fn pressed last is its own key; held before another, withFn puts it first.
        for (const std::string& combination : withFn(others, name)) out.add(others, combination, keys);
      }
    }
  }
}

}  // namespace

ChordBindings bindingsFor(const platform::Listening& listening) {
  Collector out;
  for (const platform::Listening::Chord& chord : listening.chords) {
    if (chord.key)
      addChordWithKey(out, chord.modifiers, *chord.key);
    else
      addModifiersOnly(out, chord.modifiers);
  }
  for (keys::KeyCode key : listening.keys) addChordWithKey(out, 0, key);
  if (listening.everyKey) out.cannot();
  return out.take();
}

}  // namespace waylanddesktop::sway
