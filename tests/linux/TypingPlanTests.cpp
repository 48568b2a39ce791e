// How typed keysyms are spread over the keymap's own keys and the spare keycodes.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/shared/keyboard/TypingPlan.h"

namespace linuxdesktop {
namespace {

// ASCII letters are the keymap's own keys (upper case with Shift); nothing else is.
std::optional<Stroke> ownLetters(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return Stroke{static_cast<KeyCode>(keysym - XK_a + 24), false};
  if (keysym >= XK_A && keysym <= XK_Z) return Stroke{static_cast<KeyCode>(keysym - XK_A + 24), true};
  return std::nullopt;
}

std::optional<Stroke> noOwnKeys(KeySym) { return std::nullopt; }

std::vector<SpareKey> freeSpares(int count) {
  std::vector<SpareKey> spares;
  for (int i = 0; i < count; ++i) spares.push_back({static_cast<KeyCode>(200 + i)});
  return spares;
}

std::vector<KeySym> unicode(std::u32string_view characters) {
  std::vector<KeySym> keysyms;
  for (char32_t c : characters) keysyms.push_back(0x01000000 + c);
  return keysyms;
}

// Replays a plan on a keymap that changes only where the plan remaps, as the
// application sees it: what each stroke types. shiftHeld: the user holds Shift.
std::vector<KeySym> typedBy(const std::vector<TypingBatch>& plan, const std::vector<SpareKey>& before,
                            bool shiftHeld = false) {
  std::map<KeyCode, Levels> keymap;
  for (const SpareKey& spare : before) keymap[spare.code] = mapping(spare);
  std::vector<KeySym> typed;
  for (const TypingBatch& batch : plan) {
    for (const auto& [code, levels] : batch.remap) keymap[code] = levels;
    for (const Stroke& stroke : batch.strokes) {
      if (keymap.contains(stroke.code))
        typed.push_back(keymap[stroke.code][stroke.shift || shiftHeld ? 1 : 0]);
      else
        typed.push_back((stroke.shift ? XK_A : XK_a) + stroke.code - 24);
    }
  }
  return typed;
}

TEST(TypingPlanTest, OwnKeysNeedNoRemap) {
  auto spares = freeSpares(3);
  std::vector<KeySym> text = {XK_H, XK_e, XK_l, XK_l, XK_o};
  auto plan = planTyping(text, ownLetters, spares, true);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_TRUE(plan[0].remap.empty());
  EXPECT_EQ(typedBy(plan, freeSpares(3)), text);
}

TEST(TypingPlanTest, PutsTwoKeysymsOnASpareAndEachDistinctOneOnce) {
  auto spares = freeSpares(3);
  auto text = unicode(U"éüééüa");
  text.back() = XK_a;
  auto plan = planTyping(text, ownLetters, spares, true);
  ASSERT_EQ(plan.size(), 1u);
  ASSERT_EQ(plan[0].remap.size(), 1u);
  EXPECT_EQ(plan[0].remap[0].second, (Levels{0x10000E9, 0x10000FC}));
  EXPECT_EQ(typedBy(plan, freeSpares(3)), text);
}

TEST(TypingPlanTest, StartsANewBatchWhenTheSparesRunOut) {
  auto spares = freeSpares(2);
  auto text = unicode(U"αβγδαεζηθι");
  auto plan = planTyping(text, ownLetters, spares, true);
  ASSERT_EQ(plan.size(), 3u);  // four keysyms fit on two spares at a time
  EXPECT_EQ(plan[1].strokes.size(), 4u);
  EXPECT_EQ(typedBy(plan, freeSpares(2)), text);
}

TEST(TypingPlanTest, ReusesWhatSparesHoldAndRemapsTheLeastRecentlyUsed) {
  std::vector<SpareKey> spares = {{200, {0x1000041, 0x1000042}, {5, 9}}, {201, {NoSymbol, NoSymbol}, {0, 0}}};
  const auto before = spares;
  auto text = unicode(U"BCDE");
  auto plan = planTyping(text, ownLetters, spares, true);
  ASSERT_EQ(plan.size(), 1u);
  // B is there already; C and D take the free keycode; E the level least recently typed with (A's).
  const std::vector<std::pair<KeyCode, Levels>> remap = {{201, {0x1000043, 0x1000044}}, {200, {0x1000045, 0x1000042}}};
  EXPECT_EQ(plan[0].remap, remap);
  EXPECT_EQ(typedBy(plan, before), text);
  EXPECT_GT(spares[0].lastUse[0], 9u);
}

TEST(TypingPlanTest, WhileShiftIsHeldBothLevelsHoldTheSameKeysym) {
  std::vector<SpareKey> spares = {{200, {0x1000041, 0x1000042}, {5, 9}}, {201, {NoSymbol, NoSymbol}, {0, 0}}};
  const auto before = spares;
  auto text = unicode(U"ABCA");
  auto plan = planTyping(text, noOwnKeys, spares, false);
  for (const TypingBatch& batch : plan) {
    for (const auto& [code, levels] : batch.remap) EXPECT_EQ(levels[0], levels[1]);
    for (const Stroke& stroke : batch.strokes) EXPECT_FALSE(stroke.shift);
  }
  EXPECT_EQ(typedBy(plan, before, true), text);
}

TEST(TypingPlanTest, WithoutSparesTypesOnlyOwnKeys) {
  std::vector<SpareKey> none;
  auto plan = planTyping({XK_a, 0x10000E9, XK_b}, ownLetters, none, true);
  EXPECT_EQ(typedBy(plan, none), (std::vector<KeySym>{XK_a, XK_b}));
}

}  // namespace
}  // namespace linuxdesktop
