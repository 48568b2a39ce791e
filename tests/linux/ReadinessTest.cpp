// The readiness report: what fails, what only warns, and that every
// finding that is not ok says what to do.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/linux/diagnostics/Readiness.h"

namespace {

using linuxdesktop::ReadinessFacts;
using linuxdesktop::SessionType;
using linuxdesktop::Verdict;

// Everything in place on an X11 desktop.
ReadinessFacts allThere() {
  // The baseline that the tests below change one thing at a time. The two module problem texts
  // stay unset, which means no problem, and so does the Wayland part, which makes the X11 checks
  // apply.
  ReadinessFacts facts;
  facts.session = SessionType::x11;
  facts.display = ":1";
  facts.displayOpens = facts.xtest = facts.xinput = facts.keyGrabs = facts.clipboardManager = true;
  facts.accessibilityBus = true;
  // This fact has three states: on, off, and empty when the switch gave no answer.
  facts.accessibilityOn = true;
  facts.pulseAudio = true;
  facts.dictionary = true;
  facts.dictionarySummary = "/var/lib/mecab/dic/ipadic-utf8";
  return facts;
}

// Looks findings up by subject, for tests that don't care about their order. Should a subject come
// twice, the later verdict stays.
std::map<std::string, Verdict> verdicts(const std::vector<linuxdesktop::Finding>& findings) {
  std::map<std::string, Verdict> bySubject;
  for (const auto& finding : findings) bySubject[finding.subject] = finding.verdict;
  return bySubject;
}

TEST(Readiness, AnX11DesktopWithEverythingIsReady) {
  auto findings = linuxdesktop::assess(allThere());
  EXPECT_TRUE(linuxdesktop::ready(findings));
  for (const auto& finding : findings) EXPECT_EQ(finding.verdict, Verdict::ok) << finding.subject;
  std::vector<std::string> subjects;
  for (const auto& finding : findings) subjects.push_back(finding.subject);
  // The order is checked too. "desktop module" is not among the subjects, as that finding appears
  // only when there is a problem to tell.
  EXPECT_EQ(subjects, (std::vector<std::string>{"session", "display", "sending keys", "listening to keys",
                                                "clipboard manager", "accessibility bus", "accessibility",
                                                "audio module", "PulseAudio", "Japanese dictionary"}));
  // The newline in front makes "ready" a whole line, so a longer line that merely ends in the word
  // would not match.
  EXPECT_TRUE(linuxdesktop::report(findings).ends_with("\nready\n"));
}

TEST(Readiness, EachMissingPieceFailsOrWarnsAndSaysWhatToDo) {
  // Each case spoils one fact of the baseline and names the finding that must show it. The
  // XWayland session fails here because no Wayland facts are filled in; onSway has the same
  // session type and is ready.
  const struct {
    const char* what;
    std::function<void(ReadinessFacts&)> change;
    const char* subject;
    Verdict verdict;
  } cases[] = {
      {"Wayland with XWayland", [](auto& f) { f.session = SessionType::waylandWithXWayland; }, "session",
       Verdict::failure},
      {"Wayland only", [](auto& f) { f.session = SessionType::waylandOnly; }, "session", Verdict::failure},
      {"a display that does not open", [](auto& f) { f.displayOpens = false; }, "display", Verdict::failure},
      {"no XTEST", [](auto& f) { f.xtest = false; }, "sending keys", Verdict::failure},
      {"no XInput 2.2", [](auto& f) { f.xinput = false; }, "listening to keys", Verdict::failure},
      {"a refused grab", [](auto& f) { f.keyGrabs = false; }, "listening to keys", Verdict::failure},
      {"no accessibility bus", [](auto& f) { f.accessibilityBus = false; }, "accessibility bus", Verdict::failure},
      {"accessibility off", [](auto& f) { f.accessibilityOn = false; }, "accessibility", Verdict::failure},
      {"a switch that does not answer", [](auto& f) { f.accessibilityOn.reset(); }, "accessibility",
       Verdict::failure},
      {"no clipboard manager", [](auto& f) { f.clipboardManager = false; }, "clipboard manager", Verdict::warning},
      {"no PulseAudio", [](auto& f) { f.pulseAudio = false; }, "PulseAudio", Verdict::warning},
      {"no audio module", [](auto& f) { f.audioModuleProblem = "the audio module is missing"; }, "audio module",
       Verdict::warning},
      {"no Japanese dictionary", [](auto& f) { f.dictionary = false; }, "Japanese dictionary", Verdict::warning},
      {"no desktop module", [](auto& f) { f.desktopModuleProblem = "the desktop module is missing"; },
       "desktop module", Verdict::failure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy each time, so that no change carries over into the next case.
    ReadinessFacts facts = allThere();
    c.change(facts);
    auto findings = linuxdesktop::assess(facts);
    EXPECT_EQ(verdicts(findings)[c.subject], c.verdict) << linuxdesktop::report(findings);
    // Only a failure stops the service from being ready: without PulseAudio it is still ready,
    // without XTEST it is not.
    EXPECT_EQ(linuxdesktop::ready(findings), c.verdict != Verdict::failure);
    for (const auto& finding : findings) {
      // Checked for all findings, not just the one the case is about, and both ways: an ok finding
      // must have no remedy.
      EXPECT_EQ(finding.remedy.empty(), finding.verdict == Verdict::ok) << finding.subject;
    }
  }
}

TEST(Readiness, WithoutTheDesktopModuleOnlyTheSessionAndTheDictionaryAreJudged) {
  // Starts from empty facts rather than the baseline. The display, key and audio facts stay unset,
  // and their findings must be left out instead of being reported as failures.
  ReadinessFacts facts;
  facts.session = SessionType::x11;
  facts.desktopModuleProblem = "the desktop module is missing (looked for /opt/v/bin/libvelimar-desktop.so)";
  facts.dictionary = true;
  facts.dictionarySummary = "/var/lib/mecab/dic/ipadic-utf8";
  auto findings = linuxdesktop::assess(facts);
  std::vector<std::string> subjects;
  for (const auto& finding : findings) subjects.push_back(finding.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{"session", "desktop module", "Japanese dictionary"}));
  EXPECT_FALSE(linuxdesktop::ready(findings));
  // Pins the layout of a failed line: the verdict, the subject, the problem text word for word,
  // then the remedy on an indented line of its own.
  EXPECT_NE(linuxdesktop::report(findings).find("FAIL  desktop module: the desktop module is missing (looked for "
                                                "/opt/v/bin/libvelimar-desktop.so): no desktop service can be reached\n"
                                                "      -> reinstall velimar-native"),
            std::string::npos);
}

TEST(Readiness, WithoutADisplayTheReportNamesItAndLeavesOutWhatNeedsOne) {
  ReadinessFacts facts = allThere();
  facts.session = SessionType::none;
  // The session, the display's name and whether it opens are separate facts, so all three are
  // changed to describe a machine without a display.
  facts.display.clear();
  facts.displayOpens = false;
  auto findings = linuxdesktop::assess(facts);
  auto found = verdicts(findings);
  EXPECT_EQ(found["display"], Verdict::failure);
  // contains, unlike the square brackets, does not add the subject to the map while asking for it.
  EXPECT_FALSE(found.contains("sending keys"));
  EXPECT_FALSE(found.contains("clipboard manager"));
  EXPECT_EQ(found["accessibility"], Verdict::ok) << "the accessibility bus needs no display";

  std::string text = linuxdesktop::report(findings);
  EXPECT_NE(text.find("FAIL  display: DISPLAY is not set"), std::string::npos) << text;
  EXPECT_NE(text.find("      -> set DISPLAY to"), std::string::npos) << text;
  // The number counts the failed findings in the list. Checks left out for want of a display, such
  // as "sending keys", do not raise it.
  EXPECT_TRUE(text.ends_with("not ready: 2 of the checks failed\n")) << text;
}

// A sway session, where the Wayland backend serves every window.
ReadinessFacts onSway() {
  // The X11 facts stay true, but once the Wayland part is filled in they get no findings of their
  // own: "display" and "clipboard manager" are missing from the subjects expected below.
  ReadinessFacts facts = allThere();
  facts.session = SessionType::waylandWithXWayland;
  // The compositor's name, then its abilities, all present; the tests switch them off one by one.
  facts.wayland = linuxdesktop::WaylandReadiness{"wlroots", true, true, true, true};
  return facts;
}

TEST(Readiness, AWaylandSessionIsJudgedByWhatItsCompositorOffers) {
  auto findings = linuxdesktop::assess(onSway());
  EXPECT_TRUE(linuxdesktop::ready(findings)) << linuxdesktop::report(findings);
  std::vector<std::string> subjects;
  for (const auto& finding : findings) subjects.push_back(finding.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{"session", "sending keys", "listening to keys", "windows", "clipboard",
                                                "window pictures", "accessibility bus", "accessibility",
                                                "audio module", "PulseAudio", "Japanese dictionary"}));
  EXPECT_NE(linuxdesktop::report(findings).find("ok    session: Wayland with XWayland, through the protocols of its "
                                                "compositor (wlroots)"),
            std::string::npos);

  const struct {
    const char* what;
    std::function<void(linuxdesktop::WaylandReadiness&)> change;
    // Lists just the findings that must change. The loop below requires each other finding to stay
    // ok.
    std::map<std::string, Verdict> expected;
  } cases[] = {
      {"no virtual keyboard", [](auto& w) { w.virtualKeyboard = false; }, {{"sending keys", Verdict::failure}}},
      {"no sway IPC (a KDE or GNOME session)",
       [](auto& w) {
         // This case changes two fields and expects two findings to change, one failing and one
         // only warning, so the session as a whole is not ready.
         w.compositor = "KDE";
         w.swayIpc = false;
       },
       {{"listening to keys", Verdict::failure}, {"windows", Verdict::warning}}},
      {"no data control", [](auto& w) { w.dataControl = false; }, {{"clipboard", Verdict::warning}}},
      {"no screencopy", [](auto& w) { w.screencopy = false; }, {{"window pictures", Verdict::warning}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadinessFacts facts = onSway();
    // onSway always fills the Wayland part, so there is a value to change.
    c.change(*facts.wayland);
    auto changed = linuxdesktop::assess(facts);
    auto found = verdicts(changed);
    // Whether the session may be ready is worked out from the expected verdicts: one failure among
    // them is enough to rule it out, while a lost screencopy, a mere warning, leaves it ready.
    bool fails = false;
    for (const auto& [subject, verdict] : c.expected) {
      EXPECT_EQ(found[subject], verdict) << subject;
      fails = fails || verdict == Verdict::failure;
    }
    EXPECT_EQ(linuxdesktop::ready(changed), !fails);
    for (const auto& finding : changed) {
      // Guards against side effects: losing data control, for example, may touch "clipboard" but
      // not "window pictures".
      if (!c.expected.contains(finding.subject)) {
        EXPECT_EQ(finding.verdict, Verdict::ok) << finding.subject;
      }
      EXPECT_EQ(finding.remedy.empty(), finding.verdict == Verdict::ok) << finding.subject;
    }
  }
}

}  // namespace
