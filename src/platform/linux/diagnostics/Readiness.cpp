/*
 * Turns facts gathered beforehand into a list of findings, a yes-or-no answer and a printable
 * report. assess picks the checks that apply: the session first, then the Wayland compositor or
 * the X display, then accessibility, audio and the dictionary, with a shorter path when the
 * desktop module has a problem. Each check appends to one shared list, whose order becomes the
 * order of the report. ready and report work from that list alone, and only failures count against
 * readiness.
 */
#include "platform/linux/diagnostics/Readiness.h"

#include <algorithm>

namespace linuxdesktop {

namespace {

// The empty remedy is what makes report leave out the arrow line.
Finding ok(std::string subject, std::string detail) { return {std::move(subject), Verdict::ok, std::move(detail), {}}; }

// A single finding of this kind makes ready return false and is counted in the last line of the
// report.
Finding failure(std::string subject, std::string detail, std::string remedy) {
  return {std::move(subject), Verdict::failure, std::move(detail), std::move(remedy)};
}

// Printed with its remedy like a failure, but neither ready nor the count in report takes notice
// of it.
Finding warning(std::string subject, std::string detail, std::string remedy) {
  return {std::move(subject), Verdict::warning, std::move(detail), std::move(remedy)};
}

// Wayland facts, when present, outrank the session type: waylandOnly is then ok, though without
// them it is a failure.
Finding sessionFinding(SessionType session, const std::optional<WaylandReadiness>& wayland) {
  const std::string kind(describe(session));
  if (wayland) return ok("session", kind + ", through the protocols of its compositor (" + wayland->compositor + ")");
  switch (session) {
    case SessionType::x11: return ok("session", kind);
    case SessionType::waylandWithXWayland:
      return failure("session", kind + ": only applications under XWayland are reached; shortcuts, capture and "
                                       "typing do not work in native Wayland windows",
                     "log in to an X11 session (at the login screen, for example \"GNOME on Xorg\")");
    case SessionType::waylandOnly:
      return failure("session", kind + ": without XWayland no application can be reached",
                     "log in to an X11 session (at the login screen, for example \"GNOME on Xorg\")");
    // Leaves the switch for the failure below, which also catches a value outside the enumeration,
    // so each path returns a finding.
    case SessionType::none: break;
  }
  return failure("session", kind + ": neither DISPLAY nor WAYLAND_DISPLAY is set",
                 "start velimar-native from within the desktop session");
}

// Goes from the condition the others rest on to the details. A display that is unset or does not
// open ends the check with one finding, as nothing can be said about its extensions; one that
// opens gives four.
void assessDisplay(const ReadinessFacts& facts, std::vector<Finding>& findings) {
  if (facts.display.empty()) {
    findings.push_back(failure("display", "DISPLAY is not set: there is no X display to work on",
                               "set DISPLAY to the desktop's X display (for example DISPLAY=:0)"));
    return;
  }
  if (!facts.displayOpens) {
    findings.push_back(failure("display", "the X display " + facts.display + " cannot be opened",
                               "check that the X server of " + facts.display +
                                   " runs and lets this user connect (XAUTHORITY)"));
    return;
  }
  findings.push_back(ok("display", "X display " + facts.display));
  findings.push_back(facts.xtest ? ok("sending keys", "XTEST")
                                 : failure("sending keys", "the X server has no XTEST extension: nothing can be typed "
                                                           "or pasted",
                                           "use an X server with the XTEST extension (Xorg has it)"));
  // The grab result is looked at only when XInput is there, so the list gets exactly one finding
  // on listening to keys.
  if (!facts.xinput) {
    findings.push_back(failure("listening to keys", "the X server has no XInput 2.2: shortcuts cannot be heard",
                               "use an X server with XInput 2.2 or later (Xorg has it)"));
  } else {
    findings.push_back(facts.keyGrabs
                           ? ok("listening to keys", "XInput 2.2, shortcut keys can be grabbed")
                           : failure("listening to keys", "a shortcut key could not be grabbed: another program holds "
                                                          "the keyboard or that key",
                                     "quit the program that grabs the keyboard, or choose other shortcuts"));
  }
  // Only a warning: a missing manager costs the content after exit, not the paste itself, so it
  // does not make the program unready.
  findings.push_back(facts.clipboardManager
                         ? ok("clipboard manager", "running")
                         : warning("clipboard manager",
                                   "none runs: after a paste the user's clipboard is served by velimar-native and is "
                                   "empty once it exits, as is whatever a closed application had copied",
                                   "run a clipboard manager (the desktop's own, or for example parcellite)"));
}

// What the user can do about a module of the program's that is missing or broken.
constexpr const char* kReinstall = "reinstall velimar-native (its modules belong in lib/velimar under its prefix)";

// What the user can do where a compositor lacks a protocol.
constexpr const char* kWaylandRemedy =
    "use a compositor that offers it (sway or another wlroots compositor), or log in to an X11 session";

// Appends five findings with no early return, since one missing protocol says nothing about the
// others. Only the two about keys can fail. A compositor that offers none of them gives two
// failures and three warnings.
void assessWayland(const WaylandReadiness& wayland, std::vector<Finding>& findings) {
  const std::string compositor = "the compositor (" + wayland.compositor + ")";
  findings.push_back(wayland.virtualKeyboard
                         ? ok("sending keys", "the virtual keyboard (zwp_virtual_keyboard_v1)")
                         : failure("sending keys", compositor + " offers no virtual keyboard: nothing can be typed or "
                                                                "pasted, only the accessibility write inserts",
                                   kWaylandRemedy));
  findings.push_back(wayland.swayIpc
                         ? ok("listening to keys", "sway's IPC bindings")
                         : failure("listening to keys", compositor + " has no sway IPC to bind shortcuts on: \"listen\" "
                                                                     "fails",
                                   kWaylandRemedy));
  // The same fact as for the shortcuts: a compositor without sway IPC gets a failure there and a
  // warning here.
  findings.push_back(wayland.swayIpc ? ok("windows", "sway's IPC tree and focus events")
                                     : warning("windows", compositor + " lists no windows to a client: the application "
                                                                       "in front comes from AT-SPI, \"screen\" fails",
                                               kWaylandRemedy));
  findings.push_back(wayland.dataControl
                         ? ok("clipboard", "wlr-data-control; after the program exits its keeper serves the content")
                         : warning("clipboard", compositor + " offers no data control: no paste, the accessibility "
                                                             "write and typing remain",
                                   kWaylandRemedy));
  findings.push_back(wayland.screencopy ? ok("window pictures", "wlr-screencopy")
                                        : warning("window pictures", compositor + " offers no screencopy: \"screen\" "
                                                                                  "fails",
                                                  kWaylandRemedy));
}

// Without the bus there is one finding and the switch is not judged; otherwise there are two.
void assessAccessibility(const ReadinessFacts& facts, std::vector<Finding>& findings) {
  if (!facts.accessibilityBus) {
    findings.push_back(failure("accessibility bus", "AT-SPI does not answer: no field can be captured or written",
                               "install at-spi2-core and start velimar-native in the desktop session "
                               "(DBUS_SESSION_BUS_ADDRESS set)"));
    return;
  }
  findings.push_back(ok("accessibility bus", "AT-SPI answers"));
  // The switch has three states: on, off and unknown. Comparing with true accepts only the first;
  // in the other branch the bare test asks whether there was an answer at all, so a known false
  // reads as switched off and an absent value as no answer.
  if (facts.accessibilityOn == true) {
    findings.push_back(ok("accessibility", "switched on"));
  } else {
    findings.push_back(failure("accessibility",
                               facts.accessibilityOn ? "switched off: applications hide their text fields"
                                                     : "its switch does not answer",
                               "switch it on: gsettings set org.gnome.desktop.interface toolkit-accessibility true, "
                               "then restart the applications"));
  }
}

// A module problem hides the state of the server, so the user gets one cause to mend. Both
// findings are at worst warnings: audio alone cannot make the program unready.
void assessAudio(const ReadinessFacts& facts, std::vector<Finding>& findings) {
  if (facts.audioModuleProblem) {
    findings.push_back(warning("audio module", *facts.audioModuleProblem + ": --mute-output cannot mute",
                               kReinstall));
    return;
  }
  findings.push_back(ok("audio module", "loaded"));
  findings.push_back(facts.pulseAudio ? ok("PulseAudio", "the server answers")
                                      : warning("PulseAudio", "no server answers with a default output: --mute-output cannot mute",
                                                "start PulseAudio, or PipeWire with pipewire-pulse"));
}

// The summary is used either way, as the detail when the dictionary is there and as the reason
// when it is not, so the caller must fill it in both cases.
void assessDictionary(const ReadinessFacts& facts, std::vector<Finding>& findings) {
  findings.push_back(facts.dictionary ? ok("Japanese dictionary", facts.dictionarySummary)
                                      : warning("Japanese dictionary", facts.dictionarySummary + ": \"readings\" fails",
                                                "install mecab-ipadic-utf8, or set VELIMAR_MECAB_DICDIR to an IPA "
                                                "dictionary in UTF-8"));
}

// Each mark is four characters wide, padded where needed, so that the subjects line up in the
// report.
std::string_view mark(Verdict verdict) {
  switch (verdict) {
    case Verdict::ok: return "ok  ";
    case Verdict::warning: return "warn";
    case Verdict::failure: return "FAIL";
  }
  return "";
}

}  // namespace

std::vector<Finding> assess(const ReadinessFacts& facts) {
  // Judged before the module is looked at, so the report opens with the session even when the
  // module is missing.
  std::vector<Finding> findings{sessionFinding(facts.session, facts.wayland)};
  // The display, accessibility and audio checks are left out here, so a broken module shows as one
  // failure instead of a row of them. The dictionary is still checked.
  if (facts.desktopModuleProblem) {
    findings.push_back(failure("desktop module", *facts.desktopModuleProblem + ": no desktop service can be reached",
                               kReinstall));
    assessDictionary(facts, findings);
    return findings;
  }
  // Tests the same fact as sessionFinding, so the session line and the checks after it speak of
  // the same route.
  if (facts.wayland) {
    assessWayland(*facts.wayland, findings);
  } else {
    assessDisplay(facts, findings);
  }
  assessAccessibility(facts, findings);
  assessAudio(facts, findings);
  assessDictionary(facts, findings);
  return findings;
}

// Warnings pass, and so does an empty list.
bool ready(const std::vector<Finding>& findings) {
  return std::none_of(findings.begin(), findings.end(),
                      [](const Finding& finding) { return finding.verdict == Verdict::failure; });
}

std::string report(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) {
    text.append(mark(finding.verdict)).append("  ").append(finding.subject).append(": ").append(finding.detail);
    text.push_back('\n');
    // Six spaces match the four of the mark and the two after it, so the arrow starts under the
    // subject.
    if (!finding.remedy.empty()) text.append("      -> ").append(finding.remedy).push_back('\n');
  }
  auto failures = std::count_if(findings.begin(), findings.end(),
                                [](const Finding& finding) { return finding.verdict == Verdict::failure; });
  // The whole concatenation belongs to the second branch. Two failures and a warning end in "not
  // ready: 2 of the checks failed"; a warning alone ends in "ready".
  text.append(failures == 0 ? "ready" : "not ready: " + std::to_string(failures) + " of the checks failed");
  text.push_back('\n');
  return text;
}

}  // namespace linuxdesktop
