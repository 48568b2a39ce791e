// "insert" into GTK fields: the reply proves the text arrived, and the app,
// reading its own field, agrees. Plain and non-ASCII text, characters beyond
// the BMP (offsets there differ between characters and UTF-16), a replaced
// selection, several lines into the text view.

#include "Desktop.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;

class InsertTest : public e2e::DesktopTest {};

TEST_F(InsertTest, TheTextArrivesAndTheReplySaysSoWithTheCaretInTheWindow) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  std::optional<e2e::ActiveWindow> window = e2e::waitForActiveWindow(app.pid());
  ASSERT_TRUE(window);
  auto native = e2e::startNative();
  const struct {
    const char* field;
    const char* before;
    int start, end;  // the selection, in characters
    const char* text;
    const char* after;
  } cases[] = {
      {"entry", "", 0, 0, "hello world", "hello world"},
      {"entry", "Grüße, ", 7, 7, "héllo wörld — 日本語", "Grüße, héllo wörld — 日本語"},
      {"entry", "", 0, 0, "😀 and 𝄞", "😀 and 𝄞"},
      {"entry", "a😀b", 2, 2, "𝄞", "a😀𝄞b"},
      {"entry", "Hello world", 6, 11, "there 😀", "Hello there 😀"},
      {"textview", "", 0, 0, "first line\nsecond line\n\nfourth 😀", "first line\nsecond line\n\nfourth 😀"},
      {"textview", "top\nbottom", 4, 4, "middle\n", "top\nmiddle\nbottom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.text);
    app.set(c.field, c.before);
    app.focus(c.field);
    app.select(c.field, c.start, c.end);
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;

    Json reply = native.request({{"method", "insert"}, {"text", c.text}, {"target", captured["result"]["target"]}});
    ASSERT_EQ(e2e::outcomeOf(reply), "valueVerified") << reply;
    EXPECT_EQ(app.get(c.field), c.after);
    const Json point = reply["result"].value("insertionPoint", Json());
    EXPECT_TRUE(point.is_object() && window->client.contains(point.value("x", -1.0), point.value("y", -1.0)))
        << "the caret is not in the window " << window->client.x << "," << window->client.y << " "
        << window->client.width << "x" << window->client.height << ": " << reply;
  }
}

}  // namespace
