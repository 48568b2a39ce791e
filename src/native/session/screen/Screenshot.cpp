/*
 * Pictures the target's window through two chained platform requests, first for the list of
 * shareable windows and then for the image. Each answer is tested first for a session that is
 * gone, when the completion is dropped, and then for a token that no longer holds, when it gets
 * nothing. The window number and process are copied at the start, so the target pointer is not
 * kept across the waits.
 */
#include "native/session/screen/Screenshot.h"

#include <algorithm>

#include "core/capture/ScreenshotSize.h"
#include "core/media/Base64.h"
#include "core/media/JpegEncoder.h"

namespace native {

namespace {

constexpr double jpegQuality = 0.8;
// Counted in JPEG bytes before Base64, which makes 2,000,000 bytes about 2.67 million characters.
// A larger picture fails and is not encoded again at a lower quality.
constexpr std::size_t largestJpeg = 2000000;
constexpr int pictureBands = 8;

}  // namespace

void Screenshot::take(const std::string& token, Completion completion) {
  const CapturedTarget* target = targets_.named(token);
  if (!permissions_.preflightScreenCaptureAccess() || !target || !target->windowNumber) {
    return completion(std::nullopt);
  }
  std::uint32_t windowID = *target->windowNumber;
  base::Pid pid = target->pid;
  std::weak_ptr<int> alive = lifetime_;
  // Uses this, so it may be called only after alive has been tested.
  auto stillCurrent = [this, token] { return targets_.holds(token); };
  screenCapture_.getShareableContent([this, alive, stillCurrent, windowID, pid, completion = std::move(completion)](
                                         std::optional<std::vector<platform::ShareableWindow>> content) {
    if (alive.expired()) return;
    if (!content || !stillCurrent()) return completion(std::nullopt);
    // The owner must match as well as the number, so a window of another process under that number
    // is not pictured.
    auto window = std::find_if(content->begin(), content->end(), [&](const platform::ShareableWindow& w) {
      return w.windowID == windowID && w.owningProcessID == pid;
    });
    if (window == content->end()) return completion(std::nullopt);
    auto size = core::ScreenshotSize::forWindow(window->frame);
    if (!size) return completion(std::nullopt);
    screenCapture_.captureImage(
        windowID, static_cast<int>(size->width), static_cast<int>(size->height),
        [this, alive, stillCurrent, completion](std::optional<base::Image> image) {
          if (alive.expired()) return;
          if (!image || !stillCurrent()) return completion(std::nullopt);
          if (!pictureBands_) pictureBands_ = std::make_unique<base::RowBands>(pictureBands);
          auto jpeg = core::JpegEncoder::encode(*image, jpegQuality, pictureBands_.get());
          if (!jpeg || jpeg->size() > largestJpeg) return completion(std::nullopt);
          completion(Message{{"mimeType", "image/jpeg"}, {"data", core::base64(*jpeg)}});
        });
  });
}

}  // namespace native
