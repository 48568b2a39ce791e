/*
 * Passes audio calls on to hardware that a factory from a separately loaded module creates. Each
 * call goes through hardware(), which tries the load once and remembers the outcome; without
 * hardware the callers get an absent value, false or null.
 */
#include "platform/shared/audio/AudioModule.h"

#include "base/log/Log.h"

namespace linuxdesktop {

AudioModule::AudioModule(GlibMainLoop& loop)
    : loop_(loop), module_("libvelimar-pulse.so", "velimarPulseAudioHardware", "the audio module") {}

platform::AudioHardware* AudioModule::hardware() {
  if (created_) return hardware_.get();
  // Set before the attempt, so a failure is remembered too: the warning is logged once, and later
  // calls return null without trying again.
  created_ = true;
  using Factory = platform::AudioHardware* (*)(GlibMainLoop*);
  if (auto create = module_.factory<Factory>()) {
    hardware_.reset(create(&loop_));
  } else {
    base::logging::warning(*module_.problem() + "; output mute is unavailable: reinstall velimar-native");
  }
  return hardware_.get();
}

std::optional<std::string> AudioModule::loadProblem() {
  // Called only for its effect: the load must have been tried before problem() can tell how it
  // went.
  hardware();
  return module_.problem();
}

std::optional<platform::OutputDevice> AudioModule::defaultOutput() {
  auto* audio = hardware();
  return audio ? audio->defaultOutput() : std::nullopt;
}

std::optional<bool> AudioModule::muted(const platform::OutputDevice& device) {
  auto* audio = hardware();
  return audio ? audio->muted(device) : std::nullopt;
}

bool AudioModule::canMute(const platform::OutputDevice& device) {
  auto* audio = hardware();
  return audio != nullptr && audio->canMute(device);
}

bool AudioModule::setMuted(const platform::OutputDevice& device, bool muted) {
  auto* audio = hardware();
  return audio != nullptr && audio->setMuted(device, muted);
}

std::shared_ptr<void> AudioModule::watchDefaultOutput(Changed changed) {
  auto* audio = hardware();
  return audio ? audio->watchDefaultOutput(std::move(changed)) : nullptr;
}

std::shared_ptr<void> AudioModule::watchMute(const platform::OutputDevice& device, Changed changed) {
  auto* audio = hardware();
  return audio ? audio->watchMute(device, std::move(changed)) : nullptr;
}

}  // namespace linuxdesktop
