#pragma once
// The synchronous questions to the sound server, in the seam's terms: each
// waits, within the connection's bound, for the server's answer.

#include <cstdint>

#include "platform/AudioHardware.h"
#include "platform/linux/audio/PulseConnection.h"

namespace linuxdesktop {

// The default sink as a device ID; 0 when there is no default sink.
platform::AudioRead readDefaultOutput(PulseConnection& connection);
// 1 when the sink is muted, else 0.
platform::AudioRead readSinkMute(PulseConnection& connection, std::uint32_t sink);
platform::OSStatus writeSinkMute(PulseConnection& connection, std::uint32_t sink, bool muted);
// Every sink's mute can be set while the sink exists.
platform::AudioSettable sinkMuteSettable(PulseConnection& connection, std::uint32_t sink);

}  // namespace linuxdesktop
