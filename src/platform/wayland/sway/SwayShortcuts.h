#pragma once
// Global shortcuts as sway bindings made over IPC: a chord bound with
// --no-repeat runs a nop command on its press, bound with --release on its
// release, and the subscription to binding events tells us which ran. sway
// keeps a bound key from the applications, and holds no repeats back from
// us. Bindings outlive the client that made them, so they are removed when
// replaced and when this object goes.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/keys/Keys.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace waylanddesktop::sway {

struct Chord {
  keys::Flags modifiers = 0;  // either side of a family stands for the family
  std::string key;  // an XKB keysym name: F7, space, Control_L
  friend bool operator==(const Chord&, const Chord&) = default;
};

// sway's name for a chord: Ctrl+Shift+Mod1+Mod4+key.
std::string combination(const Chord& chord);

class SwayShortcuts {
 public:
  // Null when sway does not answer at socket.
  static std::unique_ptr<SwayShortcuts> connect(const std::string& socket);
  ~SwayShortcuts();
  SwayShortcuts(const SwayShortcuts&) = delete;
  SwayShortcuts& operator=(const SwayShortcuts&) = delete;

  // Called on the main loop with the chord's index and whether it was pressed or released.
  using Handler = std::function<void(std::size_t chord, bool pressed)>;
  // Replaces the bindings made before; false when sway refused one (those
  // made are removed again).
  bool bind(const std::vector<Chord>& chords, Handler handler);
  void unbind();

 private:
  SwayShortcuts(std::unique_ptr<SwayIpc> commands, std::unique_ptr<SwayIpc> events, std::string tag)
      : commands_(std::move(commands)), events_(std::move(events)), tag_(std::move(tag)) {}
  std::string command(std::size_t chord, bool pressed) const;
  void heard(const nlohmann::json& event);

  std::unique_ptr<SwayIpc> commands_;
  std::unique_ptr<SwayIpc> events_;
  std::string tag_;  // names this process's nop commands
  std::vector<Chord> bound_;
  Handler handler_;
};

}  // namespace waylanddesktop::sway
