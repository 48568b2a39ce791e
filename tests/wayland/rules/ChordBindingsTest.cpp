// What the sway key tap binds for what the session listens for, the names it
// binds keys by, and the key events a binding's press and release stand for.

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon.h>

#include "platform/shared/keyboard/VirtualKeyCodes.h"
#include "platform/wayland/sway/ChordBindings.h"
#include "platform/wayland/sway/HeldChords.h"
#include "platform/wayland/sway/KeyNames.h"

namespace {

using namespace waylanddesktop::sway;
namespace code = keys::code;
namespace flag = keys::flag;
using Kind = keys::KeyEvent::Kind;

// A ChordBinding in a form a table can spell out: the chord becomes the text combination() gives
// for sway. The keys are compared in order, and that order is the one in which they go down.
struct Bound {
  std::string combination;
  std::vector<ChordKey> keys;
  friend bool operator==(const Bound&, const Bound&) = default;
};

// Keeps the order of the bindings, so an expected list fixes the order too: Control_L before
// Control_R, XF86Fn before XF86WakeUp.
std::vector<Bound> bound(const ChordBindings& bindings) {
  std::vector<Bound> out;
  for (const ChordBinding& binding : bindings.bindings) out.push_back({combination(binding.chord), binding.keys});
  return out;
}

// Each modifier's code is paired with the flag of its own side. An ordinary key has the flag 0, as
// key() gives it, since holding it changes no flags.
constexpr ChordKey leftShift{code::leftShift, flag::leftShift};
constexpr ChordKey leftControl{code::leftControl, flag::leftControl};
constexpr ChordKey rightControl{code::rightControl, flag::rightControl};
constexpr ChordKey rightOption{code::rightOption, flag::rightOption};
constexpr ChordKey fn{code::fn, flag::fn};
constexpr ChordKey key(keys::KeyCode c) { return {c, 0}; }

// Each row gives a Listening as its chords, the keys wanted on their own, and whether every key is
// wanted. A chord that holds a key names its modifiers by family, so the side is lost in the
// combination and left or right survives only in the keys.
TEST(ChordBindingsTest, EachChordAndKeyIsBoundAsSwayNamesIt) {
  using Chord = platform::Listening::Chord;
  struct Case {
    const char* what;
    platform::Listening listening;
    // One chord may need several bindings. Fn has two names, so Fn+Space gives two with the same
    // keys. Modifiers alone can be pressed in either order, so Control with Shift gives
    // Shift+Control_L and Ctrl+Shift_L, each with the modifier pressed last at the end of its
    // keys.
    std::vector<Bound> expected;
    // False when something asked for got no binding: every key, code 200 that has no name, or a
    // chord with neither flags nor key. What can be bound is still returned, as Shift+k and Escape
    // are in the row that wants every key.
    bool complete;
  };
  // Both sides' flags at once. With a key they collapse into one Ctrl binding that reports the
  // left key; without one they give a binding for Control_L and another for Control_R.
  const keys::Flags control = keys::control.both();
  const Case cases[] = {
      {"a chord with a key", {{Chord{flag::leftShift, code::k}}, {}, false}, {{"Shift+k", {leftShift, key(code::k)}}}, true},
      {"both sides stand for the left one",
       {{Chord{control | keys::command.both(), code::v}}, {}, false},
       {{"Ctrl+Mod4+v", {leftControl, {code::leftCommand, flag::leftCommand}, key(code::v)}}},
       true},
      {"a right side", {{Chord{flag::rightOption, code::space}}, {}, false}, {{"Mod1+space", {rightOption, key(code::space)}}}, true},
      {"Fn is a key before the chord's",
       {{Chord{flag::fn, code::space}}, {}, false},
       {{"XF86Fn+space", {fn, key(code::space)}}, {"XF86WakeUp+space", {fn, key(code::space)}}},
       true},
      {"one modifier alone", {{Chord{flag::rightControl, {}}}, {}, false}, {{"Control_R", {rightControl}}}, true},
      {"a family alone, on both sides",
       {{Chord{control, {}}}, {}, false},
       {{"Control_L", {leftControl}}, {"Control_R", {rightControl}}},
       true},
      {"Fn alone", {{Chord{flag::fn, {}}}, {}, false}, {{"XF86Fn", {fn}}, {"XF86WakeUp", {fn}}}, true},
      {"modifiers alone, each pressed last",
       {{Chord{flag::leftControl | flag::leftShift, {}}}, {}, false},
       {{"Shift+Control_L", {leftShift, leftControl}}, {"Ctrl+Shift_L", {leftControl, leftShift}}},
       true},
      {"a key on its own, and a chord binding it too",
       {{Chord{0, code::escape}}, {code::escape, code::f7}, false},
       {{"Escape", {key(code::escape)}}, {"F7", {key(code::f7)}}},
       true},
      {"the sides of a family are one combination",
       {{Chord{flag::leftControl, code::v}, Chord{flag::rightControl, code::v}}, {}, false},
       {{"Ctrl+v", {leftControl, key(code::v)}}},
       true},
      {"every key cannot be bound; the rest is",
       {{Chord{flag::leftShift, code::k}}, {code::escape}, true},
       {{"Shift+k", {leftShift, key(code::k)}}, {"Escape", {key(code::escape)}}},
       false},
      {"a key without a name", {{Chord{0, 200}}, {}, false}, {}, false},
      {"a chord of nothing", {{Chord{0, {}}}, {}, false}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChordBindings bindings = bindingsFor(c.listening);
    EXPECT_EQ(bound(bindings), c.expected);
    EXPECT_EQ(bindings.complete, c.complete);
  }
}

// sway parses a binding's keys with libxkbcommon: a name it does not read
// back as the same keysym would bind another key, or none.
TEST(ChordBindingsTest, EveryKeyAShortcutNamesHasANameSwayReadsBack) {
  for (const keys::NamedKey& named : keys::namedKeys) {
    SCOPED_TRACE(named.name);
    std::optional<std::string> name = keyName(named.code);
    ASSERT_TRUE(name);
    EXPECT_EQ(xkb_keysym_from_name(name->c_str(), XKB_KEYSYM_NO_FLAGS),
              linuxdesktop::keysymForVirtualKeyCode(named.code).value());
  }
  // A side may have several names, and each must be known to libxkbcommon. Only that is checked
  // here, not which keysym the name gives.
  for (const keys::Family& family : keys::families) {
    for (keys::Flags side : {family.left, family.right}) {
      std::vector<std::string> names = modifierKeyNames(side);
      ASSERT_FALSE(names.empty()) << family.name;
      for (const std::string& name : names) {
        EXPECT_NE(xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS), XKB_KEY_NoSymbol) << name;
      }
    }
  }
  EXPECT_EQ(keyName(code::keypadEnter), "KP_Enter");
  EXPECT_EQ(keyName(200), std::nullopt);
  // A flag that says only that some Control is down names no side, so there is no key to bind.
  EXPECT_TRUE(modifierKeyNames(flag::anyControl).empty());
}

keys::KeyEvent event(Kind kind, keys::KeyCode c, keys::Flags flags) { return {kind, c, flags, false}; }

TEST(HeldChordsTest, APressThenItsReleaseAreTheChordsKeysDownThenUp) {
  HeldChords held;
  // Events carry the side's flag and the family's flag together, though the ChordKey holds only
  // the side's: HeldChords has to add anyShift.
  const keys::Flags shift = flag::leftShift | flag::anyShift;
  EXPECT_EQ(held.pressed({leftShift, key(code::k)}),
            (std::vector{event(Kind::flags, code::leftShift, shift), event(Kind::down, code::k, shift)}));
  // Keys come up in the reverse order. The up of k still carries Shift, and only the last event,
  // after Shift is let go, has the flags 0.
  EXPECT_EQ(held.released(), (std::vector{event(Kind::up, code::k, shift), event(Kind::flags, code::leftShift, 0)}));
  EXPECT_TRUE(held.released().empty()) << "a release with nothing held";
}

TEST(HeldChordsTest, AChordPressedWhileAnotherIsHeldAddsOnlyWhatIsNew) {
  HeldChords held;
  EXPECT_EQ(held.pressed({fn}), (std::vector{event(Kind::flags, code::fn, flag::fn)}));
  // Fn is held already, so only Space goes down, with Fn in its flags. The single release below
  // then lets go of both keys, those of the first press included.
  EXPECT_EQ(held.pressed({fn, key(code::space)}), (std::vector{event(Kind::down, code::space, flag::fn)}));
  EXPECT_EQ(held.released(), (std::vector{event(Kind::up, code::space, flag::fn), event(Kind::flags, code::fn, 0)}));
}

// sway reports no release when another key went down while the chord was held.
TEST(HeldChordsTest, APressAfterAReleaseThatNeverCameFirstLetsGo) {
  const keys::Flags shift = flag::leftShift | flag::anyShift;
  HeldChords held;
  held.pressed({leftShift, key(code::k)});
  // The same chord again adds no key, so it means that a release was missed. The four events are k
  // up, Shift off, Shift on and k down; without the first two a listener would see a second press
  // of a chord it believes is still held.
  EXPECT_EQ(held.pressed({leftShift, key(code::k)}),
            (std::vector{event(Kind::up, code::k, shift), event(Kind::flags, code::leftShift, 0),
                         event(Kind::flags, code::leftShift, shift), event(Kind::down, code::k, shift)}));

  // The same rule for a modifier alone, where both halves are flags events: first 0, then the
  // right Control's flags.
  HeldChords modifier;
  modifier.pressed({rightControl});
  const keys::Flags right = flag::rightControl | flag::anyControl;
  EXPECT_EQ(modifier.pressed({rightControl}),
            (std::vector{event(Kind::flags, code::rightControl, 0), event(Kind::flags, code::rightControl, right)}));
}

}  // namespace
