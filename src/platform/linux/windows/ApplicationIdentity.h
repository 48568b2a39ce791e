#pragma once
// What the insertion rules need to know of an application, from what its
// window and its process tell: the Chromium browsers by their packages' window
// classes and install paths (each with the identifier replies name it by),
// Electron applications by their installation, and every other application
// by what its windows call it.

#include <optional>
#include <string>

#include "platform/Workspace.h"
#include "platform/linux/windows/Ewmh.h"

namespace linuxdesktop {

struct ApplicationClues {
  std::optional<WmClass> wmClass;
  std::optional<std::string> gtkApplicationId;
  std::optional<std::string> executable;  // its path
};

// A known browser by its WM_CLASS class or its executable; otherwise named by
// the GTK application id, then the WM_CLASS class, and Electron when the
// executable's folder is an Electron installation.
platform::ApplicationTraits applicationTraits(const ApplicationClues& clues);

}  // namespace linuxdesktop
