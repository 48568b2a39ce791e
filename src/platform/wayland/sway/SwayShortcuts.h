#pragma once
// Global shortcuts as sway bindings made over IPC: a chord bound with
// --no-repeat runs a nop command on its press, bound with --release on its
// release, and the subscription to binding events tells us which ran. sway
// keeps a bound key from the applications, and holds no repeats back from
// us. Bindings outlive the client that made them, so they are removed when
// replaced and when this object goes.

#include <cstddef>
#include <cstdint>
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
  // Null when sway does not answer at socket. The binding events come on
  // context (null: the main loop's), and the object is used on its thread.
  static std::unique_ptr<SwayShortcuts> connect(const std::string& socket, GMainContext* context = nullptr);
  ~SwayShortcuts();
  SwayShortcuts(const SwayShortcuts&) = delete;
  SwayShortcuts& operator=(const SwayShortcuts&) = delete;

  // Called on the context's thread with the chord's index and whether it was pressed or released.
  using Handler = std::function<void(std::size_t chord, bool pressed)>;
  // Replaces the bindings made before by these: a chord bound already stays
  // bound as it is (so a chord held meanwhile still reports its release),
  // the others are unbound or bound. False when sway refused one (then none
  // is left bound).
  bool bind(const std::vector<Chord>& chords, Handler handler);
  void unbind();
  // Told once, on the context's thread, when a connection to sway broke:
  // no binding is heard any more, and none can be made.
  void onLost(std::function<void()> lost) { lost_ = std::move(lost); }
  bool alive() const { return commands_->alive() && events_->alive(); }

 private:
  SwayShortcuts(std::unique_ptr<SwayIpc> commands, std::unique_ptr<SwayIpc> events, std::string tag)
      : commands_(std::move(commands)), events_(std::move(events)), tag_(std::move(tag)) {}
  // The nop command a chord's binding runs, named by the chord itself: an
  // event of a binding since removed names no chord bound now.
  std::string command(const Chord& chord, bool pressed) const;
  bool bindOne(const Chord& chord);
  void unbindOne(const Chord& chord);
  void heard(const nlohmann::json& event);

  std::unique_ptr<SwayIpc> commands_;
  std::unique_ptr<SwayIpc> events_;
  std::string tag_;  // names this object's nop commands
  std::vector<Chord> bound_;   // what sway has bound for us
  std::vector<Chord> wanted_;  // the last bind's chords, by the handler's index
  Handler handler_;
  std::function<void()> lost_;
};

}  // namespace waylanddesktop::sway
