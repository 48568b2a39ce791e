/*
 * Types through the compositor's virtual keyboard by sending a keymap, then modifier and key
 * events that refer to it. Text becomes keysyms, the shared typing plan splits them into batches,
 * and each batch may first change spare keys, which takes a new keymap before its strokes.
 * Requests are only queued as they are made; finish releases the modifiers and waits for the
 * compositor to handle them all. The state kept between calls is the spare keys' contents, the
 * spares typed on since the last keymap and the modifiers last sent.
 */
#include "platform/wayland/keyboard/VirtualKeyboard.h"

#include <glib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "platform/shared/keyboard/TypingPlan.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace waylanddesktop {

namespace {

constexpr std::uint32_t kKeymapFormatXkbV1 = 1;
constexpr double kAnswerSeconds = 1.0;

// Newline needs its own case: libxkbcommon would give Linefeed for it, not the Return key.
xkb_keysym_t keysymOf(gunichar character) {
  if (character == '\n') return XKB_KEY_Return;
  if (character == '\t') return XKB_KEY_Tab;
  return xkb_utf32_to_keysym(character);
}

}  // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(WaylandConnection& connection,
                                                         std::function<void()> catchUp) {
  auto keymap = Keymap::compile();
  if (!keymap || !connection.has(zwp_virtual_keyboard_manager_v1_interface.name) || !connection.has("wl_seat")) {
    return nullptr;
  }
  std::unique_ptr<VirtualKeyboard> keyboard(new VirtualKeyboard(connection, connection.createQueue(), std::move(keymap), std::move(catchUp)));
  // The protocol wants a keymap before any key, so it is uploaded here, and the roundtrip makes
  // sure the compositor has handled it before anyone types.
  if (keyboard->keyboard_ == nullptr || !keyboard->uploadKeymap() ||
      !connection.roundtrip(*keyboard->queue_, kAnswerSeconds)) {
    return nullptr;
  }
  return keyboard;
}

VirtualKeyboard::VirtualKeyboard(WaylandConnection& connection, std::unique_ptr<EventQueue> queue,
                                 std::unique_ptr<Keymap> keymap, std::function<void()> catchUp)
    : connection_(connection), queue_(std::move(queue)), keymap_(std::move(keymap)), catchUp_(std::move(catchUp)) {
  seat_ = static_cast<wl_seat*>(connection_.bind(wl_seat_interface, 1, 1, *queue_));
  manager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
      connection_.bind(zwp_virtual_keyboard_manager_v1_interface, 1, 1, *queue_));
  if (seat_ != nullptr && manager_ != nullptr) {
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager_, seat_);
  }
  // The spares start out empty on both levels; the typing plan assigns them as characters need
  // them.
  for (xkb_keycode_t code : keymap_->spareKeycodes()) {
    spares_.push_back({static_cast<KeyCode>(code), {NoSymbol, NoSymbol}, {0, 0}});
  }
}

// The proxies go here, in the body, because queue_ is destroyed after it and must outlive whatever
// was bound on it. The flush sends the last requests, which would otherwise wait in the buffer.
VirtualKeyboard::~VirtualKeyboard() {
  if (keyboard_ != nullptr) {
    setModifiers(0);
    zwp_virtual_keyboard_v1_destroy(keyboard_);
  }
  if (manager_ != nullptr) zwp_virtual_keyboard_manager_v1_destroy(manager_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  connection_.flush();
}

std::uint32_t VirtualKeyboard::now() const {
  auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  // Only differences between these times matter: 32 bits of milliseconds wrap around after about
  // 49.7 days.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool VirtualKeyboard::uploadKeymap() {
  std::string text = keymap_->text(spareKeys_);
  int fd = memfd_create("velimar-keymap", MFD_CLOEXEC);
  if (fd < 0) return false;
  // The size counts the final NUL, which clients expect to find.
  std::size_t size = text.size() + 1;
  bool written = write(fd, text.c_str(), size) == static_cast<ssize_t>(size);
  // A short write sends no keymap at all, since the compositor would map a size the file does not
  // have.
  if (written) zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapFormatXkbV1, fd, static_cast<std::uint32_t>(size));
  // libwayland duplicates the descriptor when the request is made, so ours can be closed before
  // the flush.
  close(fd);
  typedOnSpares_.clear();
  return written && connection_.flush();
}

void VirtualKeyboard::setModifiers(std::uint32_t mask) {
  // Strokes in a row with the same modifiers send them once: for "ABc" Shift goes down before A
  // and is released before c.
  if (mask == modifiers_) return;
  modifiers_ = mask;
  // Only held modifiers are sent; latched and locked ones and the group stay 0, which matches
  // Keymap::find looking at the first layout alone.
  zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
}

void VirtualKeyboard::stroke(xkb_keycode_t code, std::uint32_t mask) {
  setModifiers(mask);
  // The protocol speaks evdev codes: the XKB code less 8.
  zwp_virtual_keyboard_v1_key(keyboard_, now(), code - 8, ZWP_VIRTUAL_KEYBOARD_V1_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(keyboard_, now(), code - 8, ZWP_VIRTUAL_KEYBOARD_V1_KEY_STATE_RELEASED);
}

bool VirtualKeyboard::finish() {
  setModifiers(0);
  return connection_.roundtrip(*queue_, kAnswerSeconds);
}

bool VirtualKeyboard::typeText(std::string_view utf8) {
  // The loop below steps by each lead byte without checking, so invalid text must be refused
  // first. A NUL byte inside the text is refused too.
  if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) return false;
  std::vector<xkb_keysym_t> keysyms;
  for (const char* at = utf8.data(); at < utf8.data() + utf8.size(); at = g_utf8_next_char(at)) {
    if (xkb_keysym_t keysym = keysymOf(g_utf8_get_char(at)); keysym != XKB_KEY_NoSymbol) keysyms.push_back(keysym);
  }
  return typeKeysyms(keysyms, 0);
}

bool VirtualKeyboard::typeKeysyms(const std::vector<xkb_keysym_t>& keysyms, std::uint32_t held) {
  auto ownKey = [this](KeySym keysym) -> std::optional<linuxdesktop::Stroke> {
    auto key = keymap_->find(static_cast<xkb_keysym_t>(keysym));
    // A plan's stroke can express Shift and nothing else, so a character that needs another
    // modifier, such as AltGr, counts as missing and goes to a spare key.
    if (!key || (key->modifiers & ~keymap_->shift()) != 0) return std::nullopt;
    return linuxdesktop::Stroke{static_cast<KeyCode>(key->keycode), key->modifiers != 0};
  };
  std::vector<KeySym> planned(keysyms.begin(), keysyms.end());
  for (const linuxdesktop::TypingBatch& batch : linuxdesktop::planTyping(planned, ownKey, spares_, true)) {
    if (!batch.remap.empty()) {
      // Applications look a key up in the keymap they have when they handle it. If a spare that
      // typed one character were changed at once, a slow application could read the earlier stroke
      // as the new one. Spares not typed on since the last keymap can change without this wait.
      bool reassigns = std::ranges::any_of(batch.remap, [this](const auto& change) {
        return std::ranges::find(typedOnSpares_, change.first) != typedOnSpares_.end();
      });
      if (reassigns) {
        // The order matters: the compositor must have passed the keys on before it makes sense to
        // wait for the application to take them.
        if (!finish()) return false;
        catchUp_();
      }
      for (const auto& [code, levels] : batch.remap) {
        std::array<xkb_keysym_t, 2> onKey{static_cast<xkb_keysym_t>(levels[0]), static_cast<xkb_keysym_t>(levels[1])};
        // Spares from earlier batches and calls stay in the list, so their characters remain on
        // the keys where spares_ records them.
        auto key = std::ranges::find(spareKeys_, static_cast<xkb_keycode_t>(code), &Keymap::SpareKeyLevels::first);
        if (key == spareKeys_.end())
          spareKeys_.emplace_back(code, onKey);
        else
          key->second = onKey;
      }
      if (!uploadKeymap()) return false;
    }
    for (const linuxdesktop::Stroke& s : batch.strokes) {
      // With Shift as 1 and a held Control as 4, a shifted stroke is sent with 5.
      stroke(s.code, (s.shift ? keymap_->shift() : 0) | held);
      if (std::ranges::find(spares_, s.code, &linuxdesktop::SpareKey::code) != spares_.end()) {
        typedOnSpares_.push_back(s.code);
      }
    }
  }
  return finish();
}

bool VirtualKeyboard::pressKey(xkb_keysym_t key, keys::Flags modifiers) {
  std::uint32_t mask = 0;
  if (modifiers & keys::shift.both()) mask |= keymap_->shift();
  if (modifiers & keys::control.both()) mask |= keymap_->control();
  if (modifiers & keys::option.both()) mask |= keymap_->alt();
  if (modifiers & keys::command.both()) mask |= keymap_->super();
  if (auto own = keymap_->find(key)) {
    // The level's own modifiers are added to those asked for, so a key that sits on the shifted
    // level is pressed with Shift even when the caller did not name it.
    stroke(own->keycode, own->modifiers | mask);
    return finish();
  }
  // A key the layout lacks (evdev's has no F13 to F20) goes onto a spare key.
  if (key == XKB_KEY_NoSymbol || spares_.empty()) return false;
  return typeKeysyms({key}, mask);
}

}  // namespace waylanddesktop
