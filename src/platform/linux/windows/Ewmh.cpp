/*
 * Reads window manager properties from X windows and turns them into typed values. The constructor
 * interns the atoms once, in the order of Name, and later calls look them up by index. Queries go
 * through read, which takes the value out of Xlib's buffer and frees it, then through bytes or
 * longs to a decoder. A missing property comes out as absent, or as a default for the window type,
 * state and frame extents.
 */
#include "platform/linux/windows/Ewmh.h"

#include <algorithm>
#include <iterator>

#include <X11/Xatom.h>

namespace linuxdesktop {

// The values index atomNames and atoms_, so a new name goes at the same place here and in
// atomNames, before firstType.
enum class Ewmh::Name : int {
  activeWindow, clientList, clientListStacking, pid, state, windowType, frameExtents, gtkApplicationId, utf8String,
  stateHidden, stateAbove, firstType
};

namespace {

// In the order of Name; from Name::firstType on, in the order of WindowType.
constexpr const char* atomNames[] = {
    "_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_WM_PID", "_NET_WM_STATE",
    "_NET_WM_WINDOW_TYPE", "_NET_FRAME_EXTENTS", "_GTK_APPLICATION_ID", "UTF8_STRING",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE",
    "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DND"};
constexpr int atomCount = static_cast<int>(std::size(atomNames));

}  // namespace

Ewmh::Ewmh(Display* display) : display_(display), atoms_(atomCount, None) {
  // With 11 names before firstType, the 25 atoms leave 14 types, so dnd has to be 13. This checks
  // their number, not their order.
  static_assert(atomCount - static_cast<int>(Name::firstType) == static_cast<int>(WindowType::dnd) + 1,
                "one atom per window type");
  // False has the server create names it does not know yet, rather than leaving None in their
  // place.
  XInternAtoms(display_, const_cast<char**>(atomNames), atomCount, False, atoms_.data());
}

Atom Ewmh::activeWindowAtom() const { return atom(Name::activeWindow); }

std::optional<WindowProperty> Ewmh::read(::Window window, Atom property, Atom type) const {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so at most 4 MiB are read. A property of another type than the
  // one asked for comes back with zero items.
  int status = XGetWindowProperty(display_, window, property, 0, 1 << 20, False, type, &actualType, &format, &count,
                                  &after, &data);
  std::optional<WindowProperty> out;
  if (status == Success && actualType != None && data != nullptr) out = windowProperty(actualType, format, data, count);
  // Xlib can allocate a buffer even for an empty value, so it is freed whether or not it was used.
  if (data != nullptr) XFree(data);
  return out;
}

std::optional<std::string> Ewmh::bytes(::Window window, Atom property, Atom type) const {
  std::optional<WindowProperty> value = read(window, property, type);
  if (!value) return std::nullopt;
  return std::move(value->bytes);
}

std::optional<std::vector<unsigned long>> Ewmh::longs(::Window window, Name property, Atom type) const {
  std::optional<WindowProperty> value = read(window, atom(property), type);
  if (!value) return std::nullopt;
  return longsOf(*value);
}

std::optional<::Window> Ewmh::activeWindow() const {
  auto values = longs(DefaultRootWindow(display_), Name::activeWindow, XA_WINDOW);
  // A None in the property means that no window is active, the same as no property at all.
  if (!values || values->empty() || values->front() == None) return std::nullopt;
  return values->front();
}

std::optional<std::vector<::Window>> Ewmh::clientList() const {
  return longs(DefaultRootWindow(display_), Name::clientList, XA_WINDOW);
}

std::optional<std::vector<::Window>> Ewmh::clientStacking() const {
  return longs(DefaultRootWindow(display_), Name::clientListStacking, XA_WINDOW);
}

std::optional<base::Pid> pidOf(const std::vector<unsigned long>& values) {
  // Zero and values beyond a positive 32-bit int cannot be process ids; the test comes before the
  // cast, which could change them.
  if (values.empty() || values.front() == 0 || values.front() > 0x7fffffff) return std::nullopt;
  return static_cast<base::Pid>(values.front());
}

WmClass wmClassOf(std::string_view bytes) {
  // Two NUL-terminated strings: the instance, then the class.
  std::size_t end = bytes.find('\0');
  WmClass out{std::string(bytes.substr(0, end)), {}};
  // With xterm and XTerm, the NULs are at 5 and 11, so the class starts at 6 and has 11 - 5 - 1 =
  // 5 characters. Without a second NUL the length is huge and substr stops at the end of the
  // bytes.
  if (end != std::string_view::npos) out.className = bytes.substr(end + 1, bytes.find('\0', end + 1) - end - 1);
  return out;
}

FrameExtents frameExtentsOf(const std::vector<unsigned long>& values) {
  FrameExtents out{};
  // Anything but the full set of values counts as no frame and leaves zeros, so the frame then
  // equals the client's own rectangle.
  if (values.size() == out.size()) std::copy(values.begin(), values.end(), out.begin());
  return out;
}

std::optional<base::Pid> Ewmh::pid(::Window window) const {
  return pidOf(longs(window, Name::pid, XA_CARDINAL).value_or(std::vector<unsigned long>{}));
}

std::optional<WmClass> Ewmh::wmClass(::Window window) const {
  auto raw = bytes(window, XA_WM_CLASS, XA_STRING);
  if (!raw) return std::nullopt;
  return wmClassOf(*raw);
}

std::optional<std::string> Ewmh::gtkApplicationId(::Window window) const {
  auto id = bytes(window, atom(Name::gtkApplicationId), atom(Name::utf8String));
  // An empty id names nothing, so it is reported as absent and callers can fall back to another
  // name.
  if (id && id->empty()) return std::nullopt;
  return id;
}

WindowType Ewmh::windowType(::Window window) const {
  // The list is in order of preference; the first type known wins.
  for (Atom type : longs(window, Name::windowType, XA_ATOM).value_or(std::vector<unsigned long>{})) {
    // Starting at firstType keeps the other atoms out of the search and makes the offset the type:
    // the dialog atom is at 12, and 12 - 11 = 1.
    auto first = atoms_.begin() + static_cast<int>(Name::firstType);
    auto found = std::find(first, atoms_.end(), type);
    if (found != atoms_.end()) return static_cast<WindowType>(found - first);
  }
  return WindowType::normal;
}

WindowState Ewmh::state(::Window window) const {
  WindowState out;
  for (Atom state : longs(window, Name::state, XA_ATOM).value_or(std::vector<unsigned long>{})) {
    // The atoms come in no fixed order, so a flag once set must survive the ones that follow.
    out.hidden = out.hidden || state == atom(Name::stateHidden);
    out.above = out.above || state == atom(Name::stateAbove);
  }
  return out;
}

FrameExtents Ewmh::frameExtents(::Window window) const {
  return frameExtentsOf(longs(window, Name::frameExtents, XA_CARDINAL).value_or(std::vector<unsigned long>{}));
}

}  // namespace linuxdesktop
