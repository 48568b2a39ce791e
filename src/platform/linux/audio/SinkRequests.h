#pragma once
// The synchronous questions to the sound server, in the seam's terms: each
// waits, within the connection's bound, for the server's answer. A device
// seen before is asked for by its sink's name, one never seen by the index
// it stands for; every answer tells the directory where the sink is now.

#include "platform/AudioHardware.h"
#include "platform/linux/audio/PulseAnswers.h"
#include "platform/linux/audio/PulseConnection.h"
#include "platform/linux/audio/SinkDirectory.h"

namespace linuxdesktop {

struct SinkRequests {
  PulseConnection& connection;
  SinkDirectory& directory;

  // The default sink as a device ID; 0 when there is no default sink.
  platform::AudioRead readDefaultOutput();
  // 1 when the sink is muted, else 0.
  platform::AudioRead readMute(platform::AudioObjectID device);
  platform::OSStatus writeMute(platform::AudioObjectID device, bool muted);
  // Every sink's mute can be set while the sink exists.
  platform::AudioSettable muteSettable(platform::AudioObjectID device);

 private:
  // The device's sink as the server has it now; absent, with why, when it is not there.
  SinkLookup lookUp(platform::AudioObjectID device);
};

}  // namespace linuxdesktop
