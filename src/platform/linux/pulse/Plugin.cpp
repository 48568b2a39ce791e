// The PulseAudio backend as a module the program loads on first use: PulseAudio
// and the codecs libpulse brings along cost about 4 ms of loading at every
// start, and only the --mute-output mode needs them.

#include "platform/linux/audio/PulseAudioHardware.h"

extern "C" __attribute__((visibility("default"))) platform::AudioHardware* velimarPulseAudioHardware(
    linuxdesktop::GlibMainLoop* loop) {
  return new linuxdesktop::PulseAudioHardware(*loop);
}
