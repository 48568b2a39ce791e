/*
 * Compiles the layout with libxkbcommon and answers two questions about it: which key and
 * modifiers give a keysym, and which key codes are free. The constructor reads everything that
 * stays fixed (the text, the spare codes and the modifier masks) once, while find searches the
 * compiled keymap on each call. Characters put on spare keys exist only in the string that text
 * builds; the compiled keymap never changes, so find does not see them.
 */
#include "platform/wayland/keyboard/Keymap.h"

#include <algorithm>
#include <cstdlib>

namespace waylanddesktop {

namespace {

// X clients under Xwayland can only have key codes 8 to 255.
constexpr xkb_keycode_t kLastXKeycode = 255;

}  // namespace

std::unique_ptr<Keymap> Keymap::compile() {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context == nullptr) return nullptr;
  // No names: the XKB_DEFAULT_* variables, else evdev, pc105, us.
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap == nullptr) {
    xkb_context_unref(context);
    return nullptr;
  }
  // The new object takes over both references and its destructor drops them; make_unique cannot
  // reach the private constructor.
  return std::unique_ptr<Keymap>(new Keymap(context, keymap));
}

Keymap::Keymap(xkb_context* context, xkb_keymap* keymap) : context_(context), keymap_(keymap) {
  char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (text != nullptr) {
    text_ = text;
    // libxkbcommon allocates the string for the caller, who must free it.
    std::free(text);
  }
  for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_);
       code <= xkb_keymap_max_keycode(keymap_) && code <= kLastXKeycode; ++code) {
    const char* name = xkb_keymap_key_get_name(keymap_, code);
    // A spare needs a name, because text can only write a key by its name, and no layouts, so that
    // no symbol of the user's is replaced.
    if (code != 8 && name != nullptr && xkb_keymap_num_layouts_for_key(keymap_, code) == 0) spare_.push_back(code);
  }
  shift_ = mask(XKB_MOD_NAME_SHIFT);
  control_ = mask(XKB_MOD_NAME_CTRL);
  alt_ = mask(XKB_MOD_NAME_ALT);
  super_ = mask(XKB_MOD_NAME_LOGO);
}

Keymap::~Keymap() {
  xkb_keymap_unref(keymap_);
  xkb_context_unref(context_);
}

// Turns a modifier's index into its bit: index 2 gives 1u << 2, which is 4. A modifier the keymap
// lacks gives 0, which adds nothing when masks are combined.
std::uint32_t Keymap::mask(const char* name) const {
  xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
  return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

std::optional<KeyStroke> Keymap::find(xkb_keysym_t keysym) const {
  std::optional<KeyStroke> best;
  xkb_level_index_t bestLevel = 0;
  // Keys past the X range are left out: Xwayland's clients cannot have them
  // (evdev's KEY_DOLLAR would type $ nowhere).
  xkb_keycode_t last = std::min(xkb_keymap_max_keycode(keymap_), kLastXKeycode);
  for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last; ++code) {
    xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, code, 0);
    // Once a key is found, later keys are searched only below its level. A keysym found at level 1
    // of key 59 still gives way to level 0 of key 94, but not to level 1 of key 94, so on a tie
    // the lowest code wins.
    for (xkb_level_index_t level = 0; level < levels && (!best || level < bestLevel); ++level) {
      const xkb_keysym_t* syms = nullptr;
      int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, level, &syms);
      // A level that produces several keysyms at once is no match, since pressing it would type
      // more than the one wanted.
      if (count != 1 || syms[0] != keysym) continue;
      xkb_mod_mask_t masks[4];
      // Several modifier combinations can reach a level; the first one listed is used. A level
      // with none cannot be reached and is passed over.
      if (xkb_keymap_key_get_mods_for_level(keymap_, code, 0, level, masks, 4) < 1) continue;
      best = KeyStroke{code, masks[0]};
      bestLevel = level;
    }
    if (best && bestLevel == 0) break;
  }
  return best;
}

std::string Keymap::text(const std::vector<SpareKeyLevels>& spareKeys) const {
  auto name = [](xkb_keysym_t keysym) {
    char text[64];
    return xkb_keysym_get_name(keysym, text, sizeof text) > 0 ? std::string(text) : std::string("NoSymbol");
  };
  std::string added;
  for (const auto& [code, levels] : spareKeys) {
    const char* key = xkb_keymap_key_get_name(keymap_, code);
    // A spare whose first level is empty is left out, whatever its second level holds.
    if (key == nullptr || levels[0] == XKB_KEY_NoSymbol) continue;
    added += "\tkey <" + std::string(key) + "> { type= \"TWO_LEVEL\", symbols[Group1]= [ " + name(levels[0]) + ", " +
             name(levels[1]) + " ] };\n";
  }
  if (added.empty()) return text_;
  // The symbols section opens with a line of its own: the keys go right after it.
  std::string text = text_;
  std::size_t section = text.find("xkb_symbols");
  std::size_t lineEnd = section == std::string::npos ? std::string::npos : text.find('\n', section);
  // Without a symbols section to insert into, the keymap goes out unchanged, without the spare
  // keys.
  if (lineEnd == std::string::npos) return text_;
  text.insert(lineEnd + 1, added);
  return text;
}

}  // namespace waylanddesktop
