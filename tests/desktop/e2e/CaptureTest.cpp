// "capture" against real windows: the token, the process and the
// application identifier of the focused field; the selection with
// "selectToEdit"; the refusals for a password field and for a desktop where
// no accessible text field has the focus.

#include <functional>
#include <memory>

#include "Desktop.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;

// Sent unchanged by the tests here, so differences between replies come from the desktop and from
// "configure", not from the request.
const Json capture = {{"method", "capture"}};

class CaptureTest : public e2e::DesktopTest {};

TEST_F(CaptureTest, AnswersAFreshTokenTheProcessAndTheApplicationOfTheFocusedField) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  // Read from X11 without the program under test, so its class is an independent expected value
  // for "app" below. The fatal check that follows guards the dereferences of window.
  std::optional<e2e::ActiveWindow> window = e2e::waitForActiveWindow(app.pid());
  ASSERT_TRUE(window);
  ASSERT_FALSE(window->wmClass.empty());
  auto native = e2e::startNative();

  Json first = native.request(capture);
  ASSERT_EQ(first["ok"], true) << first;
  EXPECT_TRUE(e2e::isCaptureToken(first["result"]["target"])) << first;
  EXPECT_EQ(first["result"]["pid"], app.pid());
  // A plain Gtk.Window has no _GTK_APPLICATION_ID: the WM_CLASS class names the application.
  EXPECT_EQ(first["result"]["app"], window->wmClass);
  EXPECT_EQ(first["result"].size(), 3u) << "no selectedText without selectToEdit: " << first;

  // Nothing on the desktop changes between the two requests, so a different target shows that the
  // token belongs to the capture and is not derived from the field.
  Json second = native.request(capture);
  ASSERT_EQ(second["ok"], true) << second;
  EXPECT_TRUE(e2e::isCaptureToken(second["result"]["target"]));
  EXPECT_NE(second["result"]["target"], first["result"]["target"]);
}

TEST_F(CaptureTest, TakesTheTextFieldsAndRefusesThePasswordEntry) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  // One session serves the rows in order, and "entry" comes back after "password" to show that a
  // refusal does not carry over to the next field.
  const struct {
    const char* field;
    const char* error;  // null: captured
  } cases[] = {{"entry", nullptr}, {"textview", nullptr}, {"password", "secureInput"}, {"entry", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    app.focus(c.field);
    Json reply = native.request(capture);
    if (c.error == nullptr) {
      EXPECT_EQ(reply["ok"], true) << reply;
      EXPECT_EQ(reply["result"]["pid"], app.pid());
    } else {
      // The id is taken from the reply itself, so everything but its value is compared. Equality
      // of the whole object also fails on an extra key such as "result".
      EXPECT_EQ(reply, (Json{{"id", reply["id"]}, {"ok", false}, {"error", c.error}}));
    }
  }
}

TEST_F(CaptureTest, WithSelectToEditTheSelectionComesAlongInFull) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  ASSERT_EQ(native.request({{"method", "configure"}, {"selectToEdit", true}})["ok"], true);
  const struct {
    const char* value;
    // For "a😀b𝄞c", 1 to 4 covers three characters; the same span would be 1 to 6 in UTF-16 units
    // and 1 to 10 in UTF-8 bytes, so a mix-up of units changes the result.
    int start, end;        // in characters, as GTK counts
    const char* selected;  // null: no "selectedText"
  } cases[] = {
      {"Hello world", 6, 11, "world"},
      {"a😀b𝄞c", 1, 4, "😀b𝄞"},
      {"caret only", 3, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    app.set("entry", c.value);
    app.select("entry", c.start, c.end);
    Json reply = native.request(capture);
    ASSERT_EQ(reply["ok"], true) << reply;
    if (c.selected != nullptr) {
      EXPECT_EQ(reply["result"]["selectedText"], c.selected);
    } else {
      // With a bare caret the key itself has to be missing; an empty string or a null would fail
      // here.
      EXPECT_FALSE(reply["result"].contains("selectedText")) << reply;
    }
  }
}

// Where nothing accessible has a text field focused, capture answers noInput.
TEST_F(CaptureTest, WithoutAnAccessibleFocusedFieldTheAnswerIsNoInput) {
  struct Arranged {
    // The void pointer keeps the deleter of the app it was made from, so a FieldsApp and a
    // ScriptApp both end properly through it.
    std::shared_ptr<void> window;  // up while it lives
    pid_t pid = 0;
  };
  auto up = [](auto app) { return Arranged{app, app->pid()}; };
  const struct {
    const char* situation;
    std::function<Arranged()> arrange;
  } cases[] = {
      {"no window at all", [] { return Arranged{}; }},
      {"a GTK window hidden from AT-SPI",
       [&] { return up(std::make_shared<FieldsApp>("entry", "Velimar Hidden", std::vector<std::string>{"NO_AT_BRIDGE=1"})); }},
      {"a window without a focusable widget",
       [&] { return up(std::make_shared<e2e::ScriptApp>(std::vector<std::string>{"canvas.py", "300", "200"})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    // Lives for one round of the loop, so its window is closed before the next situation is
    // arranged.
    Arranged arranged = c.arrange();
    if (arranged.window) {
      // Without this wait, "noInput" could merely mean that the window was not up yet.
      ASSERT_TRUE(e2e::waitForActiveWindow(arranged.pid)) << "the window did not become active";
    } else {
      ASSERT_TRUE(e2e::waitForNoActiveWindow()) << "another window is still up on the test desktop";
    }
    auto native = e2e::startNative();
    Json reply = native.request(capture);
    EXPECT_EQ(reply, (Json{{"id", reply["id"]}, {"ok", false}, {"error", "noInput"}}));
  }
}

}  // namespace
