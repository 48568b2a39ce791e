/*
 * Simulates audio devices with mute state and change notifications. Queries and writes check the
 * server and device flags on each call, while changes go through notify, which posts the callbacks
 * of matching watches to the loop. A watch lasts as long as the handle returned for it; one
 * without a device follows the default output.
 */
#include "platform/sim/SimAudio.h"

namespace sim {

using platform::OutputDevice;

std::optional<OutputDevice> SimAudio::defaultOutput() {
  if (serverDown || defaultUnreadable) return std::nullopt;
  return defaultDevice;
}

std::optional<bool> SimAudio::muted(const OutputDevice& device) {
  auto found = devices.find(device);
  if (serverDown || found == devices.end() || !found->second.readable) return std::nullopt;
  return found->second.muted;
}

bool SimAudio::canMute(const OutputDevice& device) {
  auto found = devices.find(device);
  return !serverDown && found != devices.end() && found->second.settable;
}

bool SimAudio::setMuted(const OutputDevice& device, bool muted) {
  auto found = devices.find(device);
  if (serverDown || found == devices.end() || !found->second.settable || found->second.writesFail) return false;
  ++found->second.writes;
  found->second.muted = muted;
  notify(device);
  return true;
}

std::shared_ptr<void> SimAudio::watchDefaultOutput(Changed changed) {
  // Unlike watchMute, this does not look at serverDown, so a watch can be set up while the server
  // is down and hear it come back.
  if (!defaultListenable) return nullptr;
  return watch(std::nullopt, std::move(changed));
}

std::shared_ptr<void> SimAudio::watchMute(const OutputDevice& device, Changed changed) {
  auto found = devices.find(device);
  if (serverDown || found == devices.end() || !found->second.listenable) return nullptr;
  return watch(device, std::move(changed));
}

std::shared_ptr<void> SimAudio::watch(std::optional<OutputDevice> device, Changed changed) {
  std::uint64_t token = nextToken_++;
  watches_->emplace(token, Watch{std::move(device), std::move(changed)});
  // Held weakly because a handle may outlive this object; releasing it then does nothing.
  std::weak_ptr<std::map<std::uint64_t, Watch>> watches = watches_;
  // The token points at the watches only to be told apart from no token; its end takes the watch out.
  return std::shared_ptr<void>(watches_.get(), [watches, token](void*) {
    if (auto kept = watches.lock()) kept->erase(token);
  });
}

std::size_t SimAudio::listeners() const { return watches_->size(); }

void SimAudio::switchDefault(const OutputDevice& device) {
  defaultDevice = device;
  notify(std::nullopt);
}

void SimAudio::serverGoes() {
  serverDown = true;
  notify(std::nullopt);
}

void SimAudio::serverComes() {
  serverDown = false;
  notify(std::nullopt);
}

void SimAudio::userSetsMute(const OutputDevice& device, bool muted) {
  // Goes past settable and writesFail and leaves writes alone, so that counter covers only
  // setMuted. An unknown device gets an entry here.
  devices[device].muted = muted;
  notify(device);
}

void SimAudio::notify(const std::optional<OutputDevice>& device) {
  for (const auto& [token, watch] : *watches_) {
    if (watch.device != device) continue;
    // The task carries the token, not the callback, and looks it up again when it runs: a watch
    // released in between is not called.
    loop_.post([watches = std::weak_ptr(watches_), token = token] {
      auto kept = watches.lock();
      if (!kept) return;
      auto found = kept->find(token);
      if (found != kept->end()) found->second.changed();
    });
  }
}

}  // namespace sim
