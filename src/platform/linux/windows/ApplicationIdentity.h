#pragma once
// An application's identifier, in the place of a bundle identifier: the
// Chromium browsers by the identifiers the browser rules know them by, other
// applications by what their windows call them.

#include <optional>
#include <string>

#include "platform/linux/windows/Ewmh.h"

namespace linuxdesktop {

struct ApplicationTraits {
  std::optional<WmClass> wmClass;
  std::optional<std::string> gtkApplicationId;
  std::optional<std::string> executable;  // its path
};

// A known browser by its WM_CLASS class or its executable; otherwise the GTK
// application id, then the WM_CLASS class; absent when none is known.
std::optional<std::string> applicationIdentifier(const ApplicationTraits& traits);

}  // namespace linuxdesktop
