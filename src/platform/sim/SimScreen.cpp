/*
 * Builds window lists and window pictures from the application map it shares with the rest of the
 * simulation. The window list is returned at once, while shareable content and pictures reach
 * their completion through the loop after a delay. Both are put together when the request is made,
 * so a change during the delay does not show in the answer.
 */
#include "platform/sim/SimScreen.h"

#include <algorithm>

#include "platform/sim/SimApplication.h"

namespace sim {

std::optional<std::vector<platform::WindowInfo>> SimWindowServer::onScreenWindows() {
  if (unreadable) return std::nullopt;
  std::vector<SimWindow*> shown;
  for (auto& [pid, app] : apps_) {
    for (auto& window : app->windows()) {
      if (window->onScreen) shown.push_back(window.get());
    }
  }
  // raise hands out growing numbers, so the window raised last has the largest stackedAt and comes
  // first.
  std::ranges::sort(shown, std::ranges::greater{}, &SimWindow::stackedAt);
  std::vector<platform::WindowInfo> list;
  for (SimWindow* window : shown) {
    list.push_back({window->number, window->application().pid(), window->kind, window->frame});
  }
  list.insert(list.end(), extra.begin(), extra.end());
  return list;
}

void SimWindowServer::raise(SimWindow& window) { window.stackedAt = ++lastStacked_; }

void SimScreenCapture::getShareableContent(ContentCompletion completion) {
  std::optional<std::vector<platform::ShareableWindow>> content;
  if (!contentFails) {
    content.emplace();
    for (auto& [pid, app] : apps_) {
      for (auto& window : app->windows()) {
        if (window->onScreen) content->push_back({window->number, pid, window->frame});
      }
    }
  }
  // A failure takes the same delay and arrives as an absent value.
  loop_.after(contentDelay, [completion = std::move(completion), content = std::move(content)] { completion(content); });
}

void SimScreenCapture::captureImage(std::uint32_t, int width, int height, ImageCompletion completion) {
  ++captures;
  std::optional<base::Image> image;
  if (!imageFails && width > 0 && height > 0) {
    if (paint) {
      image = paint(width, height);
    } else {
      image.emplace(base::Image{width, height, {}});
      image->bgrx.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Four bytes per pixel, rows without padding: in a picture 10 wide, x 3 and y 2 start at
          // (2 * 10 + 3) * 4 = 92. The casts keep the low byte, so x 300 stores 44, and the fourth
          // byte stays 0 from resize.
          std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
          image->bgrx[at] = static_cast<std::uint8_t>(x);
          image->bgrx[at + 1] = static_cast<std::uint8_t>(y);
          image->bgrx[at + 2] = static_cast<std::uint8_t>(x ^ y);
        }
      }
    }
  }
  loop_.after(imageDelay, [completion = std::move(completion), image = std::move(image)] { completion(image); });
}

}  // namespace sim
