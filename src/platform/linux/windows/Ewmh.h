#pragma once
// The window manager's view of the client windows (EWMH and ICCCM
// properties), read on any display: the main loop's or a worker's. Reads go
// through XGetWindowProperty, whose failure shows in its status, so a window
// that vanished reads as absent whatever the display does with the error.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <X11/Xlib.h>

#include "platform/Accessibility.h"
#include "platform/linux/windows/WindowKind.h"
#include "platform/shared/session/WindowProperty.h"

namespace linuxdesktop {

struct WmClass {
  std::string instance;
  std::string className;
};

// Left, right, top, bottom: what the window manager's frame adds around the client.
using FrameExtents = std::array<long, 4>;

// The readings of the properties, as any client may have set them.
// _NET_WM_PID: absent unless a process id.
std::optional<base::Pid> pidOf(const std::vector<unsigned long>& values);
// WM_CLASS: the instance and the class, each up to its NUL.
WmClass wmClassOf(std::string_view bytes);
// _NET_FRAME_EXTENTS: no frame unless all four are there.
FrameExtents frameExtentsOf(const std::vector<unsigned long>& values);

class Ewmh {
 public:
  // Interns the atoms: one round trip.
  explicit Ewmh(Display* display);

  Display* display() const { return display_; }

  std::optional<::Window> activeWindow() const;
  // The managed client windows in mapping order; absent without a window manager's list.
  std::optional<std::vector<::Window>> clientList() const;
  // The same, bottom to top.
  std::optional<std::vector<::Window>> clientStacking() const;

  std::optional<base::Pid> pid(::Window window) const;
  std::optional<WmClass> wmClass(::Window window) const;
  std::optional<std::string> gtkApplicationId(::Window window) const;
  WindowType windowType(::Window window) const;
  WindowState state(::Window window) const;
  FrameExtents frameExtents(::Window window) const;

  // The root window property whose changes announce a new active window.
  Atom activeWindowAtom() const;

 private:
  enum class Name : int;
  Atom atom(Name name) const { return atoms_[static_cast<std::size_t>(name)]; }
  std::optional<std::vector<unsigned long>> longs(::Window window, Name property, Atom type) const;
  std::optional<std::string> bytes(::Window window, Atom property, Atom type) const;
  std::optional<WindowProperty> read(::Window window, Atom property, Atom type) const;

  Display* display_;
  std::vector<Atom> atoms_;
};

}  // namespace linuxdesktop
