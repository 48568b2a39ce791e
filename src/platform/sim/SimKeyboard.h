#pragma once
// The keyboard of the simulated desktop: the key injector and the key tap.
// Sent keys reach the focused field of the frontmost application (or of the
// process they are sent to) as a real one would take them; the tap is fed by
// the test, and what it lets through reaches the front field too.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyInjector.h"
#include "platform/KeyTap.h"

namespace sim {

class SimDesktop;

class SimKeyboard final : public platform::KeyInjector, public platform::KeyTap {
 public:
  explicit SimKeyboard(SimDesktop& desktop) : desktop_(desktop) {}

  // platform::KeyInjector
  bool mayPost() override { return postAllowed; }
  bool type(const std::u16string& text) override;
  bool press(keys::KeyCode key, keys::Flags modifiers) override;
  bool pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) override;

  // platform::KeyTap
  bool mayListen() override { return listenAllowed; }
  std::optional<Handle> open(Listener listener) override;
  bool isEnabled(Handle tap) override;
  void enable(Handle tap) override;
  bool listenFor(Handle tap, const platform::Listening& wanted) override;
  keys::Flags heldModifiers() override { return heldFlags; }

  // Switches.
  bool postAllowed = true;
  bool listenAllowed = true;
  bool keysFail = false;          // the system refuses to send keys
  bool tapsFail = false;          // no tap can be opened
  bool tapsStayDisabled = false;  // enabling does not take
  bool everyKeyRefused = false;   // a recording's every key cannot be had (a compositor that binds chords)
  std::uint64_t heldFlags = 0;

  // What was sent, as the application receives it: each press is a key down
  // and its key up.
  struct Keystroke {
    bool down = true;
    keys::KeyCode keyCode = 0;
    keys::Flags flags = 0;
    std::u16string unicode;  // the characters it types
  };
  struct Posted {
    std::optional<base::Pid> pid;  // absent: to the front
    Keystroke event;
  };
  std::vector<Posted> posted;

  // A key event as the user makes it; true when the tap swallowed it. What
  // the tap lets through (all of it without a tap, or with the tap disabled)
  // reaches the frontmost application's focused field: letters and digits
  // type, Command+V pastes, Return is pressed.
  bool feed(keys::KeyEvent::Kind kind, keys::KeyCode keyCode, keys::Flags flags, bool repeated = false);
  // The system disables the tap.
  void loseTap(Loss loss = Loss::timedOut);
  int tapsCreated = 0;
  platform::Listening listening;

 private:
  bool send(std::optional<base::Pid> pid, Keystroke stroke);
  void deliver(std::optional<base::Pid> pid, const Keystroke& stroke);
  SimDesktop& desktop_;
  Listener listener_;
  bool tapEnabled_ = false;
};

}  // namespace sim
