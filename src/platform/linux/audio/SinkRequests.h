#pragma once
// The synchronous questions to the sound server, each waiting, within the
// connection's bound, for the server's answer; every answer tells the
// directory where the sink is now.

#include <optional>
#include <string>

#include "platform/linux/audio/PulseAnswers.h"
#include "platform/linux/audio/PulseConnection.h"
#include "platform/linux/audio/SinkDirectory.h"

namespace linuxdesktop {

struct SinkRequests {
  PulseConnection& connection;
  SinkDirectory& directory;

  // The default sink's name; absent when there is none or no answer.
  std::optional<std::string> readDefaultSink();
  // Absent when the sink is not there or no answer came.
  std::optional<bool> readMute(const std::string& sink);
  bool writeMute(const std::string& sink, bool muted);
  // Every sink's mute can be set while the sink exists.
  bool exists(const std::string& sink);

 private:
  SinkLookup lookUp(const char* name);
};

}  // namespace linuxdesktop
