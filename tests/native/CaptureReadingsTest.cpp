// What a capture keeps when the platform answers oddly: a failed read or a
// value of the wrong type leaves the field concerned absent (or refuses the
// capture where the classification needs it) and never brings it down; and
// the field's value as seen and as trusted, placeholder editors included.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "native/SessionHarness.h"

namespace {

using platform::Attribute;

using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;
using platform::AXList;
using platform::AXResult;
using platform::AXValue;

// Runs captures against a simulated desktop and checks the CapturedTarget they leave behind. A
// test builds a Desk, alters what the field, its window or its children answer, sends the capture
// request and then looks at h.target(); alterations have to come before the request. Two readings
// of the field's text are compared throughout: value, the text as seen, and knownValue, which is
// withheld when something it rests on cannot be read. The kind depends on knownValue and on
// further reads, so it is lost more easily than the destination or the window.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// An answer with an error and no value, for use as one step of a script; node().fail() is used
// instead where the attribute is to keep failing.
AXResult fails(platform::AXError code = platform::kAXErrorFailure) { return {code, std::nullopt}; }

// A front application (pid 100) whose window 7 holds the focused field.
struct Desk {
  // Returns the reply with the request's id. The tests take only "ok" from it and read the
  // captured fields from h.target().
  Json capture() { return replyTo(h.send(R"({"id":"c","method":"capture"})"), "c"); }
  // A child element of the field with these classes (absent: it has none).
  platform::Element child(std::optional<std::vector<std::u16string>> classes) {
    auto node = h.desk.makeNode(100);
    // Without classes the attribute is left unset, which differs from a failed read: a ProseMirror
    // child lacking classes still allows a trusted value, a child whose class read fails does not.
    if (classes) {
      AXList list;
      for (const auto& c : *classes) list.emplace_back(c);
      node->set(Attribute::classList, std::move(list));
    }
    return node->element();
  }

  // Has to stay the first member: members are initialized in declaration order, and field and
  // window are references obtained from h.
  SessionHarness h;
  sim::SimTextField& field = h.focusedField();
  sim::SimWindow& window = *h.desk.application(100)->windows().front();
};

// Each case changes one answer of the world; the capture succeeds and only
// the fields that depend on that answer are absent.
TEST(CaptureReadings, OddAnswersLeaveOnlyTheirOwnFieldsAbsent) {
  // change runs on a new Desk before the capture, check on the target after it.
  struct Case {
    const char* name;
    std::function<void(Desk&)> change;
    std::function<void(const native::CapturedTarget&)> check;
  };
  const Case cases[] = {
      {"AXRole is a number: accepted as settable, but no destination and no kind",
       [](Desk& t) { t.field.node().set(Attribute::role, 3); },
       [](const native::CapturedTarget& captured) {
         // Without a role of the right type there is nothing to build a destination or a kind on.
         // The window number does not depend on the role, so it stays.
         EXPECT_FALSE(captured.destination);
         EXPECT_FALSE(captured.kind);
         EXPECT_FALSE(captured.terminal);
         EXPECT_EQ(captured.windowNumber, 7u);
       }},
      {"AXWindow is text",
       [](Desk& t) { t.field.node().set(Attribute::window, u"window"); },
       [](const native::CapturedTarget& captured) {
         // The window and its number go together when the window element is missing, while the
         // kind does not need either.
         EXPECT_FALSE(captured.windowNumber);
         EXPECT_FALSE(captured.window);
         EXPECT_TRUE(captured.kind);
       }},
      {"the window's AXPosition is an element",
       [](Desk& t) { t.window.node().set(Attribute::position, t.window.element()); },
       [](const native::CapturedTarget& captured) {
         // The window element is known, but its number also needs a usable position and size. The
         // cases that follow spoil one of these at a time.
         EXPECT_FALSE(captured.windowNumber);
         EXPECT_TRUE(captured.window);
       }},
      {"the window's AXSize is a point",
       [](Desk& t) { t.window.node().set(Attribute::size, base::Point{800, 600}); },
       [](const native::CapturedTarget& captured) { EXPECT_FALSE(captured.windowNumber); }},
      {"the window's AXSize cannot be read",
       [](Desk& t) { t.window.node().fail(Attribute::size, platform::kAXErrorNoValue); },
       [](const native::CapturedTarget& captured) { EXPECT_FALSE(captured.windowNumber); }},
      {"the window's size is not a number",
       [](Desk& t) { t.window.frame.size.width = nan; },
       [](const native::CapturedTarget& captured) {
         EXPECT_FALSE(captured.windowNumber);
         EXPECT_TRUE(captured.window);
       }},
      {"the window's origin is infinite",
       [](Desk& t) { t.window.frame.origin.x = infinity; },
       [](const native::CapturedTarget& captured) { EXPECT_FALSE(captured.windowNumber); }},
      {"the field's AXPosition is an element: a destination without a frame",
       [](Desk& t) { t.field.node().set(Attribute::position, t.field.element()); },
       [](const native::CapturedTarget& captured) {
         // An ASSERT here returns from the lambda alone, so the remaining cases still run. It
         // guards the dereference below.
         ASSERT_TRUE(captured.destination);
         EXPECT_FALSE(captured.destination->frame);
         EXPECT_EQ(captured.destination->role, u"AXTextField");
       }},
      {"the field's AXSize is a rectangle",
       [](Desk& t) { t.field.node().set(Attribute::size, base::Rect{{0, 0}, {1, 1}}); },
       [](const native::CapturedTarget& captured) {
         // A rectangle contains a size but is not accepted as one; the value's type has to match.
         ASSERT_TRUE(captured.destination);
         EXPECT_FALSE(captured.destination->frame);
       }},
      {"the field's AXPosition fails: AXSize is not needed",
       [](Desk& t) { t.field.node().fail(Attribute::position, platform::kAXErrorFailure); },
       [](const native::CapturedTarget& captured) {
         ASSERT_TRUE(captured.destination);
         EXPECT_FALSE(captured.destination->frame);
       }},
      {"the field's frame is not finite: kept as read",
       [](Desk& t) { t.field.frame = {{nan, 0}, {infinity, 24}}; },
       [](const native::CapturedTarget& captured) {
         // Unlike the window's frame, where a non-finite number costs the window number, the
         // field's frame is passed on without such a check, so the infinite width arrives here.
         ASSERT_TRUE(captured.destination);
         ASSERT_TRUE(captured.destination->frame);
         EXPECT_TRUE(std::isinf(captured.destination->frame->size.width));
       }},
      {"AXIdentifier is a number: no identifier, and no kind",
       [](Desk& t) { t.field.node().set(Attribute::identifier, 12); },
       [](const native::CapturedTarget& captured) {
         // The destination simply goes without an identifier, whereas the kind is refused rather
         // than decided on a value of the wrong type.
         ASSERT_TRUE(captured.destination);
         EXPECT_FALSE(captured.destination->identifier);
         EXPECT_FALSE(captured.kind);
       }},
      {"AXDescription is a list",
       [](Desk& t) { t.field.node().set(Attribute::description, AXList{u"terminal input"}); },
       [](const native::CapturedTarget& captured) {
         // The text inside the list is not dug out: a description of the wrong type supports
         // neither a kind nor a terminal.
         EXPECT_FALSE(captured.kind);
         EXPECT_FALSE(captured.terminal);
       }},
      {"AXDOMClassList holds a number: no trusted value",
       [](Desk& t) { t.field.node().set(Attribute::classList, AXList{u"ql-editor", 1}); },
       [](const native::CapturedTarget& captured) {
         // One wrong entry spoils the whole list for the trusted value, even beside a valid class
         // name. The seen value still falls back to the field's text.
         EXPECT_EQ(captured.value, u"text");
         EXPECT_FALSE(captured.knownValue);
         EXPECT_FALSE(captured.kind);
       }},
      {"AXChildren holds text",
       [](Desk& t) { t.field.node().set(Attribute::children, AXList{t.child({}), u"child"}); },
       [](const native::CapturedTarget& captured) {
         EXPECT_EQ(captured.value, u"text");
         EXPECT_FALSE(captured.knownValue);
       }},
      // Only the first reads of role and description are tried again.
      {"the second role read fails once",
       [](Desk& t) { t.field.node().script(Attribute::role, {std::nullopt, fails()}); },
       [](const native::CapturedTarget& captured) {
         // Script entries answer successive reads, and nullopt leaves a read to the node's usual
         // answer, so {nullopt, fails()} hits the second read. That one checks the first for the
         // kind; the destination stands.
         EXPECT_FALSE(captured.kind);
         EXPECT_TRUE(captured.destination);
       }},
      {"the second description read fails once",
       [](Desk& t) { t.field.node().script(Attribute::description, {std::nullopt, fails()}); },
       [](const native::CapturedTarget& captured) { EXPECT_FALSE(captured.kind); }},
      {"the first description read fails once",
       [](Desk& t) { t.field.node().script(Attribute::description, {fails()}); },
       [](const native::CapturedTarget& captured) { EXPECT_TRUE(captured.kind); }},
      {"AXValue is a number",
       [](Desk& t) { t.field.node().set(Attribute::value, 5); },
       [](const native::CapturedTarget& captured) {
         // A value of the wrong type is absent, not converted to "5". The destination does not
         // rest on the value and survives.
         EXPECT_FALSE(captured.value);
         EXPECT_FALSE(captured.knownValue);
         EXPECT_FALSE(captured.kind);
         EXPECT_TRUE(captured.destination);
       }},
      {"AXValue has no value",
       [](Desk& t) { t.field.node().fail(Attribute::value, platform::kAXErrorNoValue); },
       [](const native::CapturedTarget& captured) {
         // Absent is not the same as empty: a field with no value must not come out as u"".
         EXPECT_FALSE(captured.value);
         EXPECT_FALSE(captured.knownValue);
       }},
      {"AXSelectedTextRange is text: kept unchanged",
       [](Desk& t) { t.field.node().set(Attribute::selectedTextRange, u"0,4"); },
       [](const native::CapturedTarget& captured) { EXPECT_EQ(captured.range, AXValue(u"0,4")); }},
      {"AXSelectedTextRange fails",
       [](Desk& t) { t.field.node().fail(Attribute::selectedTextRange, platform::kAXErrorFailure); },
       [](const native::CapturedTarget& captured) { EXPECT_FALSE(captured.range); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Desk for every case keeps one case's altered answers out of the next.
    Desk fresh;
    // Set before the change, so that a case replacing AXValue has the last word.
    fresh.field.setValue(u"text");
    c.change(fresh);
    Json reply = fresh.capture();
    // In the test body an ASSERT ends the whole test, so a refused capture also skips the cases
    // after it.
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    ASSERT_TRUE(fresh.h.target());
    c.check(*fresh.h.target());
  }
}

// When the trusted value cannot be had, the class list and identifier reads
// that only the kind needs are not made.
TEST(CaptureReadings, WithoutATrustedValueTheKindIsAbsentAndItsReadsAreNotMade) {
  struct Reads {
    int classes = 0;
    int identifiers = 0;
  };
  // Runs one capture on its own Desk and returns how often the field's class list and identifier
  // were read.
  auto captureCounting = [](bool strictValueFails) {
    Desk t;
    Reads reads;
    t.field.node().reader(Attribute::classList, [&reads] {
      ++reads.classes;
      return AXResult{platform::kAXErrorSuccess, AXList{u"editor"}};
    });
    t.field.node().reader(Attribute::identifier, [&reads] {
      ++reads.identifiers;
      return AXResult{platform::kAXErrorSuccess, u"body"};
    });
    // The lenient value reads "AXValue" first, the strict one second.
    if (strictValueFails) t.field.node().script(Attribute::value, {std::nullopt, fails()});
    EXPECT_EQ(t.capture()["ok"], true);
    const native::CapturedTarget* target = t.h.target();
    // ASSERT macros cannot be used in a lambda that returns a value, hence the null check on
    // target in each expectation.
    EXPECT_TRUE(target && target->value.has_value());
    // The failed strict read is not repeated: the script is used up after it, so another try would
    // have succeeded and given a knownValue.
    EXPECT_EQ(target && target->knownValue.has_value(), !strictValueFails);
    EXPECT_EQ(target && target->kind.has_value(), !strictValueFails);
    return reads;
  };
  Reads trusted = captureCounting(false);
  Reads untrusted = captureCounting(true);
  // Compared with the full capture rather than with a fixed number: the one read missing is the
  // kind's. With two reads of each attribute in a full capture, the other makes one.
  EXPECT_EQ(untrusted.classes, trusted.classes - 1);
  EXPECT_EQ(untrusted.identifiers, trusted.identifiers - 1);
}

// The value as seen and as trusted for editors that show only a placeholder,
// over the shapes of class lists and children that can matter.
TEST(CaptureReadings, PlaceholderEditorsReadAsEmpty) {
  using Classes = std::optional<std::vector<std::u16string>>;
  struct Case {
    const char* name;
    Classes classes;
    // One entry per child, in order; nullopt is a child without a class list.
    std::vector<Classes> children;
    // u"" means the text was judged a placeholder and reads as empty; nullopt would mean no value
    // at all.
    std::optional<std::u16string> seen;
    std::optional<std::u16string> trusted;
  };
  const Classes proseMirror = std::vector<std::u16string>{u"ProseMirror"};
  const Classes emptyParagraph = std::vector<std::u16string>{u"is-empty"};
  const Classes paragraph = std::vector<std::u16string>{u"paragraph"};
  // For the seen value to be empty, ProseMirror must be a whole entry of the field's classes and
  // its single child must carry a class marking it empty, such as is-empty. The cases that keep
  // "Type here" in both columns miss at least one of these conditions. Quill's ql-blank sits on
  // the field itself and changes the trusted value alone.
  const Case cases[] = {
      {"plain field", std::nullopt, {}, u"Type here", u"Type here"},
      {"ProseMirror with one empty paragraph", proseMirror, {emptyParagraph}, u"", u""},
      {"ProseMirror among other classes",
       std::vector<std::u16string>{u"editor", u"ProseMirror"},
       {std::vector<std::u16string>{u"placeholder", u"p"}},
       u"",
       u""},
      {"ProseMirror whose paragraph names the editor empty", proseMirror,
       {std::vector<std::u16string>{u"is-editor-empty"}}, u"", u""},
      {"ProseMirror with a written paragraph", proseMirror, {paragraph}, u"Type here", u"Type here"},
      {"ProseMirror with two paragraphs", proseMirror, {emptyParagraph, emptyParagraph}, u"Type here",
       u"Type here"},
      {"ProseMirror without paragraphs", proseMirror, {}, u"Type here", u"Type here"},
      {"ProseMirror whose paragraph has no classes", proseMirror, {std::nullopt}, u"Type here", u"Type here"},
      {"a class that only begins with ProseMirror", std::vector<std::u16string>{u"ProseMirror-focused"},
       {emptyParagraph}, u"Type here", u"Type here"},
      {"empty paragraph without ProseMirror", paragraph, {emptyParagraph}, u"Type here", u"Type here"},
      {"Quill's blank editor: only the trusted value knows",
       std::vector<std::u16string>{u"ql-editor", u"ql-blank"},
       {paragraph},
       u"Type here",
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk t;
    // Every case reports the same text, so classes and children are all that can tell a
    // placeholder from typed text.
    t.field.setValue(u"Type here");
    t.field.classes = c.classes;
    AXList children;
    for (const Classes& classes : c.children) children.emplace_back(t.child(classes));
    // Set even when the list is empty, so that a case without children answers with an empty list.
    t.field.node().set(Attribute::children, std::move(children));
    ASSERT_EQ(t.capture()["ok"], true);
    ASSERT_TRUE(t.h.target());
    EXPECT_EQ(t.h.target()->value, c.seen);
    EXPECT_EQ(t.h.target()->knownValue, c.trusted);
  }
}

// A child whose classes cannot be read: the seen value does not care, the
// trusted one is absent.
TEST(CaptureReadings, AChildWhoseClassesFailSpoilsOnlyTheTrustedValue) {
  // The plain field is included because its trusted value also needs the child's classes, although
  // it is no ProseMirror editor.
  for (bool proseMirror : {false, true}) {
    SCOPED_TRACE(proseMirror ? "ProseMirror" : "plain");
    Desk t;
    t.field.setValue(u"Type here");
    if (proseMirror) t.field.classes = std::vector<std::u16string>{u"ProseMirror"};
    // Built by hand, since Desk::child can set a class list or leave it out but not make its read
    // fail.
    auto paragraph = t.h.desk.makeNode(100);
    paragraph->fail(Attribute::classList, platform::kAXErrorFailure);
    t.field.node().set(Attribute::children, AXList{paragraph->element()});
    ASSERT_EQ(t.capture()["ok"], true);
    ASSERT_TRUE(t.h.target());
    // For the seen value an unreadable child does not count as marked empty, so the text is kept.
    // The trusted value does not choose between text and placeholder and is absent, and the kind
    // with it.
    EXPECT_EQ(t.h.target()->value, u"Type here");
    EXPECT_FALSE(t.h.target()->knownValue);
    EXPECT_FALSE(t.h.target()->kind);
  }
}

}  // namespace
