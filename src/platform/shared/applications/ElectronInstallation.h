#pragma once
// Whether an application is built on Electron, told from its installation.
//
// Electron ships as Chromium's runtime beside the executable, resources.pak
// among it, and the application's code in resources/: app.asar, or the same
// unpacked as resources/app/ with its package.json; Electron's own build
// carries resources/default_app.asar (older ones electron.asar) in its place,
// which covers applications run by a shared Electron. A Chromium browser has
// the first and never the second; other applications have neither.

#include <string>

namespace linuxdesktop {

// directory: the one that holds the application's executable.
bool isElectronInstallation(const std::string& directory);

}  // namespace linuxdesktop
