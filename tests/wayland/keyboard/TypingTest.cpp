// Typing through the persistent virtual keyboard into GTK fields, native
// and under Xwayland, read back through AT-SPI.

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/wayland/connection/WaylandConnection.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "platform/wayland/keyboard/VirtualKeyboard.h"
#include "platform/wayland/keyboard/XwaylandCatchUp.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::VirtualKeyboard;
using waylandtest::Shell;

class TypingTest : public testing::TestWithParam<Shell> {
 protected:
  // One keyboard for the whole program, as the session keeps one.
  static void SetUpTestSuite() {
    loop = new linuxdesktop::GlibMainLoop();
    xwayland = linuxdesktop::X11Connection::open().release();
    catchUp = new waylanddesktop::XwaylandCatchUp(xwayland, *loop);
    connection = waylanddesktop::WaylandConnection::connect().release();
    if (connection != nullptr) keyboard = VirtualKeyboard::create(*connection, [] { catchUp->wait(); }).release();
  }
  static void TearDownTestSuite() {
    delete keyboard;
    delete connection;
    delete catchUp;
    delete xwayland;
    delete loop;
  }

  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    ASSERT_NE(keyboard, nullptr) << "no virtual keyboard";
  }

  std::unique_ptr<testsupport::FieldsApp> fields(const std::string& focus = "entry") {
    auto app = waylandtest::startFields(GetParam(), focus);
    EXPECT_TRUE(app->ready());
    return app;
  }

  static bool reads(testsupport::FieldsApp& app, const std::string& expected) {
    return waylandtest::eventually([&] { return waylandtest::focusedTextOverAtspi(app.pid()) == expected; });
  }

  static linuxdesktop::GlibMainLoop* loop;
  static linuxdesktop::X11Connection* xwayland;
  static waylanddesktop::XwaylandCatchUp* catchUp;
  static waylanddesktop::WaylandConnection* connection;
  static VirtualKeyboard* keyboard;
};

linuxdesktop::GlibMainLoop* TypingTest::loop = nullptr;
linuxdesktop::X11Connection* TypingTest::xwayland = nullptr;
waylanddesktop::XwaylandCatchUp* TypingTest::catchUp = nullptr;
waylanddesktop::WaylandConnection* TypingTest::connection = nullptr;
VirtualKeyboard* TypingTest::keyboard = nullptr;

TEST_P(TypingTest, TypesEveryKindOfCharacterWithoutLosingTheFirst) {
  // Plain ASCII with Shift levels, Latin-1 outside the layout, CJK, emoji
  // beyond the BMP, and more distinct characters than the layout has spare
  // keys, so that keys are given new characters halfway.
  std::string many;
  for (char32_t c = U'\u0410'; c < U'\u0410' + 64; ++c) {
    char utf8[8];
    many += std::string(utf8, static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(c), utf8)));
  }
  for (const std::string& text : {std::string("Hello, World! ~|{}"), std::string("é日本😀 ça"), many}) {
    auto app = fields();
    ASSERT_TRUE(keyboard->typeText(text));
    EXPECT_TRUE(reads(*app, text)) << "read " << waylandtest::focusedTextOverAtspi(app->pid()).value_or("(nothing)");
  }
}

TEST_P(TypingTest, ReturnAndLineBreaksReachATextView) {
  auto app = fields("textview");
  ASSERT_TRUE(keyboard->typeText("one\ntwo"));
  ASSERT_TRUE(keyboard->pressKey(XKB_KEY_Return, 0));
  EXPECT_TRUE(reads(*app, "one\ntwo\n"));
}

TEST_P(TypingTest, ThePasteChordPastesTheClipboard) {
  auto app = fields();
  // wl-copy stays behind to serve: it must not hold the test's output open.
  ASSERT_EQ(std::system("printf 'pasted ünïcode' | wl-copy >/dev/null 2>&1"), 0);
  ASSERT_TRUE(keyboard->pressKey(XKB_KEY_v, keys::flag::leftControl));
  EXPECT_TRUE(reads(*app, "pasted ünïcode"));
  // The chord leaves no modifier held: what is typed next is plain.
  ASSERT_TRUE(keyboard->typeText("a"));
  EXPECT_TRUE(reads(*app, "pasted ünïcodea"));
}

TEST_P(TypingTest, RefusesWhatItCannotType) {
  auto app = fields();
  EXPECT_FALSE(keyboard->typeText("\xff\xfe"));
  EXPECT_FALSE(keyboard->pressKey(XKB_KEY_NoSymbol, 0));
}

INSTANTIATE_TEST_SUITE_P(Shells, TypingTest, testing::Values(Shell::native, Shell::xwayland), waylandtest::shellName);

}  // namespace
