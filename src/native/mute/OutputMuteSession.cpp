#include "native/mute/OutputMuteSession.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace native {

namespace {

constexpr double sessionLifetime = 960;
// How long the end waits for a device out of reach to undo our mute on it: a
// sound server restarts within a second or two.
constexpr double strandedWait = 3;
constexpr double firstStrandedRetry = 0.05;
constexpr double longestStrandedRetry = 0.5;

}  // namespace

OutputMuteSession::OutputMuteSession(platform::AudioHardware& audio, platform::MainLoop& loop, Output& output)
    : audio_(audio), loop_(loop), output_(output) {}

OutputMuteSession::~OutputMuteSession() { stop(); }

void OutputMuteSession::start() {
  switchDevice();
  std::weak_ptr<OutputMuteSession> self = weak_from_this();
  // Without the watch the session keeps its first device.
  watch_ = audio_.watchDefaultOutput([self] {
    if (auto session = self.lock()) session->switchDevice();
  });
}

void OutputMuteSession::switchDevice() {
  if (current_) {
    if (current_->stop()) stranded_ = current_->device();
    current_.reset();
  }
  std::optional<platform::OutputDevice> device = audio_.defaultOutput();
  if (!device) return output_.emit(Message{{"event", "mute"}, {"supported", false}});
  const bool resuming = stranded_ == device;
  if (!resuming) undoStranded();
  auto candidate = std::make_shared<OutputMuteDevice>(audio_, *device);
  auto begun = resuming ? candidate->resume() : candidate->begin();
  if (resuming && begun) stranded_.reset();
  if (!begun) return output_.emit(Message{{"event", "mute"}, {"supported", false}});
  current_ = std::move(candidate);
  output_.emit(Message{{"changed", *begun}, {"event", "mute"}, {"supported", true}});
}

void OutputMuteSession::stop() {
  watch_.reset();
  if (current_) {
    if (current_->stop()) stranded_ = current_->device();
    current_.reset();
  }
  // Waited for: once we are gone, nobody would undo it.
  const double deadline = loop_.now() + strandedWait;
  for (double delay = firstStrandedRetry; stranded_; delay = std::min(2 * delay, longestStrandedRetry)) {
    undoStranded();
    const double left = deadline - loop_.now();
    if (!stranded_ || left <= 0) break;
    loop_.pause(std::min(delay, left));
  }
}

void OutputMuteSession::undoStranded() {
  if (stranded_ && OutputMuteDevice(audio_, *stranded_).undoLeftMute()) stranded_.reset();
}

void runOutputMuteSession(platform::Desktop& desktop, Output& output) {
  auto session = std::make_shared<OutputMuteSession>(desktop.audio, desktop.loop, output);
  auto end = [session] {
    session->stop();
    std::exit(0);
  };
  // Before the first line, so that a SIGTERM sent once it is read ends the session in order.
  desktop.loop.onTerminationSignal(end);
  // Posted too: an end that comes while the first take-over waits for the device runs after it.
  desktop.loop.post([session] { session->start(); });
  platform::MainLoop& loop = desktop.loop;
  std::thread([&loop, end] {
    char buffer[4096];
    for (;;) {
      ssize_t count = ::read(0, buffer, sizeof buffer);
      if (count == 0 || (count < 0 && errno != EINTR)) break;
    }
    loop.post(end);
  }).detach();
  // Posted, like the other two ends: the loop never runs posted work inside posted work, so no end
  // cuts into another's restore while that waits for the device.
  desktop.loop.after(sessionLifetime, [&loop, end] { loop.post(end); });
  desktop.loop.run();
}

}  // namespace native
