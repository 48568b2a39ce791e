/*
 * Translates between X modifier keysyms and macOS-style flags from two constant tables. Incoming
 * keys go through modifierKey to a key code and a side bit, and flagsWord completes a set of side
 * bits with the masks that do not tell the sides apart. Outgoing flags go through
 * modifierKeysymsFor, which lists the keys to hold while another key is typed.
 */
#include "platform/linux/keyboard/ModifierKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

#include "platform/EventServices.h"

namespace linuxdesktop {

namespace {

// XF86XK_Fn: the header builds it from a helper macro that it undefines again.
constexpr KeySym kXF86Fn = 0x10081000 + 0x1D0;

struct Named {
  KeySym keysym;
  ModifierKey key;
};

// Caps Lock changes the flags on macOS too, but holding it sets no bit.
constexpr auto kModifiers = std::to_array<Named>({
    {XK_Control_L, {59, platform::kDeviceLeftControl}},
    {XK_Control_R, {62, platform::kDeviceRightControl}},
    {XK_Shift_L, {56, platform::kDeviceLeftShift}},
    {XK_Shift_R, {60, platform::kDeviceRightShift}},
    {XK_Alt_L, {58, platform::kDeviceLeftOption}},
    {XK_Meta_L, {58, platform::kDeviceLeftOption}},
    {XK_Alt_R, {61, platform::kDeviceRightOption}},
    {XK_Meta_R, {61, platform::kDeviceRightOption}},
    {XK_ISO_Level3_Shift, {61, platform::kDeviceRightOption}},
    {XK_Super_L, {55, platform::kDeviceLeftCommand}},
    {XK_Super_R, {54, platform::kDeviceRightCommand}},
    {kXF86Fn, {63, platform::kCGEventFlagMaskSecondaryFn}},
    {XF86XK_WakeUp, {63, platform::kCGEventFlagMaskSecondaryFn}},
    {XK_Caps_Lock, {57, 0}},
});

struct Family {
  std::uint64_t left, right, independent;
  KeySym postLeft, postRight;
};

// Command posts the Control keysyms, so a Command shortcut is typed as a Control one; the Super
// keys are only read, in kModifiers.
constexpr auto kFamilies = std::to_array<Family>({
    {platform::kDeviceLeftControl, platform::kDeviceRightControl, platform::kCGEventFlagMaskControl, XK_Control_L,
     XK_Control_R},
    {platform::kDeviceLeftShift, platform::kDeviceRightShift, platform::kCGEventFlagMaskShift, XK_Shift_L, XK_Shift_R},
    {platform::kDeviceLeftOption, platform::kDeviceRightOption, platform::kCGEventFlagMaskAlternate, XK_Alt_L,
     XK_Alt_R},
    {platform::kDeviceLeftCommand, platform::kDeviceRightCommand, platform::kCGEventFlagMaskCommand, XK_Control_L,
     XK_Control_R},
});

}  // namespace

std::optional<ModifierKey> modifierKey(KeySym keysym) {
  auto found = std::ranges::find(kModifiers, keysym, &Named::keysym);
  if (found == kModifiers.end()) return std::nullopt;
  return found->key;
}

std::uint64_t flagsWord(std::uint64_t sideBits) {
  std::uint64_t flags = sideBits;
  // Bits outside the four families, such as the Fn mask, pass through unchanged.
  for (const Family& family : kFamilies)
    if (sideBits & (family.left | family.right)) flags |= family.independent;
  return flags;
}

std::vector<KeySym> modifierKeysymsFor(std::uint64_t flags) {
  std::vector<KeySym> keysyms;
  auto add = [&](KeySym keysym) {
    // Control and Command share their keysyms: both flags together must yield one XK_Control_L,
    // not a second press of a key already down.
    if (std::ranges::find(keysyms, keysym) == keysyms.end()) keysyms.push_back(keysym);
  };
  for (const Family& family : kFamilies) {
    if (flags & family.right) add(family.postRight);
    // The independent bit alone picks the left key; beside the right bit it adds nothing. The
    // Command mask without a side gives XK_Control_L, with the right bit XK_Control_R alone.
    if ((flags & family.left) || ((flags & family.independent) && !(flags & family.right))) add(family.postLeft);
  }
  return keysyms;
}

}  // namespace linuxdesktop
