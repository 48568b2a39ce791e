// velimar-test-keyboard SOCKET: the Wayland test desktop's keyboard. It
// stands for the user's own keyboard: one virtual keyboard with the us
// keymap, whose state (held modifiers) it keeps as a real keyboard does.
// Tests connect to the Unix socket and send lines "down KEYSYM" or
// "up KEYSYM" (keysym names such as F7, Control_L, a); each is answered
// "ok" once the compositor has handled the key, or "error: ..." .
// Written against libwayland and libxkbcommon directly, so that it shares
// nothing with the keyboard code it helps to test.

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  // The first seat announced is kept if there are several. Both interfaces are bound at version 1.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kListener{onGlobal, onGlobalRemove};

// Cut to the protocol's 32 bits, so the value wraps after about 49.7 days. Its starting point is
// arbitrary, and only differences between times mean anything.
std::uint32_t milliseconds() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// Turns one text line into a key event and the modifier state that follows from it. state_ lives
// as long as the process, so a Shift pressed by one client stays down for the next until someone
// sends its release.
class Keyboard {
 public:
  Keyboard(wl_display* display, zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap)
      : display_(display), keyboard_(keyboard), keymap_(keymap), state_(xkb_state_new(keymap)) {}

  std::string handle(const std::string& line) {
    std::size_t space = line.find(' ');
    if (space == std::string::npos) return "error: expected down|up KEYSYM";
    std::string verb = line.substr(0, space);
    std::string name = line.substr(space + 1);
    if (verb != "down" && verb != "up") return "error: expected down|up KEYSYM";
    xkb_keysym_t keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    xkb_keycode_t code = keycodeOf(keysym);
    if (code == 0) return "error: no key for " + name;
    bool down = verb == "down";
    // XKB keycodes are the kernel's plus 8, and the protocol wants the kernel's: a is 38 in the
    // keymap and is sent as 30.
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), code - 8,
                                down ? ZWP_VIRTUAL_KEYBOARD_V1_KEY_STATE_PRESSED : ZWP_VIRTUAL_KEYBOARD_V1_KEY_STATE_RELEASED);
    xkb_state_update_key(state_, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    // A virtual keyboard has to report its modifiers itself; the compositor doesn't work them out
    // from the keys. Sent after the state update, so "down Shift_L" already reports Shift as held
    // for the next key.
    zwp_virtual_keyboard_v1_modifiers(keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE));
    // The reply to a roundtrip comes after the compositor has processed all earlier requests, so
    // "ok" is not sent before the key was handled.
    return wl_display_roundtrip(display_) < 0 ? "error: compositor lost" : "ok";
  }

 private:
  // Looks only at the unshifted level of the first layout. "a" is found but "A" is not: a test has
  // to hold Shift_L and press a. Zero can mean "no key" because the evdev keycodes start above it.
  xkb_keycode_t keycodeOf(xkb_keysym_t keysym) const {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= xkb_keymap_max_keycode(keymap_); ++code) {
      const xkb_keysym_t* syms = nullptr;
      if (xkb_keymap_key_get_syms_by_level(keymap_, code, 0, 0, &syms) == 1 && syms[0] == keysym) return code;
    }
    return 0;
  }

  wl_display* display_;
  zwp_virtual_keyboard_v1* keyboard_;
  xkb_keymap* keymap_;
  xkb_state* state_;
};

int listenOn(const char* path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
  // A socket file left by an earlier run would make bind fail with the address in use.
  unlink(path);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) return -1;
  return fd;
}

// Handles one client until it closes or can't be written to. A read may end in the middle of a
// line: after "down F7\nup" the first command is answered and "up" waits in pending for the rest.
// Answers go out in the order of the lines.
void serve(int client, Keyboard& keyboard) {
  std::string pending;
  char buffer[256];
  ssize_t got;
  while ((got = read(client, buffer, sizeof buffer)) > 0) {
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      std::string answer = keyboard.handle(pending.substr(0, end)) + "\n";
      pending.erase(0, end + 1);
      if (write(client, answer.data(), answer.size()) < 0) return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velimar-test-keyboard SOCKET\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "velimar-test-keyboard: no compositor\n");
    return 1;
  }
  Globals globals;
  wl_registry_add_listener(wl_display_get_registry(display), &kListener, &globals);
  // The globals are announced only in answer to the registry request, so without this roundtrip
  // both pointers would still be null at the check.
  wl_display_roundtrip(display);
  if (globals.seat == nullptr || globals.manager == nullptr) {
    std::fprintf(stderr, "velimar-test-keyboard: the compositor offers no seat or no virtual keyboards\n");
    return 1;
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  if (text == nullptr) {
    std::fprintf(stderr, "velimar-test-keyboard: no us keymap\n");
    return 1;
  }
  auto* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(globals.manager, globals.seat);
  int fd = memfd_create("test-keymap", MFD_CLOEXEC);
  // The terminating null byte is counted, since the compositor reads the mapped keymap as a C
  // string.
  std::size_t size = std::strlen(text) + 1;
  if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return 1;
  // The keymap has to come before the first key event; the protocol treats a key without one as an
  // error.
  zwp_virtual_keyboard_v1_keymap(keyboard, 1, fd, static_cast<std::uint32_t>(size));
  // libwayland duplicates a descriptor when it queues the request, so this copy can go before the
  // message is sent.
  close(fd);
  // The compositor has taken the keymap before the socket exists, so a test that manages to
  // connect can send keys at once.
  if (wl_display_roundtrip(display) < 0) return 1;

  int server = listenOn(argv[1]);
  if (server < 0) {
    std::perror("velimar-test-keyboard: socket");
    return 1;
  }
  Keyboard state(display, keyboard, keymap);
  // Clients are served one after another, and others wait in the listen queue. This is why the
  // keyboard's state needs no lock, and why a client that stays connected holds up the rest.
  for (;;) {
    int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    serve(client, state);
    close(client);
  }
}
