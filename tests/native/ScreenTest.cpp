// Screenshots of the target's window through the "screen" command: the
// checks answered at once, the two waits on the virtual clock during which
// the target may change, the size asked of the platform, and the JPEG.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <string_view>

#include "core/media/JpegEncoder.h"
#include "native/SessionHarness.h"

namespace {

using nativetest::SessionHarness;
using nativetest::Json;
using nativetest::replyTo;

// Long enough for both waits of the simulated screen (0.02 s and 0.05 s).
constexpr double bothWaits = 1;

// Each character adds 6 bits, and a byte is taken from the top as soon as 8 are waiting. For
// "TWFu", T and W make 12 bits, which give 0x4D and leave 4; F then completes 0x61 and u completes
// 0x6E.
std::vector<std::uint8_t> fromBase64(std::string_view text) {
  static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    // Padding ends the data; the fewer than 8 bits still waiting are filler and are dropped.
    if (c == '=') break;
    std::size_t digit = alphabet.find(c);
    if (digit == std::string_view::npos) {
      ADD_FAILURE() << "not Base64: " << c;
      return {};
    }
    bits = bits << 6 | static_cast<std::uint32_t>(digit);
    if ((count += 6) >= 8) {
      count -= 8;
      // Bits already given out remain above the new byte; the cast cuts them off.
      bytes.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  EXPECT_EQ(text.size() % 4, 0u) << "padded to whole groups";
  return bytes;
}

// Width and height from the JPEG's baseline frame header.
std::pair<int, int> jpegSize(const std::vector<std::uint8_t>& jpeg) {
  // The search starts after the two bytes of the start marker. The bound keeps the furthest byte
  // read, i + 8, inside the data.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // The header holds the height before the width, each with its high byte first, so the pair
      // is read back to front. A width of 1333 is stored as 0x05 0x35: 5 * 256 + 53.
      return {jpeg[i + 7] << 8 | jpeg[i + 8], jpeg[i + 5] << 8 | jpeg[i + 6]};
    }
  }
  ADD_FAILURE() << "no frame header";
  return {0, 0};
}

// A captured field in window 7 (800 x 600 points) of the front application.
struct Desk {
  // Returns just the lines written at once. An accepted screenshot gives none here; its reply
  // comes out of a later advance().
  std::vector<Json> screen(const std::string& id, const std::string& target) {
    return h.sendJson({{"id", id}, {"method", "screen"}, {"target", target}});
  }
  sim::SimWindow& window() { return *h.desk.application(100)->windows().front(); }

  // The order of these three matters: the field is created on the harness, and the token comes
  // from a capture that needs that field focused.
  SessionHarness h;
  sim::SimTextField& field = h.focusedField();
  std::string token = h.captureToken();
};

// Inheriting Desk gives each test a new captured field and lets it use the members by name. The
// table tests build a Desk per row instead.
class ScreenTest : public testing::Test, public Desk {};

TEST_F(ScreenTest, AnswersWithTheWindowAsBase64Jpeg) {
  EXPECT_TRUE(screen("s", token).empty()) << "the picture comes later";
  Json reply = replyTo(h.advance(bothWaits), "s");
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["result"].size(), 2u);
  EXPECT_EQ(reply["result"]["mimeType"], "image/jpeg");
  std::vector<std::uint8_t> jpeg = fromBase64(reply["result"]["data"].get<std::string>());
  ASSERT_GE(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
  // Twice 800 x 600 would be 1600 x 1200, which is too high. The height limit sets the scale to
  // 1000 / 600, and 800 times that is 1333.3, cut to 1333.
  EXPECT_EQ(jpegSize(jpeg), (std::pair{1333, 1000}));
  EXPECT_EQ(h.heldToken(), token) << "a screenshot leaves the target alone";
}

TEST(Screen, ChecksThatFailAreAnsweredAtOnceWithoutAskingThePlatform) {
  struct Case {
    const char* name;
    std::function<std::string(Desk&)> prepare;  // gives the token to send
  };
  const Case cases[] = {
      {"another token", [](Desk&) { return std::string("4A1B"); }},
      {"an older capture",
       [](Desk& t) {
         // The second capture makes a new token, so the one from Desk's construction no longer
         // matches.
         t.h.captureToken();
         return t.token;
       }},
      {"the capture was cancelled",
       [](Desk& t) {
         t.h.send(R"({"id":"x","method":"cancel"})");
         return t.token;
       }},
      {"no screen recording permission",
       [](Desk& t) {
         t.h.desk.permissions.screen = false;
         return t.token;
       }},
      {"the capture found no window number",
       [](Desk& t) {
         // Set before a capture of its own, because the window number is looked up while
         // capturing. That capture still succeeds, and only the screenshot fails.
         t.h.desk.windowServer.unreadable = true;
         return t.h.captureToken();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk t;
    std::string target = c.prepare(t);
    Json reply = replyTo(t.screen("s", target), "s");
    // The same reply for each cause, with no detail to tell them apart.
    EXPECT_EQ(reply, Json({{"id", "s"}, {"ok", false}, {"error", "screenUnavailable"}}));
    EXPECT_EQ(t.h.loop.pendingTimers(), 0u) << "no content was asked for";
    // Nothing follows later either, so the immediate reply is the only one.
    EXPECT_TRUE(t.h.advance(bothWaits).empty());
  }
}

// A target that is absent or null makes the command malformed, which is a different error from a
// token that does not match.
TEST_F(ScreenTest, WithoutATargetTheCommandIsInvalid) {
  EXPECT_EQ(replyTo(h.send(R"({"id":"s","method":"screen"})"), "s")["error"], "invalidCommand");
  EXPECT_EQ(replyTo(h.send(R"({"id":"s","method":"screen","target":null})"), "s")["error"], "invalidCommand");
}

// The token is compared again after each wait: after the content query
// (0.02 s) and after the picture (0.05 s more).
TEST(Screen, ATargetChangedDuringEitherWaitFailsTheScreenshot) {
  // The content query runs until 0.02 s and the picture until 0.07 s, so 0.01 falls in the first
  // wait and 0.04 in the second. A target lost in the first wait means no picture is asked for;
  // lost in the second, one is taken and thrown away.
  struct Case {
    const char* name;
    double at;
    const char* command;
    bool ok;
    int pictures;
  };
  const Case cases[] = {
      {"new capture during the content query", 0.01, R"({"id":"x","method":"capture"})", false, 0},
      {"new capture during the picture", 0.04, R"({"id":"x","method":"capture"})", false, 1},
      {"cancel during the picture", 0.04, R"({"id":"x","method":"cancel"})", false, 1},
      // A capture that fails leaves the target, so the screenshot goes on.
      {"failed capture during the content query", 0.01, R"({"id":"x","method":"capture"})", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk t;
    // Set after Desk has made its own capture, so the first one succeeds and only the capture sent
    // during the wait fails.
    if (c.ok) t.field.subrole = u"AXSecureTextField";
    EXPECT_TRUE(t.screen("s", t.token).empty());
    t.h.advance(c.at);
    // The reply to "x" is returned here and ignored, so the lines read next hold only the
    // screenshot's.
    t.h.send(c.command);
    Json reply = replyTo(t.h.advance(bothWaits), "s");
    EXPECT_EQ(reply["ok"], c.ok) << reply.dump();
    EXPECT_EQ(t.h.desk.screenCapture.captures, c.pictures);
  }
}

TEST_F(ScreenTest, ScreenshotsInFlightEachAnswerTheirOwnId) {
  EXPECT_TRUE(screen("a", token).empty());
  h.advance(0.01);
  EXPECT_TRUE(screen("b", token).empty());
  EXPECT_EQ(replyTo(screen("c", "stale"), "c")["error"], "screenUnavailable") << "answered before both";
  // Request a is due at 0.07 s and b, sent 0.01 s later, at 0.08 s, hence the order of the two
  // lines.
  std::vector<Json> lines = h.advance(bothWaits);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["id"], "a");
  EXPECT_EQ(lines[1]["id"], "b");
  EXPECT_EQ(lines[0]["ok"], true);
  EXPECT_EQ(lines[1]["ok"], true);
  EXPECT_EQ(h.desk.screenCapture.captures, 2);
}

// At most 1600 x 1000 pixels, at most twice the window's size, never empty.
TEST(Screen, ThePictureAskedForFollowsTheWindowsSize) {
  // One scale serves both sides, the smallest of 2, 1600 / width and 1000 / height. 3200 x 1000 is
  // halved by its width, 100 x 2000 by its height, and 400 x 300 is doubled without reaching a
  // limit.
  struct Case {
    base::Size window;
    int width, height;
  };
  const Case cases[] = {
      {{800, 600}, 1333, 1000}, {{400, 300}, 800, 600},   {{3200, 1000}, 1600, 500},
      {{0.5, 0.5}, 1, 1},       {{1600, 1000}, 1600, 1000}, {{100, 2000}, 50, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
    SessionHarness desk;
    desk.focusedField();
    desk.desk.application(100)->windows().front()->frame.size = c.window;
    std::pair<int, int> asked;
    // Records the size asked for and returns a picture of just that size, at four bytes per pixel,
    // so the JPEG's own header can be checked against it too.
    desk.desk.screenCapture.paint = [&asked](int width, int height) {
      asked = {width, height};
      return base::Image{width, height, base::Pixels(std::size_t(width) * std::size_t(height) * 4, 0)};
    };
    std::string target = desk.captureToken();
    desk.sendJson({{"id", "s"}, {"method", "screen"}, {"target", target}});
    Json reply = replyTo(desk.advance(bothWaits), "s");
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(asked, (std::pair{c.width, c.height}));
    EXPECT_EQ(jpegSize(fromBase64(reply["result"]["data"].get<std::string>())), (std::pair{c.width, c.height}));
  }
}

TEST(Screen, LaterFailuresAnswerScreenUnavailableOnce) {
  // Noise barely compresses: a platform that hands back a picture this much
  // larger than asked makes a JPEG over the 2000000-byte limit.
  auto noise = [](int, int) {
    // The fixed seed gives the same bytes on each call, so the picture measured below is the one
    // the last row sends.
    std::mt19937 random(7);
    base::Image image{2400, 1600, base::Pixels(std::size_t{2400} * 1600 * 4)};
    for (auto& byte : image.bgrx) byte = static_cast<std::uint8_t>(random());
    return image;
  };
  auto noiseJpeg = core::JpegEncoder::encode(noise(0, 0), 0.8);
  ASSERT_TRUE(noiseJpeg);
  // Checked first, because with a smaller JPEG the last row would not reach the limit it is meant
  // to test.
  ASSERT_GT(noiseJpeg->size(), 2000000u) << "the noise must make a JPEG over the limit";

  struct Case {
    const char* name;
    std::function<void(Desk&)> change;
  };
  const Case cases[] = {
      {"the content query fails", [](Desk& t) { t.h.desk.screenCapture.contentFails = true; }},
      {"the picture fails", [](Desk& t) { t.h.desk.screenCapture.imageFails = true; }},
      {"the window left the screen", [](Desk& t) { t.window().onScreen = false; }},
      {"the window's frame is not finite",
       [](Desk& t) { t.window().frame.size.width = std::numeric_limits<double>::infinity(); }},
      {"the JPEG is too large", [&noise](Desk& t) { t.h.desk.screenCapture.paint = noise; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk t;
    c.change(t);  // after the capture: the window number is known
    EXPECT_TRUE(t.screen("s", t.token).empty());
    std::vector<Json> lines = t.h.advance(bothWaits);
    // One line over the whole time: a failure in the first wait must not be followed by another
    // from the second.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], Json({{"id", "s"}, {"ok", false}, {"error", "screenUnavailable"}}));
  }
}

// The platform may answer after the session has ended (the process is on
// its way out): then there is no one left to reply.
TEST(Screen, NoReplyFromASessionThatIsGone) {
  for (double endsAt : {0.01, 0.04}) {  // during the content query, during the picture
    SCOPED_TRACE(endsAt);
    sim::VirtualLoop loop;
    sim::SimDesktop desk(loop);
    platform::Desktop desktop = desk.desktop();
    native::CapturedOutput output;
    // Held by pointer so that it can be destroyed while the loop and the desktop live on, which
    // the harness, holding its session by value, cannot do.
    auto session = std::make_unique<native::Session>(desktop, output);
    sim::SimApplication& app = desk.addApplication({100, {"com.example.Notes"}});
    app.focus(app.addWindow(7, {{0, 0}, {400, 300}}).addTextField());
    desk.activate(100);
    loop.runUntilIdle();
    native::CommandDecoder decoder;
    session->handle(*decoder.decode(R"({"id":"c","method":"capture"})"));
    std::vector<std::string> captured = output.take();
    ASSERT_EQ(captured.size(), 1u);
    std::string token = Json::parse(captured.front())["result"]["target"];
    session->handle(*decoder.decode(R"({"id":"s","method":"screen","target":")" + token + R"("})"));
    loop.advance(endsAt);
    output.take();
    session.reset();
    // The platform's answers come due now, after the session is gone; they must neither reach into
    // it nor write a line.
    loop.advance(bothWaits);
    EXPECT_TRUE(output.take().empty());
  }
}

}  // namespace
