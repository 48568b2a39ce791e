// The user's clipboard around a paste into a GTK field: whatever it held
// (several targets of text and binary data from a GTK application, an image
// from xclip, or nothing at all) is exactly back when the reply comes, byte
// for byte under every target, as other clients read it.


#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "Clipboard.h"
#include "Desktop.h"
#include "support/SamplePng.h"

// After GoogleTest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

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

// The process that owns CLIPBOARD, as the X server knows it.
std::optional<pid_t> clipboardOwner() {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return std::nullopt;
  std::optional<pid_t> pid;
  XResClientIdSpec spec{XGetSelectionOwner(x, XInternAtom(x, "CLIPBOARD", False)), XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  if (spec.client != None && XResQueryClientIds(x, 1, &spec, &count, &ids) == Success) {
    for (long i = 0; i < count; ++i) {
      if (XResGetClientPid(&ids[i]) > 0) pid = XResGetClientPid(&ids[i]);
    }
    XResClientIdsDestroy(count, ids);
  }
  XCloseDisplay(x);
  return pid;
}

std::string commandOf(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// Alive and not a zombie.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string id, command, state;
  return static_cast<bool>(stat >> id >> command >> state) && state != "Z";
}

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return done();
}

// With no clipboard manager, the content we put back lives in our process:
// when the program ends, a keeper serves it until somebody copies again.
TEST_F(ClipboardTest, TheUsersClipboardOutlivesTheProgram) {
  const Contents several{{"UTF8_STRING", "the user's text ✓"},
                         {"text/plain;charset=utf-8", "the user's text ✓"},
                         {"image/png", testsupport::samplePng()},
                         {"application/x-velimar-bytes", everyByte()}};
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  {
    auto owner = e2e::gtkOwnsClipboard({several.begin(), several.end()});
    ASSERT_TRUE(owner->ready());
    auto native = e2e::startNative();
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;
    Json reply =
        native.request({{"method", "insert"}, {"text", "dictated"}, {"target", captured["result"]["target"]}});
    EXPECT_EQ(e2e::outcomeOf(reply), "valueVerified") << reply;
    owner.reset();  // the application the user copied in is gone too
    EXPECT_EQ(native.end(), 0);
  }
  std::optional<pid_t> keeper = clipboardOwner();
  ASSERT_TRUE(keeper) << "nobody owns the clipboard";
  EXPECT_EQ(commandOf(*keeper), "velimar-clipboa");
  EXPECT_EQ(e2e::clipboardContents(), several);
  // Somebody copies: the keeper is done.
  ASSERT_TRUE(e2e::xclipOwnsClipboard("UTF8_STRING", "copied later"));
  EXPECT_TRUE(waitFor([&] { return !running(*keeper); })) << "the keeper is still running";
}

}  // namespace
