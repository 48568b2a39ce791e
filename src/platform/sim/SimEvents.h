#pragma once
// Keyboard events of the simulated desktop. Posted events reach the focused
// field of the frontmost application (or of the process posted to) as a real
// one would take them; the event tap is fed by the test.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/EventServices.h"

namespace sim {

class SimDesktop;

class SimEvents final : public platform::EventServices {
 public:
  explicit SimEvents(SimDesktop& desktop) : desktop_(desktop) {}

  bool preflightPostEventAccess() override { return mayPost; }
  bool preflightListenEventAccess() override { return mayListen; }
  std::optional<platform::EventSource> createSource(int state) override;
  std::optional<platform::KeyboardEvent> createKeyboardEvent(const platform::EventSource& source,
                                                             std::int64_t keyCode, bool keyDown) override;
  void post(std::uint32_t tapLocation, const platform::KeyboardEvent& event) override;
  void postToPid(platform::Pid pid, const platform::KeyboardEvent& event) override;
  std::uint64_t sourceFlagsState(int state) override { return (void)state, heldFlags; }
  std::optional<platform::EventTap> createTap(TapCallback callback) override;
  bool tapIsEnabled(platform::EventTap tap) override;
  void tapEnable(platform::EventTap tap, bool enable) override;
  void setSwallowableKeys(platform::EventTap tap, const std::vector<std::int64_t>& keyCodes,
                          bool everything) override;

  // Switches.
  bool mayPost = true;
  bool mayListen = true;
  bool sourcesFail = false;
  bool eventsFail = false;
  bool tapsFail = false;       // no tap can be created
  bool tapsStayDisabled = false;  // enabling does not take
  std::uint64_t heldFlags = 0;

  // What was posted: to the front (pid absent) or to a process.
  struct Posted {
    std::optional<platform::Pid> pid;
    platform::KeyboardEvent event;
  };
  std::vector<Posted> posted;

  // A key event as the user makes it; true when the tap swallowed it. What
  // the tap lets through (all of it without a tap, or with the tap disabled)
  // reaches the frontmost application's focused field: letters and digits
  // type, Command+V pastes, Return is pressed.
  bool feed(std::uint32_t type, std::int64_t keyCode, std::uint64_t flags, bool autorepeat = false);
  // The system disables the tap (by timeout unless byUserInput).
  void disableTap(bool byUserInput = false);
  int tapsCreated = 0;
  std::vector<std::int64_t> swallowableKeys;
  bool swallowsEverything = false;

 private:
  void deliver(std::optional<platform::Pid> pid, const platform::KeyboardEvent& event);
  SimDesktop& desktop_;
  TapCallback tap_;
  bool tapEnabled_ = false;
};

}  // namespace sim
