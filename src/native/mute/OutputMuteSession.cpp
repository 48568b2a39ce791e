#include "native/mute/OutputMuteSession.h"

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace native {

namespace {

constexpr double sessionLifetime = 960;

}  // namespace

OutputMuteSession::OutputMuteSession(platform::AudioHardware& audio, Output& output)
    : audio_(audio),
      output_(output),
      address_{platform::kAudioHardwarePropertyDefaultOutputDevice, platform::kAudioObjectPropertyScopeGlobal,
               platform::kAudioObjectPropertyElementMain} {}

OutputMuteSession::~OutputMuteSession() { stop(); }

void OutputMuteSession::start() {
  switchDevice();
  std::weak_ptr<OutputMuteSession> self = weak_from_this();
  platform::AudioListener listener = audio_.addPropertyListener(platform::kAudioObjectSystemObject, address_, [self] {
    if (auto session = self.lock()) session->switchDevice();
  });
  // Without the listener the session keeps its first device.
  if (listener.status == platform::kAudioHardwareNoError) listener_ = listener.token;
}

void OutputMuteSession::switchDevice() {
  if (current_) {
    current_->stop();
    current_.reset();
  }
  platform::AudioRead device = audio_.getPropertyData(platform::kAudioObjectSystemObject, address_);
  if (device.status != platform::kAudioHardwareNoError || device.value == platform::kAudioObjectUnknown) {
    return output_.emit(Message{{"event", "mute"}, {"supported", false}});
  }
  auto candidate = std::make_shared<OutputMuteDevice>(audio_, device.value);
  auto begun = candidate->begin();
  if (!begun) return output_.emit(Message{{"event", "mute"}, {"supported", false}});
  current_ = std::move(candidate);
  output_.emit(Message{{"changed", *begun}, {"event", "mute"}, {"supported", true}});
}

void OutputMuteSession::stop() {
  if (listener_) {
    audio_.removePropertyListener(platform::kAudioObjectSystemObject, address_, *listener_);
    listener_.reset();
  }
  if (current_) {
    current_->stop();
    current_.reset();
  }
}

void runOutputMuteSession(platform::Desktop& desktop, Output& output) {
  auto session = std::make_shared<OutputMuteSession>(desktop.audio, output);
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
