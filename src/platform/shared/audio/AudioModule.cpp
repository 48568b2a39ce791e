#include "platform/shared/audio/AudioModule.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "base/folder/ProgramFolder.h"

#include "base/log/Log.h"

namespace linuxdesktop {

namespace {

constexpr const char* kModuleName = "libvelimar-pulse.so";

}  // namespace

std::vector<std::string> AudioModule::places() { return base::companionPlaces(kModuleName); }

platform::AudioHardware* AudioModule::hardware() {
  if (loaded_) return hardware_.get();
  loaded_ = true;
  std::string tried;
  for (const std::string& path : places()) {
    if (access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Factory = platform::AudioHardware* (*)(GlibMainLoop*);
    auto create = module != nullptr ? reinterpret_cast<Factory>(dlsym(module, "velimarPulseAudioHardware")) : nullptr;
    if (create == nullptr) {
      // dlerror names the module and the library it lacks.
      const char* why = dlerror();
      problem_ = "the audio module cannot be loaded: " + std::string(why != nullptr ? why : path);
    } else {
      hardware_.reset(create(&loop_));
    }
    break;
  }
  if (!hardware_ && problem_.empty()) problem_ = "the audio module is missing (looked for " + tried + ")";
  if (!hardware_) base::logging::warning(problem_ + "; output mute is unavailable: reinstall velimar-native");
  return hardware_.get();
}

std::optional<std::string> AudioModule::loadProblem() {
  hardware();
  return hardware_ ? std::nullopt : std::optional<std::string>(problem_);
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
