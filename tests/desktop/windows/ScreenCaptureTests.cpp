// Pictures of windows against the test desktop, taken from what the screen shows.

#include <algorithm>
#include <thread>

#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "desktop/windows/Apps.h"
#include "desktop/windows/DesktopTest.h"
#include "platform/linux/windows/X11ScreenCapture.h"

namespace windowstest {
namespace {

using linuxdesktop::X11ScreenCapture;
using base::Image;
using platform::ShareableWindow;

// The channels are ints so that a failed comparison prints numbers; a std::uint8_t would print as
// a character.
struct Colour {
  int red, green, blue;
  friend bool operator==(const Colour&, const Colour&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Colour& c) {
    return out << "rgb(" << c.red << ", " << c.green << ", " << c.blue << ")";
  }
};
constexpr Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};

// Rows follow each other without padding, four bytes a pixel: in an image 10 wide, the pixel at 3,
// 2 starts at byte (2 * 10 + 3) * 4 = 92. The bytes run blue, green, red, hence the reversed
// indexes. Nothing is checked here, so x and y must lie inside the image.
Colour at(const Image& image, int x, int y) {
  const std::uint8_t* pixel = image.bgrx.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {pixel[2], pixel[1], pixel[0]};
}

class ScreenCaptureTest : public DesktopTest {
 protected:
  // Turns the callback into a return value by serving the loop until it has run. It records the
  // thread in onLoop but leaves the check to the caller.
  std::optional<std::vector<ShareableWindow>> shareable(X11ScreenCapture& capture) {
    // The outer optional says whether the completion has run, the inner one is its answer. A
    // completion that reports failure therefore still ends the wait.
    std::optional<std::optional<std::vector<ShareableWindow>>> got;
    capture.getShareableContent([&](auto windows) {
      onLoop = std::this_thread::get_id() == loopThread;
      got = std::move(windows);
    });
    EXPECT_FALSE(got) << "the completion ran before the call returned";
    EXPECT_TRUE(waitFor([&] { return got.has_value(); }));
    // After a timeout the result is empty, just as after a reported failure; the expectation above
    // is what tells them apart.
    return got.value_or(std::nullopt);
  }

  // Works as shareable does, but checks the thread itself. It overwrites onLoop, so a test that
  // wants the thread of a listing must look before it takes a picture.
  std::optional<Image> picture(X11ScreenCapture& capture, std::uint32_t window, int width, int height) {
    std::optional<std::optional<Image>> got;
    capture.captureImage(window, width, height, [&](auto image) {
      onLoop = std::this_thread::get_id() == loopThread;
      got = std::move(image);
    });
    EXPECT_FALSE(got) << "the completion ran before the call returned";
    EXPECT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_TRUE(onLoop) << "the completion ran off the main loop";
    return got.value_or(std::nullopt);
  }

  // Asks for a new list on each call, so the frame is the one after the latest move. A failed list
  // and a list without the window both give an empty result.
  std::optional<ShareableWindow> frameOf(X11ScreenCapture& capture, ::Window window) {
    for (const ShareableWindow& shared : shareable(capture).value_or(std::vector<ShareableWindow>{}))
      if (shared.windowID == window) return shared;
    return std::nullopt;
  }

  // Set while the fixture is built, on the thread that later serves the loop in waitFor.
  std::thread::id loopThread = std::this_thread::get_id();
  bool onLoop = false;
};

TEST_F(ScreenCaptureTest, TheShareableWindowsNameTheirOwnersAndFrames) {
  CanvasApp canvas(400, 300);
  ASSERT_TRUE(canvas.ready());
  ASSERT_TRUE(canvas.move(100, 80));
  X11ScreenCapture capture(x11.get(), loop);
  auto window = frameOf(capture, canvas.window());
  ASSERT_TRUE(window);
  EXPECT_TRUE(onLoop);
  EXPECT_EQ(window->owningProcessID, canvas.pid());
  // The frame: the client area with the window manager's decoration around it.
  XWindowAttributes client = attributes(canvas.window());
  // move places the frame, not the client area, so the origin is exactly what was asked for.
  EXPECT_EQ(window->frame.origin.x, 100);
  EXPECT_EQ(window->frame.origin.y, 80);
  EXPECT_LT(window->frame.origin.y, client.y);
  // The width may equal the client's, as a decoration need not have side borders. The height must
  // exceed it, because of the title bar.
  EXPECT_GE(window->frame.size.width, 400);
  EXPECT_GT(window->frame.size.height, 300);
}

TEST_F(ScreenCaptureTest, APictureShowsTheWindowAtAnySize) {
  CanvasApp canvas(1600, 1000);
  ASSERT_TRUE(canvas.ready());
  ASSERT_TRUE(canvas.move(0, 0));
  X11ScreenCapture capture(x11.get(), loop);
  auto window = frameOf(capture, canvas.window());
  ASSERT_TRUE(window);
  XWindowAttributes client = attributes(canvas.window());
  const int frameWidth = static_cast<int>(window->frame.size.width);
  const int frameHeight = static_cast<int>(window->frame.size.height);
  // How far the client area lies inside the frame: the left border and the title bar.
  const double left = client.x - window->frame.origin.x, top = client.y - window->frame.origin.y;
  // As large as the window, smaller, larger, and not in its proportions.
  for (auto [width, height] : {std::pair{frameWidth, frameHeight}, {frameWidth * 1000 / frameHeight, 1000},
                               {frameWidth / 3, frameHeight / 3}, {frameWidth * 2, frameHeight * 2}, {900, 200}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    auto image = picture(capture, canvas.window(), width, height);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    ASSERT_EQ(image->bgrx.size(), static_cast<std::size_t>(width) * height * 4);
    // The middle of each quarter of the client area.
    auto sample = [&](double x, double y) {
      // Maps a fraction of the client area to a pixel of the scaled picture. With a frame of 1600
      // x 1030, a title bar of 30 and a picture of 533 x 343, sample(0.25, 0.75) reads x = 400 *
      // 533 / 1600 = 133 and y = 780 * 343 / 1030 = 259. Such points are far from the edges
      // between colours, so blending from the scaling does not reach them and the colours can be
      // compared exactly.
      return at(*image, static_cast<int>((left + x * 1600) * width / frameWidth),
                static_cast<int>((top + y * 1000) * height / frameHeight));
    };
    EXPECT_EQ(sample(0.25, 0.25), red);
    EXPECT_EQ(sample(0.75, 0.25), green);
    EXPECT_EQ(sample(0.25, 0.75), blue);
    EXPECT_EQ(sample(0.75, 0.75), white);
  }
}

TEST_F(ScreenCaptureTest, APartOffTheScreenIsBlack) {
  XWindowAttributes root = attributes(x11->root());
  // Off to the left and the top, and off to the right and the bottom.
  struct Case {
    int x, y;
    Colour shownQuarter;  // the quarter that stays on the screen
    double shownX, shownY, hiddenX, hiddenY;  // points of the frame, as fractions of it
  } cases[] = {{-400, -300, white, 0.75, 0.75, 0.1, 0.1},
               {root.width - 400, root.height - 300, red, 0.25, 0.25, 0.9, 0.9}};
  // At -400, -300 the first 400 columns of the frame are off the screen: 0.1 of a frame 1000 wide
  // is column 100, hidden, and 0.75 is column 750, shown. In the second case only the first 400
  // columns are on it, so 0.25 is shown and 0.9 hidden.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    CanvasApp canvas(1000, 800);
    ASSERT_TRUE(canvas.ready());
    ASSERT_TRUE(canvas.move(c.x, c.y));
    X11ScreenCapture capture(x11.get(), loop);
    auto window = frameOf(capture, canvas.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame.origin.x, c.x) << "bounds are not cut to the screen";
    const int width = static_cast<int>(window->frame.size.width), height = static_cast<int>(window->frame.size.height);
    // The picture has half the frame's size, so the fractions are applied to the halved sides:
    // 0.75 of a frame 1000 wide is column 375.
    auto image = picture(capture, canvas.window(), width / 2, height / 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(at(*image, int(c.shownX * width / 2), int(c.shownY * height / 2)), c.shownQuarter);
    EXPECT_EQ(at(*image, int(c.hiddenX * width / 2), int(c.hiddenY * height / 2)), black);
  }
}

// A window of one colour over the canvas, as a popup that the window manager
// does not manage (override-redirect: a password manager's suggestions, a
// menu) or as another application's window kept above the others.
class Cover {
 public:
  Cover(Display* display, int x, int y, int width, int height, bool managed) : display_(display) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0xff00ff;  // magenta, in no quarter of the canvas
    // With override-redirect the server maps the window without asking the window manager, so it
    // never becomes a managed window.
    attributes.override_redirect = managed ? False : True;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWOverrideRedirect, &attributes);
    if (managed) {
      // Above the others, where it was asked to be.
      Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
      Atom above = XInternAtom(display_, "_NET_WM_STATE_ABOVE", False);
      // Written before the window is mapped, because the window manager reads the initial state at
      // that moment. A later change would have to be requested with a client message.
      XChangeProperty(display_, window_, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&above),
                      1);
      XSizeHints hints{};
      // These flags mark the position as intended; without them the window manager may choose a
      // place of its own.
      hints.flags = USPosition | PPosition;
      hints.x = x;
      hints.y = y;
      XSetWMNormalHints(display_, window_, &hints);
    }
    XMapRaised(display_, window_);
    // After this the server has handled the requests, but a managed window appears only when the
    // window manager maps it. That is why the test polls shownAt.
    XSync(display_, False);
  }
  ~Cover() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  // Whether the screen shows it at x, y.
  bool shownAt(int x, int y) const {
    // Reads from the root window, so it gets what is visible there, whichever window painted it.
    // The point must be on the screen, or the request is an X error.
    XImage* pixel = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!pixel) return false;
    // The mask drops the bits above the 24 of the colour, which may hold anything.
    const bool magenta = (XGetPixel(pixel, 0, 0) & 0xffffff) == 0xff00ff;
    XDestroyImage(pixel);
    return magenta;
  }

 private:
  Display* display_;
  ::Window window_;
};

TEST_F(ScreenCaptureTest, OtherWindowsOverTheWindowAreLeftOut) {
  for (bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "a window kept above" : "an override-redirect popup");
    CanvasApp canvas(800, 600);
    ASSERT_TRUE(canvas.ready());
    ASSERT_TRUE(canvas.move(100, 100));
    X11ScreenCapture capture(x11.get(), loop);
    auto window = frameOf(capture, canvas.window());
    ASSERT_TRUE(window);
    XWindowAttributes client = attributes(canvas.window());
    // Over the right half of the green quarter and the white one below it.
    const int coverX = client.x + 600, coverY = client.y + 100;
    Cover cover(x11->display(), coverX, coverY, 300, 400, managed);
    ASSERT_TRUE(waitFor([&] { return cover.shownAt(coverX + 150, coverY + 200); })) << "the cover is on the screen";

    const int width = static_cast<int>(window->frame.size.width), height = static_cast<int>(window->frame.size.height);
    auto image = picture(capture, canvas.window(), width, height);
    ASSERT_TRUE(image);
    auto sample = [&](int x, int y) {  // root coordinates
      // The picture is as large as the frame, so taking away the frame's origin is enough and no
      // scaling is needed.
      return at(*image, x - static_cast<int>(window->frame.origin.x), y - static_cast<int>(window->frame.origin.y));
    };
    // This point is 650, 150 in the client area. Covered pixels must be black: neither the cover's
    // magenta nor the green beneath it.
    EXPECT_EQ(sample(coverX + 50, coverY + 50), black) << "green under the cover";
    EXPECT_EQ(sample(coverX + 150, coverY + 350), black) << "white under the cover";
    EXPECT_EQ(sample(client.x + 200, client.y + 150), red);
    EXPECT_EQ(sample(client.x + 500, client.y + 50), green) << "beside the cover";
    EXPECT_EQ(sample(client.x + 200, client.y + 450), blue);
    EXPECT_EQ(sample(client.x + 650, client.y + 550), white) << "below the cover";
  }
}

TEST_F(ScreenCaptureTest, AWindowThatIsNotOnTheScreenHasNoPicture) {
  X11ScreenCapture capture(x11.get(), loop);
  std::uint32_t gone;
  {
    CanvasApp canvas(300, 200);
    ASSERT_TRUE(canvas.ready());
    gone = static_cast<std::uint32_t>(canvas.window());
    // Shows that the number gives a picture while the window exists, so the failure below comes
    // from its absence.
    ASSERT_TRUE(picture(capture, gone, 300, 200));
  }
  // The destructor only asks the canvas to quit, and the window manager drops the window from its
  // list some time later.
  ASSERT_TRUE(waitFor([&] { return std::ranges::count(clients(), ::Window{gone}) == 0; }, 5));
  EXPECT_FALSE(picture(capture, gone, 300, 200));

  CanvasApp minimised(300, 200);
  ASSERT_TRUE(minimised.ready());
  ASSERT_TRUE(minimised.iconify());
  EXPECT_FALSE(picture(capture, static_cast<std::uint32_t>(minimised.window()), 300, 200));

  // The root window and a number no window has are no managed windows.
  EXPECT_FALSE(picture(capture, static_cast<std::uint32_t>(x11->root()), 300, 200));
  EXPECT_FALSE(picture(capture, 0x1fffffff, 300, 200));
}

TEST_F(ScreenCaptureTest, ASizeWithoutPixelsHasNoPicture) {
  CanvasApp canvas(300, 200);
  ASSERT_TRUE(canvas.ready());
  X11ScreenCapture capture(x11.get(), loop);
  // The last size is positive on both sides and must still be refused; at four bytes a pixel it
  // would take 300 * 100000 * 4 = 120,000,000 bytes.
  for (auto [width, height] : {std::pair{0, 200}, {300, 0}, {-1, 200}, {300, 100000}})
    EXPECT_FALSE(picture(capture, static_cast<std::uint32_t>(canvas.window()), width, height)) << width << " x " << height;
}

TEST(ScreenCaptureWithoutDisplay, FailsLaterOnTheLoop) {
  linuxdesktop::GlibMainLoop loop;
  X11ScreenCapture capture(nullptr, loop);
  // Empty means that the completion has not run; false means that it ran and reported failure.
  std::optional<bool> content, image;
  capture.getShareableContent([&](auto windows) { content = windows.has_value(); });
  capture.captureImage(1, 10, 10, [&](auto picture) { image = picture.has_value(); });
  EXPECT_FALSE(content || image) << "a completion ran before the call returned";
  // Tests that both completions have run, not what they reported, and so makes the dereferences
  // below valid.
  ASSERT_TRUE(loop.runUntil([&] { return content && image; }, 5));
  EXPECT_FALSE(*content);
  EXPECT_FALSE(*image);
}

}  // namespace
}  // namespace windowstest
