#pragma once
// The --mute-output mode: mute the default output device while it runs,
// follow the user's switches of the default device (restoring the old one,
// muting the new one), write one line per take-over, and restore on the way out.

#include <memory>
#include <optional>

#include "native/mute/OutputMuteDevice.h"
#include "native/protocol/Output.h"
#include "platform/Desktop.h"

namespace native {

class OutputMuteSession : public std::enable_shared_from_this<OutputMuteSession> {
 public:
  OutputMuteSession(platform::AudioHardware& audio, Output& output);
  ~OutputMuteSession();

  void start();
  void switchDevice();
  void stop();

 private:
  platform::AudioHardware& audio_;
  Output& output_;
  platform::AudioObjectPropertyAddress address_;
  std::shared_ptr<OutputMuteDevice> current_;
  std::optional<std::uint64_t> listener_;
};

// Runs the mode until SIGTERM, the end of standard input or 960 seconds;
// each ends it the same way: restore, then exit with status 0.
void runOutputMuteSession(platform::Desktop& desktop, Output& output);

}  // namespace native
