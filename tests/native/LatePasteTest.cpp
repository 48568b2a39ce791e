// A paste that the target makes after the clipboard was given back: the
// clipboard keeps the text for the target's process until it has fetched it
// (a field for a minute, a terminal for as long as it takes), while every
// other process reads the user's clipboard again. The failure record tells
// the host that a late paste may still come, and what it would insert.

#include <gtest/gtest.h>

#include <functional>

#include "native/InsertionScenario.h"

namespace {

using nativetest::append;
using nativetest::Json;
using nativetest::replyTo;

constexpr base::Pid otherProcess = 200;
const std::string usersString = "their words";

// The focused field of pid 100, or a terminal with a Paste menu item.
sim::SimTextField& prepareTarget(nativetest::InsertionScenario& s, bool terminal, bool withMenu = true) {
  sim::SimTextField& field = terminal ? s.prepare(u"$ ", 2, u"AXTextArea", 100, {"com.example.Terminal"})
                                      : s.prepare(u"note: ", 6, u"AXTextField", 100, {"com.example.Notes"});
  if (terminal) {
    field.subrole = u"AXTerminalTextArea";
    if (withMenu) s.app().addPasteMenu();
  }
  return field;
}

// The application takes its paste (and reads the clipboard) this late.
void pastesAfter(nativetest::InsertionScenario& s, sim::SimTextField& field, double seconds) {
  field.deliver = [&s, seconds](std::function<void()> apply) { s.h.loop.schedule(seconds, std::move(apply)); };
}

std::string outcome(const Json& reply) {
  return reply["ok"] == true ? reply["result"]["verification"].get<std::string>()
                             : nativetest::InsertionScenario::check(reply);
}

class LatePasteTest : public nativetest::InsertionTest {};

TEST_F(LatePasteTest, TheTargetGetsTheTextWhileEveryoneElseGetsTheUsersClipboard) {
  const struct {
    const char* name;
    bool terminal;
    double pasteAfter;  // seconds after the paste was sent
    const char* outcome;
    const char* latePaste;  // in the failure record; "" for none
    std::u16string shown;   // what the target ends up with
  } cases[] = {
      {"a field that pastes after the verification gave up", false, 1.5, "pasteUnconfirmed", "dictatedText",
       u"note: dictated"},
      {"a field that pastes just inside the minute", false, 59, "pasteUnconfirmed", "dictatedText", u"note: dictated"},
      {"a field that pastes after the minute: the paste is taken for dropped", false, 62, "pasteUnconfirmed",
       "dictatedText", u"note: their words"},
      {"a terminal that pastes after the acknowledgement", true, 0.25, "pasteDispatched", "", u"$ dictated"},
      {"a terminal stopped for ten minutes", true, 600, "pasteDispatched", "", u"$ dictated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nativetest::InsertionScenario s;
    sim::SimTextField& field = prepareTarget(s, c.terminal);
    pastesAfter(s, field, c.pasteAfter);
    s.capture();
    std::vector<Json> lines = s.insert(u"dictated");
    append(lines, s.h.advance(1.2));
    Json reply = replyTo(lines, "i");
    EXPECT_EQ(outcome(reply), c.outcome) << reply;
    EXPECT_EQ(reply.value("detail", Json::object()).value("latePaste", ""), c.latePaste) << reply;
    s.expectUserClipboard();
    EXPECT_EQ(s.h.desk.pasteboard.stringFor(otherProcess), usersString) << "another application pastes";

    s.h.advance(c.pasteAfter);
    EXPECT_EQ(field.value, c.shown);
    EXPECT_EQ(s.h.desk.pasteboard.stringFor(100), usersString) << "the target's next paste is the user's own";
    s.expectUserClipboard();
  }
}

TEST_F(LatePasteTest, APasteTheTargetFetchedAtOnceKeepsNothing) {
  sim::SimTextField& field = prepareTarget(*this, false);
  capture();
  Json reply = inserted(u"dictated");
  EXPECT_EQ(outcome(reply), "valueVerified");
  EXPECT_EQ(field.value, u"note: dictated");
  EXPECT_EQ(h.desk.pasteboard.stringFor(100), usersString);
}

TEST_F(LatePasteTest, ACancelWhileThePasteIsPendingLeavesTheTextForTheTarget) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "field");
    nativetest::InsertionScenario s;
    sim::SimTextField& field = prepareTarget(s, terminal);
    pastesAfter(s, field, 0.5);
    s.capture();
    std::vector<Json> lines = s.insert(u"dictated");
    append(lines, s.h.advance(0.05));
    EXPECT_EQ(s.cancel()["ok"], true);
    s.expectUserClipboard();
    append(lines, s.h.advance(0.2));
    Json reply = replyTo(lines, "i");
    EXPECT_EQ(reply["detail"]["check"], "released") << reply;
    EXPECT_EQ(reply["detail"]["latePaste"], "dictatedText") << reply;
    s.h.advance(0.5);
    EXPECT_EQ(field.value, terminal ? u"$ dictated" : u"note: dictated");
    s.expectUserClipboard();
  }
}

TEST_F(LatePasteTest, WhereReadersCannotBeToldApartTheRecordSaysALatePasteGetsTheUsersClipboard) {
  sim::SimTextField& field = prepareTarget(*this, false);
  h.desk.pasteboard.tellsReadersApart = false;
  pastesAfter(*this, field, 1.5);
  capture();
  Json reply = inserted(u"dictated");
  EXPECT_EQ(check(reply), "pasteUnconfirmed");
  EXPECT_EQ(reply["detail"]["latePaste"], "userClipboard");
  h.advance(0.1);
  EXPECT_EQ(field.value, u"note: their words");
}

TEST_F(LatePasteTest, OurNextPasteEndsWhatWasKept) {
  sim::SimTextField& field = prepareTarget(*this, false);
  field.ignoresInput = true;  // the first paste is dropped: nothing fetches it
  capture();
  EXPECT_EQ(inserted(u"dropped")["detail"]["latePaste"], "dictatedText");
  field.ignoresInput = false;
  capture();
  EXPECT_EQ(outcome(inserted(u"dictated")), "valueVerified");
  EXPECT_EQ(field.value, u"note: dictated");
  expectUserClipboard();
}

// A press that the application did not answer in time may still paste: the
// paste chord is not posted after it, so the text arrives once.
TEST_F(LatePasteTest, AnUnansweredMenuPressIsNotFollowedByTheChord) {
  for (bool terminal : {false, true}) {
    SCOPED_TRACE(terminal ? "terminal" : "field");
    nativetest::InsertionScenario s;
    sim::SimTextField& field = prepareTarget(s, terminal, false);
    sim::SimApplication& app = s.app();
    // The item pastes a little later and its press times out meanwhile.
    app.addPasteMenu().onPress([&s, &field, &app] {
      s.h.loop.schedule(0.3, [&s, &field, &app] {
        field.paste([&s, &app] { return s.h.desk.pasteboard.stringFor(app.pid()); });
      });
      return platform::kAXErrorCannotComplete;
    });
    s.capture();
    Json reply = s.inserted(u"dictated");
    EXPECT_EQ(outcome(reply), terminal ? "pasteDispatched" : "valueVerified") << reply;
    EXPECT_TRUE(s.h.desk.keyboard.posted.empty()) << "no chord after the press";
    s.h.advance(1);
    EXPECT_EQ(field.value, terminal ? u"$ dictated" : u"note: dictated");
    s.expectUserClipboard();
  }
}

}  // namespace
