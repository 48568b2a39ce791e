#pragma once
// What the insertion rules need to know of an application, from what its
// window and its process tell: the Chromium browsers by their packages' window
// classes and install paths (each with the identifier replies name it by),
// Electron applications by their installation, and every other application
// by what its windows call it. The same rules for an X11 window and a Wayland
// one: only where the clues come from differs.

#include <optional>
#include <string>

#include "platform/Workspace.h"

namespace linuxdesktop {

struct ApplicationClues {
  // What the window calls its application: an X window's WM_CLASS class,
  // a Wayland window's app_id.
  std::optional<std::string> windowClass;
  std::optional<std::string> gtkApplicationId;
  std::optional<std::string> executable;  // its path
};

// A known browser by its window class or its executable; otherwise named by
// the GTK application id, then the window class, and Electron when the
// executable's folder is an Electron installation.
platform::ApplicationTraits applicationTraits(const ApplicationClues& clues);

}  // namespace linuxdesktop
