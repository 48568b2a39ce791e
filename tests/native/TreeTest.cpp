// Switching on applications' accessibility trees: at activation once the
// host listens, and at capture when no focused input is found, with the
// short focus retry on the virtual clock; what is learned, and when the
// target's tree counts as changed.

#include <gtest/gtest.h>

#include "native/SessionHarness.h"

namespace {

using platform::Attribute;

using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;

constexpr base::Pid notesPid = 100, otherPid = 200;

struct Desk {
  // The front application: a window with a text field that has no focus yet.
  // The tree switches read as the test sets them (absent: no such attribute).
  sim::SimTextField& unfocusedField(std::optional<bool> manual, std::optional<bool> enhanced,
                                    base::Pid pid = notesPid,
                                    platform::ApplicationTraits traits = {"com.example.Notes"}) {
    sim::SimTextField& field = h.focusedField(u"AXTextField", pid, std::move(traits));
    sim::SimApplication& application = *h.desk.application(pid);
    application.clearFocus();
    application.manualAccessibility = manual;
    application.enhancedUserInterface = enhanced;
    return field;
  }
  sim::SimApplication& app(base::Pid pid = notesPid) { return *h.desk.application(pid); }
  Json capture() { return replyTo(h.send(R"({"id":"c","method":"capture"})"), "c"); }
  void listen() { ASSERT_EQ(replyTo(h.send(R"({"id":"l","method":"listen"})"), "l")["ok"], true); }
  void activate(base::Pid pid) {
    h.desk.activate(pid);
    h.loop.runUntilIdle();
  }
  // Whether the session has learned that the front application needs its
  // tree: once learned, an activation switches "AXEnhancedUserInterface" on
  // too, and an application that was not learned keeps it off. Listens and
  // activates it again with both switches off.
  bool learned(base::Pid pid = notesPid) {
    listen();
    app(pid).manualAccessibility = false;
    app(pid).enhancedUserInterface = false;
    app(pid).treeSwitchesRefuseWrites = false;
    activate(pid);
    return app(pid).enhancedUserInterface == true;
  }

  SessionHarness h;
};

class TreeTest : public testing::Test, public Desk {};

// The retry pauses 0.05, 0.1 and 0.1 seconds and looks again after each; it
// returns at the first look that finds a focused element.
TEST(Tree, TheFocusRetryReturnsAtTheFirstLookAfterTheFieldAppears) {
  struct Case {
    double appearsAt;
    std::optional<double> capturedAt;  // absent: noInput
  };
  const Case cases[] = {{0.01, 0.05}, {0.05, 0.05}, {0.06, 0.15}, {0.2, 0.25}, {0.26, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appearsAt);
    Desk t;
    // Not a known browser: activation leaves "AXEnhancedUserInterface"
    // alone, so only the missing input switches it on.
    sim::SimTextField& field = t.unfocusedField(true, false);
    t.h.loop.schedule(c.appearsAt, [&] { t.app().focus(field); });
    Json reply = t.capture();
    EXPECT_EQ(reply["ok"], c.capturedAt.has_value()) << reply.dump();
    EXPECT_NEAR(t.h.loop.now(), c.capturedAt.value_or(0.25), 1e-9);
    EXPECT_EQ(t.app().enhancedUserInterface, true);
    EXPECT_TRUE(t.learned());
  }
}

TEST_F(TreeTest, TheRetryFollowsTheFrontmostApplication) {
  unfocusedField(true, false);
  sim::SimTextField& other = h.focusedField(u"AXTextArea", otherPid, {"com.example.Mail"});
  activate(notesPid);
  h.loop.schedule(0.07, [&] { h.desk.activate(otherPid); });
  Json reply = capture();
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["result"]["pid"], otherPid);
  EXPECT_EQ(reply["result"]["app"], "com.example.Mail");
  ASSERT_TRUE(h.target());
  EXPECT_EQ(h.target()->element, other.element());
  EXPECT_NEAR(h.loop.now(), 0.15, 1e-9);
}

// With nothing to switch on there is nothing to wait for: no pause, nothing learned.
TEST(Tree, NoInputAtOnceWhenNeitherSwitchReadsFalse) {
  struct Case {
    const char* name;
    std::optional<bool> manual, enhanced;
  };
  const Case cases[] = {
      {"no switches", std::nullopt, std::nullopt},
      {"both on", true, true},
      {"manual on, no enhanced", true, std::nullopt},
      {"no manual, enhanced on", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk t;
    t.unfocusedField(c.manual, c.enhanced);
    EXPECT_EQ(t.capture()["error"], "noInput");
    EXPECT_EQ(t.h.loop.now(), 0);
    EXPECT_EQ(t.app().treeSwitchWrites, 0);
    EXPECT_FALSE(t.learned());
  }
}

TEST_F(TreeTest, AFocusOfTheSystemIsUsedOnlyWhenItBelongsToTheFrontmostApplication) {
  sim::SimTextField& field = unfocusedField(std::nullopt, std::nullopt);
  // The application answers with something that is not an element, while the
  // system-wide element names the field.
  app().node().set(Attribute::focusedElement, u"field");
  h.desk.systemWide->set(Attribute::focusedElement, field.element());
  Json reply = capture();
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  ASSERT_TRUE(h.target());
  EXPECT_EQ(h.target()->element, field.element());

  sim::SimTextField& elsewhere = h.focusedField(u"AXTextField", otherPid, {"com.example.Mail"});
  activate(notesPid);
  h.desk.systemWide->set(Attribute::focusedElement, elsewhere.element());
  EXPECT_EQ(capture()["error"], "noInput");
}

// Learning does not depend on the switches taking effect: from then on each
// activation switches on "AXEnhancedUserInterface" too.
TEST_F(TreeTest, AnApplicationWhoseSwitchesRefuseWritesIsStillLearned) {
  unfocusedField(false, false);
  app().treeSwitchesRefuseWrites = true;
  listen();
  activate(notesPid);
  EXPECT_EQ(app().treeSwitchWrites, 1) << "before learning, activation sets only the manual switch";

  EXPECT_EQ(capture()["error"], "noInput");
  EXPECT_NEAR(h.loop.now(), 0.25, 1e-9) << "every pause was taken";

  int before = app().treeSwitchWrites;
  activate(notesPid);
  EXPECT_EQ(app().treeSwitchWrites - before, 2);
}

TEST_F(TreeTest, AnApplicationWithoutABundleIdentifierIsNotLearned) {
  unfocusedField(true, false, 300, {});
  EXPECT_EQ(capture()["error"], "noInput");
  EXPECT_FALSE(learned(300));
}

// Activation observes with one observer however often the host listens, and
// does nothing before the first "listen".
TEST_F(TreeTest, ActivationSwitchesTheTreeOnOncePerActivationAfterListen) {
  unfocusedField(false, std::nullopt);
  activate(notesPid);
  EXPECT_EQ(app().treeSwitchWrites, 0);
  listen();
  listen();
  app().manualAccessibility = false;
  app().treeSwitchesRefuseWrites = true;  // so that every activation tries again
  activate(notesPid);
  EXPECT_EQ(app().treeSwitchWrites, 1);
  activate(notesPid);
  EXPECT_EQ(app().treeSwitchWrites, 2);
}

// Only a switch that was set on the target's own application marks the
// target's tree as changed; a new capture starts unmarked.
TEST(Tree, OnlyTheTargetsOwnApplicationMarksItsTreeChanged) {
  struct Case {
    const char* name;
    base::Pid activated;
    bool captured;
    bool writesRefused;
    bool changed;
  };
  const Case cases[] = {
      {"the target's application", notesPid, true, false, true},
      {"another application", otherPid, true, false, false},
      {"no target captured", notesPid, false, false, false},
      {"the write fails", notesPid, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk t;
    t.h.focusedField(u"AXTextField", otherPid, {"com.example.Mail"});
    t.h.focusedField();
    t.listen();
    if (c.captured) t.h.captureToken();
    for (base::Pid pid : {notesPid, otherPid}) t.app(pid).manualAccessibility = false;
    t.app(c.activated).treeSwitchesRefuseWrites = c.writesRefused;
    t.activate(c.activated);
    EXPECT_EQ(t.app(c.activated).treeSwitchWrites, 1);
    EXPECT_EQ(t.h.target() && t.h.target()->treeChanged, c.changed);
  }
}

TEST_F(TreeTest, AnInsertionFailureReportsWhetherTheTreeChanged) {
  sim::SimTextField& field = h.focusedField();
  listen();
  // With the focus gone the insertion is refused at once, and the target stays.
  auto failureDetail = [&](const std::string& token) {
    app().clearFocus();
    Json reply = replyTo(h.sendJson({{"id", "i"}, {"method", "insert"}, {"text", "x"}, {"target", token}}), "i");
    EXPECT_EQ(reply["error"], "targetChanged");
    EXPECT_EQ(reply["detail"]["check"], "focus");
    app().focus(field);
    return reply["detail"];
  };
  std::string token = h.captureToken();
  EXPECT_EQ(failureDetail(token)["treeChanged"], false);

  app().manualAccessibility = false;
  activate(notesPid);
  Json detail = failureDetail(token);
  EXPECT_EQ(detail["treeChanged"], true);
  EXPECT_EQ(detail["targetGone"], false);
  EXPECT_EQ(detail["targetAXError"], 0);

  EXPECT_FALSE(failureDetail("another token").contains("treeChanged"));
  EXPECT_EQ(failureDetail(h.captureToken())["treeChanged"], false) << "a new capture starts unmarked";
}

}  // namespace
