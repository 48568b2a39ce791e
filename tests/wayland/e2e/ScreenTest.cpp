// "screen" on sway: a JPEG of the captured field's window, its own area as
// sway has it (sway draws the border and title bar, outside the window),
// scaled by the size rule, showing what the window shows. Native and
// Xwayland windows alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "desktop/e2e/Jpeg.h"
#include "support/Subprocess.h"
#include "wayland/e2e/Program.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylande2e::Json;
using waylandtest::Shell;

bool near(const std::array<int, 3>& got, const std::array<int, 3>& expected) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::abs(got[i] - expected[i]) > 40) return false;  // JPEG at quality 80 on flat colour
  }
  return true;
}

class ScreenTest : public testing::TestWithParam<Shell> {
 protected:
  void SetUp() override { waylandtest::requireWaylandDesktop(); }
};

TEST_P(ScreenTest, TheJpegIsOfTheWindowsOwnAreaByTheSizeRule) {
  const int swatchesWidth = 400, swatchesHeight = 300;
  testsupport::Subprocess app({"/usr/bin/python3", VELIMAR_TEST_APPS "/swatches.py", std::to_string(swatchesWidth),
                               std::to_string(swatchesHeight)},
                              {GetParam() == Shell::native ? "GDK_BACKEND=wayland" : "GDK_BACKEND=x11"});
  ASSERT_EQ(app.readLine(std::chrono::seconds(15)), "ready");
  ASSERT_TRUE(waylande2e::focused(app.pid()));
  nlohmann::json node = waylandtest::swayWindowOf(app.pid());
  const double width = node["window_rect"].value("width", 0.0), height = node["window_rect"].value("height", 0.0);

  auto native = waylande2e::startNative();
  Json captured = native.request({{"method", "capture"}});
  ASSERT_EQ(captured["ok"], true) << captured;
  const double scale = std::min({1600 / width, 1000 / height, 2.0});
  // The swatches start at the window's content: red top left, white bottom right.
  auto at = [&](const e2e::Picture& picture, double x, double y) {
    return picture.at(static_cast<int>(x * swatchesWidth * scale), static_cast<int>(y * swatchesHeight * scale));
  };
  std::optional<std::string> jpeg;
  std::optional<e2e::Picture> picture;
  Json reply;
  // The output shows a native window's first frame a moment after it drew it.
  bool shown = waylandtest::eventually([&] {
    reply = native.request({{"method", "screen"}, {"target", captured["result"]["target"]}});
    if (!reply.value("ok", false) || reply["result"]["mimeType"] != "image/jpeg") return false;
    jpeg = e2e::fromBase64(reply["result"]["data"].get<std::string>());
    picture = jpeg ? e2e::decodeJpeg(*jpeg) : std::nullopt;
    return picture && near(at(*picture, 0.25, 0.25), {255, 0, 0});
  });
  ASSERT_TRUE(picture) << "no picture: " << reply.dump().substr(0, 300);
  ASSERT_TRUE(shown) << "the red swatch is not where the window's content starts";
  e2e::JpegSize expected{static_cast<int>(scale * width), static_cast<int>(scale * height)};
  EXPECT_EQ(e2e::jpegSize(*jpeg), expected) << "window " << width << "x" << height << ", scale " << scale;
  std::array<int, 3> white = at(*picture, 0.75, 0.75);
  EXPECT_TRUE(near(white, {255, 255, 255})) << white[0] << "," << white[1] << "," << white[2];
  app.writeLine("quit");
}

INSTANTIATE_TEST_SUITE_P(Shells, ScreenTest, testing::Values(Shell::native, Shell::xwayland), waylandtest::shellName);

}  // namespace
