#pragma once
// Typing through one zwp_virtual_keyboard_v1, kept for the whole session: a
// keyboard made per call loses its first keys while clients bind to the new
// keyboard, moves their focus, and uploads a keymap each time. The keyboard
// types with the layout's full keymap; characters outside it go onto spare
// key codes, a batch at a time (the plan is the X11 backend's), with one new
// keymap per batch. Its modifiers are its own: a modifier the user holds on
// another keyboard does not change what it types.

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/keys/Keys.h"
#include "platform/wayland/connection/WaylandConnection.h"
#include "platform/wayland/keyboard/Keymap.h"

namespace linuxdesktop {
struct SpareKey;
}

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace waylanddesktop {

class VirtualKeyboard {
 public:
  // Null when the compositor offers no virtual keyboards or no seat, or the
  // layout does not compile. catchUp returns once the focused application
  // has taken the keys sent so far (XwaylandCatchUp); it runs before a spare
  // key that was typed on is given another character.
  static std::unique_ptr<VirtualKeyboard> create(WaylandConnection& connection, std::function<void()> catchUp);
  ~VirtualKeyboard();
  VirtualKeyboard(const VirtualKeyboard&) = delete;
  VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

  // Types UTF-8 text, one keystroke a character ("\n" is Return, "\t" Tab);
  // characters that no keysym stands for are left out. True once the
  // compositor has taken every key; false for text that is not UTF-8 or a
  // compositor that does not answer.
  bool typeText(std::string_view utf8);
  // One press and release of a key (XKB_KEY_v, XKB_KEY_Return) with
  // modifiers held (either side of a family presses the family's modifier;
  // Command is Super). A key the layout lacks is pressed on a spare key code;
  // false for NoSymbol, or without spare key codes.
  bool pressKey(xkb_keysym_t key, keys::Flags modifiers);

 private:
  VirtualKeyboard(WaylandConnection& connection, std::unique_ptr<EventQueue> queue, std::unique_ptr<Keymap> keymap,
                  std::function<void()> catchUp);
  // Sends the keymap with the spare keys as spareKeys_ has them.
  bool uploadKeymap();
  // Types the keysyms, each with held's modifiers too.
  bool typeKeysyms(const std::vector<xkb_keysym_t>& keysyms, std::uint32_t held);
  void setModifiers(std::uint32_t mask);
  void stroke(xkb_keycode_t code, std::uint32_t mask);
  bool finish();
  std::uint32_t now() const;

  WaylandConnection& connection_;
  std::unique_ptr<EventQueue> queue_;
  std::unique_ptr<Keymap> keymap_;
  std::function<void()> catchUp_;
  wl_seat* seat_ = nullptr;
  zwp_virtual_keyboard_manager_v1* manager_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  std::vector<linuxdesktop::SpareKey> spares_;  // as the plans leave them
  std::vector<Keymap::SpareKeyLevels> spareKeys_;  // as the last keymap sent has them
  std::vector<xkb_keycode_t> typedOnSpares_;  // since the last keymap
  std::uint32_t modifiers_ = 0;
};

}  // namespace waylanddesktop
