#include "platform/linux/windows/ScreenReader.h"

#include <algorithm>
#include <cmath>

#include "platform/linux/windows/ClientWindows.h"

namespace linuxdesktop {

namespace {

// Larger pictures than this are a caller's mistake, not a window.
constexpr int largestSide = 16384;
// More threads than this buy little for scaling: the memory is as busy as the cores by then.
constexpr int mostThreads = 8;

ScreenArea areaOf(const base::Rect& frame) {
  return {static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y), static_cast<int>(frame.size.width),
          static_cast<int>(frame.size.height)};
}

// Where the part of the window on the screen lands in a picture of the whole
// window scaled to width x height.
ScreenArea scaledPart(const ScreenArea& window, const ScreenArea& part, int width, int height) {
  auto at = [](int offset, int whole, int scaled) {
    return static_cast<int>(std::lround(static_cast<double>(offset) * scaled / whole));
  };
  // At least one pixel, inside the picture.
  int left = std::min(at(part.x - window.x, window.width, width), width - 1);
  int top = std::min(at(part.y - window.y, window.height, height), height - 1);
  int right = std::clamp(at(part.x + part.width - window.x, window.width, width), left + 1, width);
  int bottom = std::clamp(at(part.y + part.height - window.y, window.height, height), top + 1, height);
  return {left, top, right - left, bottom - top};
}

}  // namespace

std::unique_ptr<ScreenReader> ScreenReader::open(const std::string& displayName) {
  auto display = TrappedDisplay::open(displayName.c_str());
  if (!display) return nullptr;
  // A picture that might show what covers the window is never taken.
  auto covering = CoveringWindows::open(displayName);
  if (!covering) return nullptr;
  return std::unique_ptr<ScreenReader>(new ScreenReader(std::move(display), std::move(covering)));
}

ScreenReader::ScreenReader(std::unique_ptr<TrappedDisplay> display, std::unique_ptr<CoveringWindows> covering)
    : display_(std::move(display)),
      covering_(std::move(covering)),
      ewmh_(display_->display()),
      picture_(*display_),
      bands_(mostThreads) {}

std::optional<std::vector<platform::ShareableWindow>> ScreenReader::shareableWindows() {
  if (!alive()) return std::nullopt;
  std::optional<std::vector<ClientWindow>> windows;
  display_->trapReplies(
      [&] { windows = ClientWindows(ewmh_).onScreenFrontToBack(); });
  if (!windows || !alive()) return std::nullopt;
  std::vector<platform::ShareableWindow> out;
  out.reserve(windows->size());
  for (const ClientWindow& window : *windows)
    out.push_back({static_cast<std::uint32_t>(window.id), window.pid, window.place.frame});
  return out;
}

std::optional<base::Image> ScreenReader::capture(std::uint32_t windowID, int width, int height) {
  if (width < 1 || height < 1 || width > largestSide || height > largestSide || !alive()) return std::nullopt;
  std::optional<WindowPlace> window;
  ScreenArea screen;
  display_->trapReplies([&] {
    // Only a managed window: a number reused by some other window is not it.
    auto clients = ewmh_.clientList();
    if (!clients || std::ranges::find(*clients, ::Window{windowID}) == clients->end()) return;
    window = ClientWindows(ewmh_).place(windowID);
    ::Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    XGetGeometry(display_->display(), display_->root(), &root, &x, &y, &w, &h, &border, &depth);
    screen = {0, 0, static_cast<int>(w), static_cast<int>(h)};
  });
  if (!window || !window->onScreen) return std::nullopt;
  // The server reads only what is on the screen.
  ScreenArea whole = areaOf(window->frame);
  ScreenArea shown = intersection(whole, screen);
  if (whole.width <= 0 || whole.height <= 0 || shown.width <= 0 || shown.height <= 0) return std::nullopt;
  // Asked before and after the read, so that a window that came or moved
  // meanwhile is left out too.
  auto coveredBefore = covering_->over(windowID, shown);
  if (!coveredBefore) return std::nullopt;
  auto pixels = picture_.read(shown);
  if (!pixels) return std::nullopt;
  auto coveredAfter = covering_->over(windowID, shown);
  if (!coveredAfter) return std::nullopt;
  // Painted as the part off the screen is: the picture shows the window and nothing else.
  for (const auto* covered : {&*coveredBefore, &*coveredAfter}) {
    for (const ScreenArea& area : *covered) picture_.blacken(area);
  }
  base::Image image{width, height, {}};
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  ScreenArea into = scaledPart(whole, shown, width, height);
  // The picture's pixels start out unset: where the window lies off the
  // screen, they are black.
  if (into.width < width || into.height < height) {
    image.bgrx.assign(bytes, 0);
  } else {
    image.bgrx.resize(bytes);
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  resample(*pixels,
           {image.bgrx.data() + static_cast<std::size_t>(into.y) * stride + static_cast<std::size_t>(into.x) * 4,
            into.width, into.height, stride},
           &bands_);
  return image;
}

}  // namespace linuxdesktop
