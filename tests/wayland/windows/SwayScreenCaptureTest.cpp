// Pictures of a window of known colours (swatches.py under Xwayland)
// through the session's capture service on sway: the window's own area in
// its colours, and nothing of a window in front of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/screencopy/WindowPictures.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/SwayScreenCapture.h"
#include "support/Subprocess.h"
#include "wayland/support/PictureColours.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylandtest::black;
using waylandtest::blue;
using waylandtest::green;
using waylandtest::near;
using waylandtest::red;
using waylandtest::white;

class SwayScreenCaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    windows_ = waylanddesktop::sway::SwayWindows::connect(std::getenv("SWAYSOCK"));
    ASSERT_NE(windows_, nullptr);
    connection_ = waylanddesktop::WaylandConnection::connect();
    ASSERT_NE(connection_, nullptr);
    pictures_ = waylanddesktop::WindowPictures::create(*connection_);
    ASSERT_NE(pictures_, nullptr);
    capture_ = std::make_unique<waylanddesktop::SwayScreenCapture>(windows_.get(), pictures_.get());
    swatches_ = std::make_unique<testsupport::Subprocess>(
        std::vector<std::string>{"/usr/bin/python3", VELIMAR_TEST_APPS "/swatches.py", "400", "300"},
        std::vector<std::string>{"GDK_BACKEND=x11"});
    ASSERT_EQ(swatches_->readLine(std::chrono::seconds(10)), "ready");
    // The output shows the app's frame a little after it painted it, and
    // sway lays the window out as it maps it.
    ASSERT_TRUE(waylandtest::eventually([&] {
      window_ = windowOf(swatches_->pid());
      auto shown = window_ ? capture(window_->windowID, width(), height()) : std::nullopt;
      return shown && near(*shown, 100, 75, red);
    })) << "the window never showed its swatches";
  }

  int width() const { return static_cast<int>(window_->frame.size.width); }
  int height() const { return static_cast<int>(window_->frame.size.height); }

  std::optional<platform::ShareableWindow> windowOf(int pid) {
    bool done = false;
    std::optional<std::vector<platform::ShareableWindow>> content;
    capture_->getShareableContent([&](auto windows) {
      content = std::move(windows);
      done = true;
    });
    EXPECT_TRUE(loop_.runUntil([&] { return done; }, 5));
    if (!content) return std::nullopt;
    auto found = std::ranges::find(*content, std::optional<base::Pid>(pid), &platform::ShareableWindow::owningProcessID);
    return found != content->end() ? std::optional(*found) : std::nullopt;
  }

  std::optional<base::Image> capture(std::uint32_t id, int width, int height) {
    bool done = false;
    std::optional<base::Image> picture;
    capture_->captureImage(id, width, height, [&](std::optional<base::Image> image) {
      picture = std::move(image);
      done = true;
    });
    EXPECT_TRUE(loop_.runUntil([&] { return done; }, 5));
    return picture;
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_;
  std::unique_ptr<waylanddesktop::WaylandConnection> connection_;
  std::unique_ptr<waylanddesktop::WindowPictures> pictures_;
  std::unique_ptr<waylanddesktop::SwayScreenCapture> capture_;
  std::unique_ptr<testsupport::Subprocess> swatches_;
  std::optional<platform::ShareableWindow> window_;
};

TEST_F(SwayScreenCaptureTest, TheWindowsOwnAreaComesBackInItsColours) {
  // Listed by its own area, where sway's tree has it: not its border nor its title bar.
  nlohmann::json node = waylandtest::swayWindowOf(swatches_->pid());
  EXPECT_EQ(window_->frame, (base::Rect{{node["rect"].value("x", 0.0) + node["window_rect"].value("x", 0.0),
                                         node["rect"].value("y", 0.0) + node["window_rect"].value("y", 0.0)},
                                        {node["window_rect"].value("width", 0.0), node["window_rect"].value("height", 0.0)}}));
  EXPECT_EQ(window_->windowID, node.value("id", 0u));
  auto picture = capture(window_->windowID, width(), height());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width, width());
  EXPECT_EQ(picture->height, height());
  EXPECT_TRUE(near(*picture, 0, 0, red)) << "the picture starts where the window's content does";
  EXPECT_TRUE(near(*picture, 199, 149, red));
  EXPECT_TRUE(near(*picture, 300, 75, green));
  EXPECT_TRUE(near(*picture, 100, 225, blue));
  EXPECT_TRUE(near(*picture, 300, 225, white));
}

// A floating window over the red swatch, its frame's bottom right corner
// at (150, 110) of the window below: a picture of that window shows black
// there, at its own size and scaled.
TEST_F(SwayScreenCaptureTest, AWindowInFrontIsPaintedOut) {
  auto above = waylandtest::startFields(waylandtest::Shell::native);
  ASSERT_TRUE(above->ready());
  // resize set sizes the frame, title bar included: more than the app's least size.
  const int frameWidth = 600, frameHeight = 400;
  const int x = static_cast<int>(window_->frame.origin.x) + 150 - frameWidth;
  const int y = static_cast<int>(window_->frame.origin.y) + 110 - frameHeight;
  const std::string id = std::to_string(waylandtest::swayWindowOf(above->pid()).value("id", 0));
  const std::string command = "[con_id=" + id + "] floating enable, resize set " + std::to_string(frameWidth) + " " +
                              std::to_string(frameHeight) + ", move position " + std::to_string(x) + " " +
                              std::to_string(y);
  auto placed = [&] {
    nlohmann::json node = waylandtest::swayWindowOf(above->pid());
    return node["deco_rect"].value("x", 0) == x && node["deco_rect"].value("y", 0) == y &&
           node["rect"].value("width", 0) == frameWidth;
  };
  // A size the app commits for its tile after the command wins over the one
  // asked for: ask again until sway has the window where it was asked to be.
  bool there = false;
  for (int attempt = 0; attempt < 10 && !there; ++attempt) {
    waylandtest::swaymsg({command});
    there = waylandtest::eventually(placed, 0.5);
  }
  nlohmann::json node = waylandtest::swayWindowOf(above->pid());
  ASSERT_TRUE(there) << "the window in front never took its place: its title bar at " << node["deco_rect"].dump()
                     << ", its rect " << node["rect"].dump();

  auto picture = capture(window_->windowID, width(), height());
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(near(*picture, 100, 75, black)) << "under the window in front";
  EXPECT_TRUE(near(*picture, 149, 109, black)) << "its corner";
  EXPECT_TRUE(near(*picture, 175, 75, red)) << "beside it";
  EXPECT_TRUE(near(*picture, 100, 130, red)) << "below it";
  EXPECT_TRUE(near(*picture, 300, 75, green));
  EXPECT_TRUE(near(*picture, 100, 225, blue));
  auto half = capture(window_->windowID, width() / 2, height() / 2);
  ASSERT_TRUE(half.has_value());
  EXPECT_TRUE(near(*half, 50, 37, black));
  EXPECT_TRUE(near(*half, 88, 37, red));
  EXPECT_TRUE(near(*half, 50, 65, red));
  EXPECT_TRUE(near(*half, 150, 37, green));
}

TEST_F(SwayScreenCaptureTest, AWindowOffTheScreenHasNoPicture) {
  EXPECT_FALSE(capture(999999, 100, 100).has_value()) << "no such window";
  EXPECT_FALSE(capture(window_->windowID, 0, 100).has_value()) << "no size";
  nlohmann::json node = waylandtest::swayWindowOf(swatches_->pid());
  waylandtest::swaymsg({"[con_id=" + std::to_string(node.value("id", 0)) + "] move scratchpad"});
  EXPECT_TRUE(waylandtest::eventually([&] { return !windowOf(swatches_->pid()).has_value(); }))
      << "listed from the scratchpad";
  EXPECT_FALSE(capture(window_->windowID, width(), height()).has_value());
}

}  // namespace
