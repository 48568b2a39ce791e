// The user's clipboard around a paste into a GTK field: whatever it held
// (several targets of text and binary data from a GTK application, an image
// from xclip, or nothing at all) is exactly back when the reply comes, byte
// for byte under every target, as other clients read it.

#include <functional>
#include <memory>

#include "Clipboard.h"
#include "Desktop.h"
#include "support/SamplePng.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;
using Contents = std::map<std::string, std::string>;

class ClipboardTest : public e2e::DesktopTest {
 protected:
  void TearDown() override { e2e::clearClipboard(); }
};

std::string everyByte() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

TEST_F(ClipboardTest, TheUsersClipboardIsExactlyBackAfterThePaste) {
  const std::string png = testsupport::samplePng();
  const Contents several{{"UTF8_STRING", "the user's text ✓"},
                         {"text/plain;charset=utf-8", "the user's text ✓"},
                         {"image/png", png},
                         {"application/x-velimar-bytes", everyByte()}};
  const struct {
    const char* owner;
    std::function<std::unique_ptr<e2e::ScriptApp>()> take;  // the owner's process, when it is ours to end
    Contents expected;
  } cases[] = {
      {"a GTK application with text and binary targets",
       [&] { return e2e::gtkOwnsClipboard({several.begin(), several.end()}); }, several},
      {"xclip with a PNG",
       [&] {
         EXPECT_TRUE(e2e::xclipOwnsClipboard("image/png", png));
         return std::unique_ptr<e2e::ScriptApp>();
       },
       {{"image/png", png}}},
      {"nobody",
       [] {
         e2e::clearClipboard();
         return std::unique_ptr<e2e::ScriptApp>();
       },
       {}},
  };
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner);
    std::unique_ptr<e2e::ScriptApp> owner = c.take();
    if (owner) {
      ASSERT_TRUE(owner->ready());
    }
    ASSERT_EQ(e2e::clipboardContents(), c.expected) << "the clipboard was not set up";
    app.set("entry", "");
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;

    Json reply =
        native.request({{"method", "insert"}, {"text", "dictated ✓"}, {"target", captured["result"]["target"]}});
    EXPECT_EQ(e2e::outcomeOf(reply), "valueVerified") << reply;
    EXPECT_EQ(app.get("entry"), "dictated ✓");
    EXPECT_EQ(e2e::clipboardContents(), c.expected);
  }
}

}  // namespace
