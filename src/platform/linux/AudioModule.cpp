#include "platform/linux/AudioModule.h"

#include <dlfcn.h>
#include <string>

#include "platform/linux/base/ProgramFolder.h"

namespace linuxdesktop {

namespace {

constexpr platform::OSStatus unavailable = platform::kAudioHardwareUnspecifiedError;

}  // namespace

platform::AudioHardware* AudioModule::hardware() {
  if (!loaded_) {
    loaded_ = true;
    std::string path = programFolder() + "/libvelimar-pulse.so";
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      using Factory = platform::AudioHardware* (*)(GlibMainLoop*);
      if (auto create = reinterpret_cast<Factory>(dlsym(module, "velimarPulseAudioHardware"))) {
        hardware_.reset(create(&loop_));
      }
    }
  }
  return hardware_.get();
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

void AudioModule::removePropertyListener(platform::AudioObjectID object,
                                         const platform::AudioObjectPropertyAddress& address, std::uint64_t token) {
  if (auto* audio = hardware()) audio->removePropertyListener(object, address, token);
}

}  // namespace linuxdesktop
