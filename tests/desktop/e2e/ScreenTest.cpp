// "screen": a JPEG of the captured field's window, its size the window's
// (with the window manager's frame) times the scale, which is at most 2 and
// keeps the picture within 1600 x 1000; its pixels what the window shows.
// Only the current capture's token gets one.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Desktop.h"
#include "Jpeg.h"

namespace {

using e2e::Json;

class ScreenTest : public e2e::DesktopTest {};

struct Swatch {
  const char* name;
  double x, y;  // centre, as a fraction of the swatches' width and height
  std::array<int, 3> rgb;
};
const Swatch swatches[] = {{"red", 0.25, 0.25, {255, 0, 0}},
                           {"green", 0.75, 0.25, {0, 255, 0}},
                           {"blue", 0.25, 0.75, {0, 0, 255}},
                           {"white", 0.75, 0.75, {255, 255, 255}}};

bool near(const std::array<int, 3>& got, const std::array<int, 3>& expected) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(got[i] - expected[i]) > 40) return false;  // JPEG at quality 80 on flat colour
  }
  return true;
}

TEST_F(ScreenTest, TheJpegFollowsTheSizeRuleAndShowsTheWindow) {
  // Swatch sizes whose framed windows are bound by the scale of 2, by the
  // width and by the height.
  const struct {
    int width, height;
  } cases[] = {{300, 200}, {1500, 600}, {600, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    e2e::ScriptApp app({"swatches.py", std::to_string(c.width), std::to_string(c.height)});
    ASSERT_TRUE(app.ready());
    std::optional<e2e::ActiveWindow> window = e2e::waitForActiveWindow(app.pid());
    ASSERT_TRUE(window);
    auto native = e2e::startNative();
    Json captured = native.request({{"method", "capture"}});
    ASSERT_EQ(captured["ok"], true) << captured;

    Json reply = native.request({{"method", "screen"}, {"target", captured["result"]["target"]}});
    ASSERT_EQ(reply["ok"], true) << reply;
    EXPECT_EQ(reply["result"]["mimeType"], "image/jpeg");
    EXPECT_EQ(reply["result"].size(), 2u);
    std::optional<std::string> jpeg = e2e::fromBase64(reply["result"]["data"].get<std::string>());
    ASSERT_TRUE(jpeg) << "not Base64";

    double w = window->framed.width, h = window->framed.height;
    double scale = std::min({1600 / w, 1000 / h, 2.0});
    e2e::JpegSize expected{std::max(1, static_cast<int>(scale * w)), std::max(1, static_cast<int>(scale * h))};
    EXPECT_EQ(e2e::jpegSize(*jpeg), expected) << "framed window " << w << "x" << h << ", scale " << scale;
    EXPECT_LE(expected.width, 1600);
    EXPECT_LE(expected.height, 1000);

    std::optional<e2e::Picture> picture = e2e::decodeJpeg(*jpeg);
    ASSERT_TRUE(picture);
    double sx = picture->width / w, sy = picture->height / h;
    for (const Swatch& swatch : swatches) {
      SCOPED_TRACE(swatch.name);
      double x = window->client.x - window->framed.x + swatch.x * c.width;
      double y = window->client.y - window->framed.y + swatch.y * c.height;
      std::array<int, 3> got = picture->at(static_cast<int>(x * sx), static_cast<int>(y * sy));
      EXPECT_TRUE(near(got, swatch.rgb)) << got[0] << "," << got[1] << "," << got[2];
    }
  }
}

TEST_F(ScreenTest, OnlyTheCurrentCaptureGetsAPicture) {
  e2e::ScriptApp app({"swatches.py", "200", "100"});
  ASSERT_TRUE(app.ready());
  auto native = e2e::startNative();
  Json none = native.request({{"method", "screen"}, {"target", "no capture yet"}});
  EXPECT_EQ(none, (Json{{"id", none["id"]}, {"ok", false}, {"error", "screenUnavailable"}}));

  Json older = native.request({{"method", "capture"}});
  Json current = native.request({{"method", "capture"}});
  ASSERT_EQ(current["ok"], true) << current;
  Json stale = native.request({{"method", "screen"}, {"target", older["result"]["target"]}});
  EXPECT_EQ(stale, (Json{{"id", stale["id"]}, {"ok", false}, {"error", "screenUnavailable"}}));
  Json picture = native.request({{"method", "screen"}, {"target", current["result"]["target"]}});
  EXPECT_EQ(picture["ok"], true) << picture.dump().substr(0, 200);
}

}  // namespace
