/*
 * Passes audio calls on to hardware that a shared library supplies at run time. The property and
 * listener calls and loadProblem() all go through hardware(), which searches for the library,
 * loads it and keeps the outcome, so the first of them pays for the search and later ones only
 * read hardware_. When nothing could be loaded, reads and writes answer with an error status, and
 * loadProblem() tells why.
 */
#include "platform/linux/AudioModule.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "platform/linux/base/ProgramFolder.h"

#include "core/logging/Log.h"

namespace linuxdesktop {

namespace {

constexpr platform::OSStatus unavailable = platform::kAudioHardwareUnspecifiedError;
constexpr const char* kModuleName = "libvelimar-pulse.so";

}  // namespace

std::vector<std::string> AudioModule::places() { return companionPlaces(kModuleName); }

platform::AudioHardware* AudioModule::hardware() {
  if (loaded_) return hardware_.get();
  // Set before the attempt, so a failure is final too: the search and its warning happen once per
  // object.
  loaded_ = true;
  std::string tried;
  for (const std::string& path : places()) {
    if (access(path.c_str(), F_OK) != 0) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    // RTLD_NOW makes an unresolved symbol fail here instead of in a later call. The handle is not
    // closed, since the code behind hardware_ lives in the module.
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
    // The first file that exists decides: if it does not load, later places are not tried.
    break;
  }
  // A failed load has set problem_ already. With two places a and b and no file in either, tried
  // reads "a, b".
  if (!hardware_ && problem_.empty()) problem_ = "the audio module is missing (looked for " + tried + ")";
  if (!hardware_) core::logging::warning(problem_ + "; output mute is unavailable: reinstall velimar-native");
  return hardware_.get();
}

// Runs the load first, because problem_ is not settled before hardware() has returned.
std::optional<std::string> AudioModule::loadProblem() {
  hardware();
  return hardware_ ? std::nullopt : std::optional<std::string>(problem_);
}

platform::AudioRead AudioModule::getPropertyData(platform::AudioObjectID object,
                                                 const platform::AudioObjectPropertyAddress& address) {
  auto* audio = hardware();
  return audio ? audio->getPropertyData(object, address) : platform::AudioRead{unavailable, 0};
}

platform::OSStatus AudioModule::setPropertyData(platform::AudioObjectID object,
                                                const platform::AudioObjectPropertyAddress& address,
                                                std::uint32_t value) {
  auto* audio = hardware();
  return audio ? audio->setPropertyData(object, address, value) : unavailable;
}

platform::AudioSettable AudioModule::isPropertySettable(platform::AudioObjectID object,
                                                        const platform::AudioObjectPropertyAddress& address) {
  auto* audio = hardware();
  return audio ? audio->isPropertySettable(object, address) : platform::AudioSettable{unavailable, false};
}

platform::AudioListener AudioModule::addPropertyListener(platform::AudioObjectID object,
                                                         const platform::AudioObjectPropertyAddress& address,
                                                         std::function<void()> block) {
  auto* audio = hardware();
  return audio ? audio->addPropertyListener(object, address, std::move(block)) : platform::AudioListener{unavailable, 0};
}

// Without hardware no listener was registered through this object, so there is nothing to remove.
void AudioModule::removePropertyListener(platform::AudioObjectID object,
                                         const platform::AudioObjectPropertyAddress& address, std::uint64_t token) {
  if (auto* audio = hardware()) audio->removePropertyListener(object, address, token);
}

}  // namespace linuxdesktop
