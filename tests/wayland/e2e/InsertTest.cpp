// "insert" into GTK fields on sway, native and under Xwayland, by each of
// the program's means: a paste through the clipboard borrowed from the user
// (every type of it given back byte for byte), the accessibility write when
// the clipboard's owner is too slow to be borrowed from (the clipboard left
// alone), and a paste the field does not take in time (the insertion fails
// and the user's clipboard is as it was).

#include <gtest/gtest.h>

#include "support/FieldsApp.h"
#include "wayland/e2e/Program.h"
#include "wayland/support/ClipboardClients.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylande2e::Json;
using waylandtest::Shell;
using waylandtest::ClipboardTypes;

// What the user had copied: text and binary types of one GTK application.
ClipboardTypes usersCopy() {
  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte.push_back(static_cast<char>(i));
  return {{"text/plain;charset=utf-8", waylandtest::bytes("the user's text ✓")},
          {"UTF8_STRING", waylandtest::bytes("the user's text ✓")},
          {"application/x-velimar-bytes", waylandtest::bytes(everyByte)}};
}

// The types of expected as wl-paste reads them now.
ClipboardTypes pastedOf(const ClipboardTypes& expected) {
  ClipboardTypes found;
  for (const auto& [type, data] : expected) found.emplace_back(type, waylandtest::pasted(type).value_or(platform::Bytes{}));
  return found;
}

class InsertTest : public testing::TestWithParam<Shell> {
 protected:
  void SetUp() override { waylandtest::requireWaylandDesktop(); }
};

TEST_P(InsertTest, APasteArrivesAndTheUsersClipboardIsExactlyBack) {
  auto owner = waylandtest::gtkCopies(usersCopy());
  ASSERT_NE(owner, nullptr);
  auto app = waylandtest::startFields(GetParam(), "entry");
  ASSERT_TRUE(app->ready());
  auto native = waylande2e::startNative();
  for (const char* text : {"hello world", "héllo wörld — 日本語 😀"}) {
    SCOPED_TRACE(text);
    app->set("entry", "");
    Json reply = waylande2e::captureAndInsert(native, text);
    ASSERT_EQ(waylande2e::outcomeOf(reply), "valueVerified") << reply;
    EXPECT_EQ(app->get("entry"), text);
    EXPECT_TRUE(reply["result"].contains("insertionPoint")) << reply;
    EXPECT_EQ(pastedOf(usersCopy()), usersCopy());
  }
}

TEST_P(InsertTest, AnOwnerTooSlowToBorrowFromLeavesTheAccessibilityWrite) {
  auto owner = waylandtest::gtkCopies({{"text/plain;charset=utf-8", waylandtest::bytes("slow")}}, 4);
  ASSERT_NE(owner, nullptr);
  const std::vector<std::string> offered = waylandtest::pastedTypes();
  auto app = waylandtest::startFields(GetParam(), "textview");
  ASSERT_TRUE(app->ready());
  auto native = waylande2e::startNative();
  Json reply = waylande2e::captureAndInsert(native, "written 😀\nsecond line");
  EXPECT_EQ(waylande2e::outcomeOf(reply), "valueVerified") << reply;
  EXPECT_EQ(app->get("textview"), "written 😀\nsecond line");
  EXPECT_EQ(waylandtest::pastedTypes(), offered) << "the clipboard was touched";
}

TEST_P(InsertTest, APasteTheFieldDoesNotTakeInTimeFailsAndTheClipboardIsAsItWas) {
  auto owner = waylandtest::gtkCopies(usersCopy());
  ASSERT_NE(owner, nullptr);
  testsupport::FieldsApp app("entry", "Velimar Fields",
                             {GetParam() == Shell::native ? "GDK_BACKEND=wayland" : "GDK_BACKEND=x11"},
                             {"--busy-on-paste", "3"});
  ASSERT_TRUE(app.ready());
  auto native = waylande2e::startNative();
  Json reply = waylande2e::captureAndInsert(native, "never shown in time");
  EXPECT_EQ(reply.value("ok", true), false) << reply;
  EXPECT_EQ(pastedOf(usersCopy()), usersCopy());
}

INSTANTIATE_TEST_SUITE_P(Shells, InsertTest, testing::Values(Shell::native, Shell::xwayland), waylandtest::shellName);

}  // namespace
