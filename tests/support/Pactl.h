#pragma once
// pactl, to act on the test desktop's PulseAudio and read it back
// independently of the code under test.

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// pactl with args against the server in PULSE_SERVER (or server, when given);
// its output lines, absent when it failed.
std::optional<std::vector<std::string>> pactl(const std::vector<std::string>& args, const std::string& server = {});
// The sink's mute as pactl reads it; absent when it cannot be read.
std::optional<bool> sinkMute(const std::string& sink);

}  // namespace testsupport
