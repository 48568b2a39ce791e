#include "platform/wayland/windows/SwayScreenCapture.h"

#include <algorithm>
#include <functional>

#include <glib.h>

#include "platform/wayland/windows/CoveredParts.h"

namespace waylanddesktop {

namespace {

// As large as the X11 backend pictures a window.
constexpr int largestSide = 16384;

// Runs fn on the main loop, after the call that asked for it returned.
void later(std::function<void()> fn) {
  g_idle_add(
      [](gpointer data) -> gboolean {
        std::unique_ptr<std::function<void()>> pending(static_cast<std::function<void()>*>(data));
        (*pending)();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(fn)));
}

const sway::SwayWindow* find(const std::vector<NumberedWindow>& windows, std::uint32_t number) {
  auto found = std::ranges::find(windows, number, &NumberedWindow::number);
  return found != windows.end() ? &found->window : nullptr;
}

// The frames of the windows in front of the numbered one, which the list has front to back.
std::vector<sway::Rect> framesInFront(const std::vector<NumberedWindow>& windows, std::uint32_t number) {
  std::vector<sway::Rect> frames;
  for (const NumberedWindow& shown : windows) {
    if (shown.number == number) break;
    frames.push_back(shown.window.frame);
  }
  return frames;
}

}  // namespace

std::optional<std::vector<NumberedWindow>> SwayScreenCapture::shown() {
  auto windows = windows_ != nullptr ? windows_->list() : std::nullopt;
  if (!windows) return std::nullopt;
  return onScreen(*windows);
}

void SwayScreenCapture::getShareableContent(ContentCompletion completion) {
  std::optional<std::vector<platform::ShareableWindow>> content;
  if (auto windows = shown()) {
    content.emplace();
    for (const NumberedWindow& each : *windows) {
      content->push_back({each.number, each.window.pid, pointsOf(each.window.rect)});
    }
  }
  later([completion = std::move(completion), content = std::move(content)]() mutable {
    completion(std::move(content));
  });
}

void SwayScreenCapture::captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) {
  auto before = shown();
  const sway::SwayWindow* window = before ? find(*before, windowID) : nullptr;
  if (window == nullptr || pictures_ == nullptr || width < 1 || height < 1 || width > largestSide ||
      height > largestSide) {
    return later([completion = std::move(completion)] { completion(std::nullopt); });
  }
  const sway::Rect area = window->rect;
  // Asked before and after the copy, so that a window that came or moved
  // in front meanwhile is left out too.
  auto coveredBefore = coveredParts(area, framesInFront(*before, windowID), width, height);
  pictures_->capture(
      {area.x, area.y, area.width, area.height}, width, height,
      [this, alive = std::weak_ptr<int>(lifetime_), windowID, area, width, height,
       coveredBefore = std::move(coveredBefore), completion = std::move(completion)](std::optional<base::Image> image) {
        if (!image || alive.expired()) return completion(std::nullopt);
        auto after = shown();
        const sway::SwayWindow* now = after ? find(*after, windowID) : nullptr;
        if (now == nullptr || now->rect != area) return completion(std::nullopt);
        blacken(*image, coveredBefore);
        blacken(*image, coveredParts(area, framesInFront(*after, windowID), width, height));
        completion(std::move(image));
      });
}

}  // namespace waylanddesktop
