// The virtual keyboard's keymap types every character and key on keys that
// X clients under Xwayland can have too (up to 255).

#include <gtest/gtest.h>

#include "base/keys/Keys.h"
#include "platform/shared/keyboard/VirtualKeyCodes.h"
#include "platform/wayland/keyboard/Keymap.h"

namespace {

using waylanddesktop::Keymap;

constexpr xkb_keycode_t kLastXKeycode = 255;

// evdev's keymap has keys past 255 for some keysyms ($ on KEY_DOLLAR): the
// text would lose the character.
TEST(KeymapKeysTest, EveryPrintableAsciiCharacterIsOnAKeyXClientsHave) {
  auto keymap = Keymap::compile();
  ASSERT_NE(keymap, nullptr);
  for (char32_t c = U' '; c < U'\x7f'; ++c) {
    SCOPED_TRACE(static_cast<char>(c));
    auto key = keymap->find(xkb_utf32_to_keysym(c));
    ASSERT_TRUE(key);
    EXPECT_LE(key->keycode, kLastXKeycode);
    EXPECT_EQ(key->modifiers & ~keymap->shift(), 0u);
  }
}

// Those the layout lacks (F13 to F20 on evdev's) go onto spare keys.
TEST(KeymapKeysTest, TheKeysOfTheKeyTableThatTheLayoutHasAreKeysXClientsHave) {
  auto keymap = Keymap::compile();
  ASSERT_NE(keymap, nullptr);
  int found = 0;
  for (keys::KeyCode code = 0; code < 128; ++code) {
    std::optional<KeySym> keysym = linuxdesktop::keysymForVirtualKeyCode(code);
    auto key = keysym ? keymap->find(static_cast<xkb_keysym_t>(*keysym)) : std::nullopt;
    if (!key) continue;
    ++found;
    EXPECT_LE(key->keycode, kLastXKeycode) << "key code " << code;
  }
  EXPECT_GT(found, 90) << "the layout lacks most of the keys";
}

}  // namespace
