#pragma once
// The --mute-output mode: mute the default output device while it runs,
// follow the user's switches of the default device (restoring the old one,
// muting the new one), write one line per take-over, and restore on the way out.
//
// A mute of ours that cannot be undone because the device is out of reach
// (the sound server went away; a restarted server brings the mute back, as
// it saved it) is not forgotten: when the device is the default one again it
// is taken up as ours, when another is, it is undone as soon as it can be, and
// at the end it is tried for a few seconds more.

#include <memory>
#include <optional>

#include "native/mute/OutputMuteDevice.h"
#include "native/protocol/Output.h"
#include "platform/Desktop.h"

namespace native {

class OutputMuteSession : public std::enable_shared_from_this<OutputMuteSession> {
 public:
  OutputMuteSession(platform::AudioHardware& audio, platform::MainLoop& loop, Output& output);
  ~OutputMuteSession();

  void start();
  void switchDevice();
  void stop();

 private:
  // Undoes the mute left on the stranded device, if it can now.
  void undoStranded();

  platform::AudioHardware& audio_;
  platform::MainLoop& loop_;
  Output& output_;
  std::shared_ptr<OutputMuteDevice> current_;
  std::shared_ptr<void> watch_;  // of the default output
  std::optional<platform::OutputDevice> stranded_;  // a device with a mute of ours left on it
};

// Runs the mode until SIGTERM, the end of standard input or 960 seconds;
// each ends it the same way: restore, then exit with status 0.
void runOutputMuteSession(platform::Desktop& desktop, Output& output);

}  // namespace native
