#pragma once
// Audio devices of the simulated desktop: a default output device and each
// device's mute, which may be unreadable, unsettable or changed by the user.
// Listeners hear of every change on the main loop.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/AudioHardware.h"
#include "platform/MainLoop.h"

namespace sim {

class SimAudio final : public platform::AudioHardware {
 public:
  explicit SimAudio(platform::MainLoop& loop) : loop_(loop) {}

  platform::AudioRead getPropertyData(platform::AudioObjectID object,
                                      const platform::AudioObjectPropertyAddress& address) override;
  platform::OSStatus setPropertyData(platform::AudioObjectID object,
                                     const platform::AudioObjectPropertyAddress& address,
                                     std::uint32_t value) override;
  platform::AudioSettable isPropertySettable(platform::AudioObjectID object,
                                             const platform::AudioObjectPropertyAddress& address) override;
  platform::AudioListener addPropertyListener(platform::AudioObjectID object,
                                              const platform::AudioObjectPropertyAddress& address,
                                              std::function<void()> block) override;
  void removePropertyListener(platform::AudioObjectID object, const platform::AudioObjectPropertyAddress& address,
                              std::uint64_t token) override;

  struct Device {
    bool muted = false;
    bool readable = true;
    bool settable = true;
    bool writesFail = false;
    bool listenable = true;
    int writes = 0;
  };
  std::map<platform::AudioObjectID, Device> devices;
  platform::AudioObjectID defaultOutput = platform::kAudioObjectUnknown;
  bool defaultUnreadable = false;
  bool defaultListenable = true;

  // The user switches the output, or changes a mute.
  void switchDefault(platform::AudioObjectID device);
  void userSetsMute(platform::AudioObjectID device, bool muted);
  // The sound server goes away, and every call fails but listening to the
  // default output device; it comes back with each device's mute as it was
  // (as a restarted server restores what it saved). Both are heard as a
  // change of the default output device.
  void serverGoes();
  void serverComes();
  bool serverDown = false;
  std::size_t listeners() const { return listeners_.size(); }

 private:
  struct Listener {
    platform::AudioObjectID object;
    platform::AudioObjectPropertyAddress address;
    std::function<void()> block;
  };
  void notify(platform::AudioObjectID object, std::uint32_t selector);

  platform::MainLoop& loop_;
  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t nextToken_ = 1;
};

}  // namespace sim
