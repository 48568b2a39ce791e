#pragma once
// Audio devices of the simulated desktop: a default output device and each
// device's mute, which may be unreadable, unsettable or changed by the user.
// Watchers hear of every change on the main loop.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/AudioHardware.h"
#include "platform/MainLoop.h"

namespace sim {

class SimAudio final : public platform::AudioHardware {
 public:
  explicit SimAudio(platform::MainLoop& loop) : loop_(loop) {}

  std::optional<platform::OutputDevice> defaultOutput() override;
  std::optional<bool> muted(const platform::OutputDevice& device) override;
  bool canMute(const platform::OutputDevice& device) override;
  bool setMuted(const platform::OutputDevice& device, bool muted) override;
  std::shared_ptr<void> watchDefaultOutput(Changed changed) override;
  std::shared_ptr<void> watchMute(const platform::OutputDevice& device, Changed changed) override;

  struct Device {
    bool muted = false;
    bool readable = true;
    bool settable = true;
    bool writesFail = false;
    bool listenable = true;
    int writes = 0;
  };
  std::map<platform::OutputDevice, Device> devices;
  std::optional<platform::OutputDevice> defaultDevice;  // absent: no default output
  bool defaultUnreadable = false;
  bool defaultListenable = true;

  // The user switches the output, or changes a mute.
  void switchDefault(const platform::OutputDevice& device);
  void userSetsMute(const platform::OutputDevice& device, bool muted);
  // The sound server goes away, and every call fails but watching the
  // default output; it comes back with each device's mute as it was (as a
  // restarted server restores what it saved). Both are heard as a change of
  // the default output.
  void serverGoes();
  void serverComes();
  bool serverDown = false;
  // The watches kept.
  std::size_t listeners() const;

 private:
  struct Watch {
    std::optional<platform::OutputDevice> device;  // absent: the default output
    Changed changed;
  };
  std::shared_ptr<void> watch(std::optional<platform::OutputDevice> device, Changed changed);
  void notify(const std::optional<platform::OutputDevice>& device);

  platform::MainLoop& loop_;
  // Shared with the tokens, which take their watch out when dropped.
  std::shared_ptr<std::map<std::uint64_t, Watch>> watches_ = std::make_shared<std::map<std::uint64_t, Watch>>();
  std::uint64_t nextToken_ = 1;
};

}  // namespace sim
