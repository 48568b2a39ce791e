#pragma once
// The folder of the running program, where its helpers live (the PulseAudio
// module, the clipboard keeper).

#include <string>

namespace linuxdesktop {

std::string programFolder();

}  // namespace linuxdesktop
