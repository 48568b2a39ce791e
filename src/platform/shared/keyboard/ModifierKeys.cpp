/*
 * Translates between X keysyms and modifier key codes and flag bits. kModifiers serves reading
 * keys and kPosting serves pressing them, and they are not inverses: XK_Super_L reads as command,
 * but command is pressed as XK_Control_L. A flags word can hold bits for each side and one
 * independent of side; flagsWord adds the latter, and modifierKeysymsFor understands both.
 */
#include "platform/shared/keyboard/ModifierKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

#include "base/keys/Keys.h"

namespace linuxdesktop {

namespace {

// XF86XK_Fn: the header builds it from a helper macro that it undefines again.
constexpr KeySym kXF86Fn = 0x10081000 + 0x1D0;

struct Named {
  KeySym keysym;
  ModifierKey key;
};

constexpr ModifierKey left(const keys::Family& family) { return {family.leftKey, family.left}; }
constexpr ModifierKey right(const keys::Family& family) { return {family.rightKey, family.right}; }

// Caps Lock changes the flags on macOS too, but holding it sets no bit.
constexpr auto kModifiers = std::to_array<Named>({
    {XK_Control_L, left(keys::control)},
    {XK_Control_R, right(keys::control)},
    {XK_Shift_L, left(keys::shift)},
    {XK_Shift_R, right(keys::shift)},
    {XK_Alt_L, left(keys::option)},
    {XK_Meta_L, left(keys::option)},
    {XK_Alt_R, right(keys::option)},
    {XK_Meta_R, right(keys::option)},
    {XK_ISO_Level3_Shift, right(keys::option)},
    {XK_Super_L, left(keys::command)},
    {XK_Super_R, right(keys::command)},
    {kXF86Fn, left(keys::function)},
    {XF86XK_WakeUp, left(keys::function)},
    {XK_Caps_Lock, {keys::code::capsLock, 0}},
});

// What posting presses for each family's sides.
struct Posting {
  const keys::Family& family;
  KeySym left, right;
};

// Command presses Control too: the Linux shortcut modifier (Control+V pastes).
constexpr auto kPosting = std::to_array<Posting>({
    {keys::control, XK_Control_L, XK_Control_R},
    {keys::shift, XK_Shift_L, XK_Shift_R},
    {keys::option, XK_Alt_L, XK_Alt_R},
    {keys::command, XK_Control_L, XK_Control_R},
});

}  // namespace

std::optional<ModifierKey> modifierKey(KeySym keysym) {
  auto found = std::ranges::find(kModifiers, keysym, &Named::keysym);
  if (found == kModifiers.end()) return std::nullopt;
  return found->key;
}

// Several keysyms can share a bit: the left option bit gives XK_Alt_L and XK_Meta_L, in table
// order. A zero bit gives an empty list, or it would match Caps Lock, whose bit is 0.
std::vector<KeySym> keysymsOfModifier(std::uint64_t bit) {
  std::vector<KeySym> keysyms;
  for (const Named& named : kModifiers)
    if (bit != 0 && named.key.bit == bit) keysyms.push_back(named.keysym);
  return keysyms;
}

std::uint64_t flagsWord(std::uint64_t sideBits) {
  std::uint64_t flags = sideBits;
  // The side bits stay in the result: left shift alone comes back as left shift plus the
  // independent shift bit.
  for (const keys::Family& family : keys::families)
    if (family.sided() && (sideBits & family.both())) flags |= family.independent;
  return flags;
}

std::vector<KeySym> modifierKeysymsFor(std::uint64_t flags) {
  std::vector<KeySym> keysyms;
  auto add = [&](KeySym keysym) {
    // Control and command press the same keys, so with both flags set XK_Control_L is still listed
    // once.
    if (std::ranges::find(keysyms, keysym) == keysyms.end()) keysyms.push_back(keysym);
  };
  for (const Posting& posting : kPosting) {
    const keys::Family& family = posting.family;
    if (flags & family.right) add(posting.right);
    // The left key stands in when only the independent bit is set. With the right bit there as
    // well, only the right key is pressed; with both side bits, both are.
    if ((flags & family.left) || ((flags & family.independent) && !(flags & family.right))) add(posting.left);
  }
  return keysyms;
}

}  // namespace linuxdesktop
