// Applications with large accessible trees: the first capture in one with
// thousands of objects waits for the application to build them (it answers
// nothing meanwhile) and succeeds; the search of a large menu bar for a
// Paste item is cut short, and the paste goes by the chord.

#include <chrono>
#include <thread>

#include "Clipboard.h"
#include "Desktop.h"

namespace {

using e2e::Json;
using testsupport::FieldsApp;
using Clock = std::chrono::steady_clock;

class LargeTreeTest : public e2e::DesktopTest {
 protected:
  void TearDown() override { e2e::clearClipboard(); }
};

TEST_F(LargeTreeTest, TheFirstCaptureInAnApplicationWithThousandsOfObjectsSucceeds) {
  FieldsApp app("entry", "Velimar Fields", {}, {"--labels", "3000"});
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  Json captured = native.request({{"method", "capture"}}, std::chrono::seconds(10));
  EXPECT_EQ(captured["ok"], true) << captured;
  EXPECT_EQ(captured["result"]["pid"], app.pid()) << captured;
}

TEST_F(LargeTreeTest, AnInsertSearchesALargeMenuBarOnlyBriefly) {
  FieldsApp app("entry", "Velimar Fields", {}, {"--menus", "10x100"});
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  // The application's objects take their time the first time (see above).
  Json captured = Json::object();
  for (int attempt = 0; attempt < 5 && captured.value("ok", false) != true; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    captured = native.request({{"method", "capture"}}, std::chrono::seconds(10));
  }
  ASSERT_EQ(captured["ok"], true) << captured;
  auto start = Clock::now();
  Json reply = native.request({{"method", "insert"}, {"text", "dictated"}, {"target", captured["result"]["target"]}});
  double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(e2e::outcomeOf(reply), "valueVerified") << reply;
  EXPECT_EQ(app.get("entry"), "dictated");
  // Half a second of searching, the chord, the first check of the field.
  EXPECT_LT(took, 1.5);
}

}  // namespace
