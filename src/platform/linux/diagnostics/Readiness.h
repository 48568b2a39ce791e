#pragma once
// Whether this desktop gives the program what its work needs, as the
// readiness report of --doctor says it: one finding per thing checked, each
// failure and warning with the one thing to do about it.

#include <optional>
#include <string>
#include <vector>

#include "platform/shared/session/SessionType.h"

namespace linuxdesktop {

// What the Wayland backend found its compositor to offer.
struct WaylandReadiness {
  std::string compositor;        // the family's name: "wlroots", "KDE", "GNOME", "other"
  bool virtualKeyboard = false;  // keys can be sent (zwp_virtual_keyboard_v1)
  bool swayIpc = false;          // shortcuts can be bound and windows listed (sway's IPC)
  bool dataControl = false;      // the clipboard can be read and set (wlr-data-control)
  bool screencopy = false;       // pictures of windows (wlr-screencopy)
};

// What was found out about the desktop (ReadinessProbe).
struct ReadinessFacts {
  SessionType session = SessionType::none;
  // Set when the desktop module cannot be loaded: then nothing of the
  // desktop was probed, and only the session and the dictionary are known.
  std::optional<std::string> desktopModuleProblem;
  // Set when the Wayland backend serves the session: then its findings
  // stand in for the X display's.
  std::optional<WaylandReadiness> wayland;
  std::string display;  // DISPLAY as set, empty when unset
  bool displayOpens = false;
  // Known only when the display opens.
  bool xtest = false;     // keys can be sent
  bool xinput = false;    // keys can be listened to (XInput 2.2)
  bool keyGrabs = false;  // a shortcut key can be grabbed
  bool clipboardManager = false;
  bool accessibilityBus = false;
  std::optional<bool> accessibilityOn;  // known when the bus answers
  std::optional<std::string> audioModuleProblem;  // absent: the module loaded
  bool pulseAudio = false;  // a server answers with a default output; known when the module loaded
  // The Japanese dictionary "readings" needs: where it is, or why there is none.
  bool dictionary = false;
  std::string dictionarySummary;
};

enum class Verdict { ok, warning, failure };

struct Finding {
  std::string subject;  // "display", "accessibility bus", ...
  Verdict verdict = Verdict::ok;
  std::string detail;
  std::string remedy;  // empty when ok
};

// The findings in the report's order: the session and display first, then
// what depends on them.
std::vector<Finding> assess(const ReadinessFacts& facts);

// The report as printed: a line per finding, the remedy under it, and a last
// line that says whether the main job can be done.
std::string report(const std::vector<Finding>& findings);

// A failure is something capture, insertion or the shortcuts need; a
// warning limits what else works (the clipboard after exit, output mute).
bool ready(const std::vector<Finding>& findings);

}  // namespace linuxdesktop
