// Capturing the insertion target through the simulated desktop and the
// "capture" command: which focused elements are refused and why, what a
// capture keeps for the insertion, and the selection handed to the host.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "native/SessionHarness.h"

namespace {

using platform::Attribute;

using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;
using platform::AXResult;
using platform::AXValue;

AXResult fails(platform::AXError code = platform::kAXErrorFailure) { return {code, std::nullopt}; }
AXResult gives(AXValue value) { return {platform::kAXErrorSuccess, std::move(value)}; }

// A version 4 UUID in its 36-character form with upper-case digits.
bool isCaptureToken(std::string_view token) {
  constexpr std::string_view upperHex = "0123456789ABCDEF";
  if (token.size() != 36) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? token[i] != '-' : upperHex.find(token[i]) == std::string_view::npos) return false;
  }
  return token[14] == '4' && std::string_view("89AB").find(token[19]) != std::string_view::npos;
}

class CaptureTest : public testing::Test {
 protected:
  // A bare focused element of the front application (pid 100): a role, an
  // empty value, and "AXSelectedText" settable only when asked.
  sim::SimNode& element(std::optional<std::u16string> role, bool settable) {
    auto node = app.makeNode();
    if (role) node->set(Attribute::role, *role);
    node->set(Attribute::value, u"");
    node->set(Attribute::selectedText, u"");
    if (settable) node->writer(Attribute::selectedText, [](const AXValue&) { return platform::kAXErrorSuccess; });
    app.focus(node);
    return *node;
  }
  Json capture() { return replyTo(h.send(R"({"id":"c","method":"capture"})"), "c"); }
  // "ok", or the error code of the reply.
  std::string outcome() {
    Json reply = capture();
    return reply["ok"] == true ? "ok" : reply["error"].get<std::string>();
  }
  void configure(const Json& settings) {
    Json command = settings;
    command["id"] = "cf";
    command["method"] = "configure";
    ASSERT_EQ(replyTo(h.sendJson(command), "cf")["ok"], true);
  }

  SessionHarness h;
  sim::SimApplication& app = [this]() -> sim::SimApplication& {
    auto& added = h.desk.addApplication({100, {"com.example.Notes"}});
    h.desk.activate(100);
    h.loop.runUntilIdle();
    return added;
  }();
};

TEST_F(CaptureTest, RecordsTheFocusedFieldAndAnswersWithANewTokenEachTime) {
  sim::SimTextField& field = h.focusedField();
  field.setValue(u"hello");
  field.selection = {1, 3};
  field.identifier = u"note-body";
  Json first = capture();
  ASSERT_EQ(first["ok"], true) << first.dump();
  const Json& result = first["result"];
  EXPECT_EQ(result.size(), 3u) << "no selection asked for: " << result.dump();
  EXPECT_EQ(result["pid"], 100);
  EXPECT_EQ(result["app"], "com.example.Notes");
  std::string token = result["target"];
  EXPECT_TRUE(isCaptureToken(token)) << token;

  const native::CapturedTarget* captured = h.target();
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->token, token);
  EXPECT_EQ(captured->element, field.element());
  EXPECT_EQ(captured->pid, 100);
  EXPECT_EQ(captured->range, AXValue(base::Range{1, 3}));
  EXPECT_EQ(captured->value, u"hello");
  EXPECT_EQ(captured->knownValue, u"hello");
  EXPECT_EQ(captured->windowNumber, 7u);
  EXPECT_EQ(captured->window, field.window);
  ASSERT_TRUE(captured->destination);
  EXPECT_EQ(*captured->destination, (core::InsertionDestination{100, u"AXTextField", u"note-body", field.frame}));
  ASSERT_TRUE(captured->kind);
  EXPECT_EQ(*captured->kind, (core::InsertionFieldKind{u"AXTextField", false, false, true, {}, u"note-body"}));
  EXPECT_FALSE(captured->terminal);
  EXPECT_FALSE(captured->replaced);
  EXPECT_FALSE(captured->treeChanged);
  EXPECT_TRUE(h.session.targets().canSetText());

  std::string second = capture()["result"]["target"];
  EXPECT_NE(second, token);
  EXPECT_EQ(h.heldToken(), second);
}

TEST_F(CaptureTest, RefusesWithoutPermissionOrFocusedInput) {
  h.desk.permissions.trusted = false;
  h.focusedField();
  EXPECT_EQ(outcome(), "permissionRequired");
  h.desk.permissions.trusted = true;
  app.clearFocus();
  EXPECT_EQ(outcome(), "noInput");
  h.desk.workspace.deactivateAll();
  EXPECT_EQ(outcome(), "noInput");
  EXPECT_FALSE(h.heldToken());
}

// A field of the right role is taken even when its selected text cannot be
// set; any other role, or one that cannot be read, only when it can.
TEST_F(CaptureTest, TheRoleTestLetsOnlySettableFieldsThroughWhenTheRoleIsNotATextRole) {
  struct Case {
    const char* name;
    std::function<void(sim::SimNode&)> role;
    const char* notSettable;
    const char* settable;
  };
  auto constant = [](AXValue value) { return [value](sim::SimNode& n) { n.set(Attribute::role, value); }; };
  const Case cases[] = {
      {"text field", constant(u"AXTextField"), "ok", "ok"},
      {"text area", constant(u"AXTextArea"), "ok", "ok"},
      {"button", constant(u"AXButton"), "unsupportedInput", "ok"},
      {"web area", constant(u"AXWebArea"), "unsupportedInput", "ok"},
      {"letter case differs", constant(u"AXtextfield"), "unsupportedInput", "ok"},
      {"no role attribute", [](sim::SimNode& n) { n.remove(Attribute::role); }, "unsupportedInput", "ok"},
      {"no value", [](sim::SimNode& n) { n.fail(Attribute::role, platform::kAXErrorNoValue); }, "unsupportedInput", "ok"},
      {"read fails", [](sim::SimNode& n) { n.fail(Attribute::role, platform::kAXErrorFailure); }, "unsupportedInput", "ok"},
      {"element gone", [](sim::SimNode& n) { n.fail(Attribute::role, platform::kAXErrorInvalidUIElement); },
       "unsupportedInput", "ok"},
      {"a number", constant(42), "unsupportedInput", "ok"},
      {"a list", constant(platform::AXList{u"AXTextField"}), "unsupportedInput", "ok"},
      // The first read is tried once more, and the second answer counts.
      {"first read fails once",
       [](sim::SimNode& n) {
         n.set(Attribute::role, u"AXTextField");
         n.script(Attribute::role, {fails()});
       },
       "ok", "ok"},
      {"first read fails twice",
       [](sim::SimNode& n) {
         n.set(Attribute::role, u"AXTextField");
         n.script(Attribute::role, {fails(), fails()});
       },
       "unsupportedInput", "ok"},
  };
  for (const Case& c : cases) {
    for (bool settable : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (settable ? ", settable" : ", not settable"));
      c.role(element(std::nullopt, settable));
      EXPECT_EQ(outcome(), settable ? c.settable : c.notSettable);
      EXPECT_EQ(h.session.targets().canSetText(), settable);
    }
  }
}

// Every case is a text field whose selected text can be set, so only the
// subrole decides. Each subrole read that fails is tried once more.
TEST_F(CaptureTest, SubroleReadsRefuseSecureFieldsFirstThenFailedReads) {
  const AXResult secure = gives(u"AXSecureTextField");
  const AXResult plain = gives(u"AXSearchField");
  struct Case {
    const char* name;
    std::deque<std::optional<AXResult>> reads;  // then: no subrole
    const char* expected;
  };
  const Case cases[] = {
      {"secure", {secure, secure}, "secureInput"},
      {"only the second read is secure", {plain, secure}, "secureInput"},
      {"only the retried first read is secure", {fails(), secure, plain}, "secureInput"},
      {"secure, then the second read fails twice", {secure, fails(), fails()}, "secureInput"},
      {"the first read fails twice, then secure", {fails(), fails(), secure}, "secureInput"},
      {"no subrole", {}, "ok"},
      {"plain subrole", {plain, plain}, "ok"},
      {"the second read fails, its retry answers", {plain, fails()}, "ok"},
      {"the second read fails twice", {plain, fails(), fails()}, "unsupportedInput"},
      {"the first read fails twice", {fails(), fails(), plain}, "unsupportedInput"},
      {"the second read gives a number twice", {plain, gives(7), gives(7)}, "unsupportedInput"},
      {"the element is gone for the second read", {std::nullopt, fails(platform::kAXErrorInvalidUIElement),
                                                   fails(platform::kAXErrorInvalidUIElement)},
       "unsupportedInput"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimNode& node = element(u"AXTextField", true);
    node.script(Attribute::subrole, c.reads);
    EXPECT_EQ(outcome(), c.expected);
  }
}

TEST_F(CaptureTest, AFailedCaptureKeepsThePreviousTarget) {
  sim::SimTextField& field = h.focusedField();
  std::string token = h.captureToken();
  field.subrole = u"AXSecureTextField";
  EXPECT_EQ(outcome(), "secureInput");
  ASSERT_EQ(h.heldToken(), token);
  EXPECT_EQ(h.target()->element, field.element());
}

// canSetText follows the last capture that got as far as the settable test,
// even when that capture then failed.
TEST_F(CaptureTest, CanSetTextIsStoredEvenWhenALaterStepFails) {
  sim::SimNode& unreadablePid = element(u"AXButton", true);
  unreadablePid.pidError = platform::kAXErrorFailure;
  EXPECT_EQ(outcome(), "noInput");
  EXPECT_TRUE(h.session.targets().canSetText());
  EXPECT_FALSE(h.heldToken());

  element(u"AXButton", false);
  EXPECT_EQ(outcome(), "unsupportedInput");
  EXPECT_FALSE(h.session.targets().canSetText());

  // Refused before the settable test counts: the flag stays as it was.
  element(u"AXTextField", true).set(Attribute::subrole, u"AXSecureTextField");
  EXPECT_EQ(outcome(), "secureInput");
  EXPECT_FALSE(h.session.targets().canSetText());
}

// The settable test is asked once more after an error other than "no such
// attribute"; what it settles on shows in canSetText and in the kind.
TEST_F(CaptureTest, TheSettableTestIsRetriedOnceAfterAnError) {
  constexpr platform::AXError failure = platform::kAXErrorFailure, unsupported = platform::kAXErrorAttributeUnsupported;
  struct Case {
    const char* name;
    std::deque<platform::AXError> answers;  // then: settable
    bool canSetText;
    std::optional<bool> kindSettable;  // absent: no kind
  };
  const Case cases[] = {
      {"answers at once", {}, true, true},
      {"fails once", {failure}, true, true},
      {"fails twice", {failure, failure}, false, std::nullopt},
      {"unsupported", {unsupported}, false, false},
      {"fails, then no value", {failure, platform::kAXErrorNoValue}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    element(u"AXTextField", true).scriptSettable(Attribute::selectedText, c.answers);
    ASSERT_EQ(outcome(), "ok");
    EXPECT_EQ(h.session.targets().canSetText(), c.canSetText);
    ASSERT_TRUE(h.target());
    ASSERT_EQ(h.target()->kind.has_value(), c.kindSettable.has_value());
    if (c.kindSettable) {
      EXPECT_EQ(h.target()->kind->settable, *c.kindSettable);
    }
  }
}

TEST_F(CaptureTest, TheApplicationIsUnknownWithoutABundleIdentifierOrARunningApplication) {
  h.focusedField(u"AXTextField", 300, {});
  Json reply = capture();
  EXPECT_EQ(reply["result"]["app"], "unknown");
  EXPECT_EQ(reply["result"]["pid"], 300);

  // An element whose process runs no application known to the workspace.
  auto stray = h.desk.makeNode(999);
  stray->set(Attribute::role, u"AXTextField");
  h.desk.application(300)->focus(stray);
  reply = capture();
  EXPECT_EQ(reply["result"]["app"], "unknown");
  EXPECT_EQ(reply["result"]["pid"], 999);
}

// Two reads of role, subrole and description: the terminal test passes when
// any combination of them does; the kind needs both reads to agree.
TEST_F(CaptureTest, ATerminalSeenInOneReadIsATerminalWithoutASteadyKind) {
  sim::SimTextField& field = h.focusedField(u"AXTextArea");
  field.node().script(Attribute::description, {std::nullopt, gives(u" Terminal Input\n")});
  ASSERT_EQ(outcome(), "ok");
  ASSERT_TRUE(h.target());
  EXPECT_TRUE(h.target()->terminal);
  EXPECT_FALSE(h.target()->kind);

  field.subrole = u"AXTerminalTextArea";
  ASSERT_EQ(outcome(), "ok");
  ASSERT_TRUE(h.target());
  EXPECT_TRUE(h.target()->terminal);
  ASSERT_TRUE(h.target()->kind);
  EXPECT_TRUE(h.target()->kind->terminal);
}

// "selectedText" is measured in UTF-16 code units: 8000 emoji are 16000 of them.
TEST_F(CaptureTest, SelectToEditHandsOverSelectionsUpTo16000CodeUnits) {
  std::u16string emoji;
  for (int i = 0; i < 8000; ++i) emoji += u"\U0001F600";
  struct Case {
    const char* name;
    std::function<void(sim::SimTextField&)> select;
    std::optional<std::u16string> selectedText;  // absent: no such key
  };
  auto selectAll = [](std::u16string text) {
    return [text](sim::SimTextField& f) {
      f.setValue(text);
      f.selection = {0, static_cast<std::int64_t>(text.size())};
    };
  };
  const Case cases[] = {
      {"16000 code units", selectAll(emoji), emoji},
      {"one character", selectAll(u"é"), u"é"},
      {"empty selection", [](sim::SimTextField& f) { f.setValue(u"hello"); }, std::nullopt},
      {"the read fails", [](sim::SimTextField& f) { f.node().fail(Attribute::selectedText, platform::kAXErrorFailure); },
       std::nullopt},
      {"no value", [](sim::SimTextField& f) { f.node().fail(Attribute::selectedText, platform::kAXErrorNoValue); },
       std::nullopt},
      {"not text", [](sim::SimTextField& f) { f.node().set(Attribute::selectedText, 5); }, std::nullopt},
  };
  configure({{"selectToEdit", true}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SimTextField& field = h.focusedField();
    c.select(field);
    Json reply = capture();
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    if (c.selectedText) {
      EXPECT_EQ(reply["result"]["selectedText"], base::toUtf8(*c.selectedText));
    } else {
      EXPECT_FALSE(reply["result"].contains("selectedText")) << reply.dump();
    }
  }
}

TEST_F(CaptureTest, ASelectionOverTheLimitClearsTheTarget) {
  configure({{"selectToEdit", true}});
  sim::SimTextField& field = h.focusedField();
  std::string token = h.captureToken();
  std::u16string tooLong(15999, u'a');
  field.setValue(tooLong + u"\U0001F600");  // 16000 characters, 16001 code units
  field.selection = {0, 16001};
  EXPECT_EQ(outcome(), "unsupportedInput");
  EXPECT_FALSE(h.target());

  Json insert = replyTo(h.sendJson({{"id", "i"}, {"method", "insert"}, {"text", "x"}, {"target", token}}), "i");
  EXPECT_EQ(insert["ok"], false);
  EXPECT_EQ(insert["error"], "targetChanged");
  EXPECT_EQ(insert["detail"]["check"], "focus");
  EXPECT_EQ(field.value, tooLong + u"\U0001F600") << "nothing was written";

  // Without selectToEdit the selection is not looked at.
  configure({{"selectToEdit", false}});
  Json plain = capture();
  EXPECT_EQ(plain["ok"], true);
  EXPECT_FALSE(plain["result"].contains("selectedText"));
}

}  // namespace
