// Pictures of a GTK window of known colours through screencopy.

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "core/capture/ScreenshotSize.h"
#include "core/media/JpegEncoder.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/screencopy/WindowPictures.h"
#include "support/Subprocess.h"
#include "wayland/support/PictureColours.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylanddesktop::LayoutArea;
using waylanddesktop::WindowPictures;
using waylandtest::near;

// SetUp leaves window_ on an area that already shows the swatches, so the tests can capture at
// once. Members are destroyed in reverse order: the app ends first, and pictures_ goes before the
// connection it was created from.
class WindowPicturesTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    connection_ = waylanddesktop::WaylandConnection::connect();
    ASSERT_NE(connection_, nullptr);
    pictures_ = WindowPictures::create(*connection_);
    ASSERT_NE(pictures_, nullptr);
    // Under Xwayland, where the app can tell that it is painted; the
    // compositor's picture is the same for either kind of window.
    swatches_ = std::make_unique<testsupport::Subprocess>(
        std::vector<std::string>{"/usr/bin/python3", VELIMAR_TEST_APPS "/swatches.py", "400", "300"},
        std::vector<std::string>{"GDK_BACKEND=x11"});
    ASSERT_EQ(swatches_->readLine(std::chrono::seconds(10)), "ready");
    // The app has painted, but the compositor shows its frame (and sway
    // its place in the layout) a little later: wait until the output shows
    // the first swatch where sway's tree puts the window.
    ASSERT_TRUE(waylandtest::eventually([&] {
      nlohmann::json node = waylandtest::swayWindowOf(swatches_->pid());
      if (node.is_null()) return false;
      // sway gives window_rect relative to the node's rect, so the two origins add up: a rect at x
      // 960 with a window_rect at x 2 puts the contents at 962. The size is that of the contents,
      // without sway's borders.
      window_ = {node["rect"]["x"].get<int>() + node["window_rect"]["x"].get<int>(),
                 node["rect"]["y"].get<int>() + node["window_rect"]["y"].get<int>(),
                 node["window_rect"]["width"].get<int>(), node["window_rect"]["height"].get<int>()};
      auto shown = capture(window_, window_.width, window_.height);
      // The width is compared before near reads a pixel, since near does no bounds check. (100,
      // 75) is the centre of the upper left quarter of a 400 by 300 window.
      return shown && shown->width == window_.width && near(*shown, 100, 75, {255, 0, 0});
    })) << "the window's area never showed the swatches";
  }

  // Turns the callback into a return value by running the loop until it came, for at most five
  // seconds. An absent picture can mean that the capture brought none or that no answer came; only
  // the second also fails the test here.
  std::optional<base::Image> capture(const LayoutArea& area, int width, int height) {
    bool done = false;
    std::optional<base::Image> picture;
    pictures_->capture(area, width, height, [&](std::optional<base::Image> image) {
      picture = std::move(image);
      done = true;
    });
    EXPECT_TRUE(loop_.runUntil([&] { return done; }, 5));
    return picture;
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::WaylandConnection> connection_;
  std::unique_ptr<WindowPictures> pictures_;
  std::unique_ptr<testsupport::Subprocess> swatches_;
  LayoutArea window_;
};

TEST_F(WindowPicturesTest, TheWindowsAreaComesBackPixelForPixel) {
  // Asked for at the window's own size, one pixel of the picture is one of the window, and the
  // points below are the centres of its four quarters.
  auto picture = capture(window_, window_.width, window_.height);
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width, window_.width);
  ASSERT_EQ(picture->height, window_.height);
  EXPECT_TRUE(near(*picture, 100, 75, {255, 0, 0}));
  EXPECT_TRUE(near(*picture, 300, 75, {0, 255, 0}));
  EXPECT_TRUE(near(*picture, 100, 225, {0, 0, 255}));
  EXPECT_TRUE(near(*picture, 300, 225, {255, 255, 255}));
}

TEST_F(WindowPicturesTest, ScaledAndEncodedAsTheX11BackendsPictures) {
  base::Rect frame{{0, 0}, {static_cast<double>(window_.width), static_cast<double>(window_.height)}};
  // The size comes from the core's own rule, so the picture is captured at the size that rule sets
  // and the JPEG must keep it.
  auto size = core::ScreenshotSize::forWindow(frame);
  ASSERT_TRUE(size.has_value());
  auto picture = capture(window_, static_cast<int>(size->width), static_cast<int>(size->height));
  ASSERT_TRUE(picture.has_value());
  auto jpeg = core::JpegEncoder::encode(*picture, 0.8);
  ASSERT_TRUE(jpeg.has_value());
  tjhandle decoder = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  // The header is read first because its width and height set the size of the buffer to decode
  // into.
  ASSERT_EQ(tjDecompressHeader3(decoder, jpeg->data(), jpeg->size(), &width, &height, &subsampling, &colourspace), 0);
  base::Image decoded{width, height, {}};
  decoded.bgrx.resize(static_cast<std::size_t>(width) * height * 4);
  // The pitch of 0 means rows without padding, width * 4 bytes each, and TJPF_BGRX puts blue
  // first: the layout near reads.
  ASSERT_EQ(tjDecompress2(decoder, jpeg->data(), jpeg->size(), decoded.bgrx.data(), width, 0, height, TJPF_BGRX, 0), 0);
  tjDestroy(decoder);
  EXPECT_EQ(width, size->width);
  EXPECT_EQ(height, size->height);
  // The swatch points are given for the full window and shrink with the picture: at 200 pixels for
  // a window of 400 the scale is 0.5, and (300, 225) becomes (150, 112).
  double scale = static_cast<double>(width) / window_.width;
  EXPECT_TRUE(near(decoded, static_cast<int>(100 * scale), static_cast<int>(75 * scale), {255, 0, 0}));
  EXPECT_TRUE(near(decoded, static_cast<int>(300 * scale), static_cast<int>(225 * scale), {255, 255, 255}));
}

TEST_F(WindowPicturesTest, AnAreaOffEveryOutputHasNoPicture) {
  EXPECT_FALSE(capture({5000, 5000, 100, 100}, 100, 100).has_value());
  // This area runs from x 1900 to 2000, so it tests a partial overlap only while the output's
  // right edge lies between the two.
  EXPECT_FALSE(capture({1900, 0, 100, 100}, 100, 100).has_value()) << "partly off the output";
}

}  // namespace
