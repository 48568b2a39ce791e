// A screenshot of the target's window, as JPEG in Base64. The capture waits
// twice for the platform; the token is checked again after each wait, so a
// new capture meanwhile makes it fail.

#include <algorithm>

#include "core/capture/ScreenshotSize.h"
#include "core/media/Base64.h"
#include "core/media/JpegEncoder.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace {

constexpr double jpegQuality = 0.8;
constexpr std::size_t largestJpeg = 2000000;
constexpr int pictureBands = 8;

}  // namespace

void Bridge::captureScreen(const std::string& token, ScreenCompletion completion) {
  const CapturedTarget* captured = targetNamed(token);
  if (!desktop_.permissions.preflightScreenCaptureAccess() || !captured || !captured->windowNumber) {
    return completion(std::nullopt);
  }
  std::uint32_t windowID = *captured->windowNumber;
  Pid pid = captured->pid;
  // A session that is gone by the time the platform answers has no one left
  // to reply to: the completion itself belongs to it.
  std::weak_ptr<int> alive = lifetime_;
  auto stillCurrent = [this, token] { return targetNamed(token) != nullptr; };
  desktop_.screenCapture.getShareableContent([this, alive, stillCurrent, windowID, pid,
                                              completion = std::move(completion)](
                                                 std::optional<std::vector<platform::ShareableWindow>> content) {
    if (alive.expired()) return;
    if (!content || !stillCurrent()) return completion(std::nullopt);
    auto window = std::find_if(content->begin(), content->end(), [&](const platform::ShareableWindow& w) {
      return w.windowID == windowID && w.owningProcessID == pid;
    });
    if (window == content->end()) return completion(std::nullopt);
    auto size = core::ScreenshotSize::forWindow(window->frame);
    if (!size) return completion(std::nullopt);
    desktop_.screenCapture.captureImage(
        windowID, static_cast<int>(size->width), static_cast<int>(size->height),
        [this, alive, stillCurrent, completion](std::optional<platform::Image> image) {
          if (alive.expired()) return;
          if (!image || !stillCurrent()) return completion(std::nullopt);
          if (!pictureBands_) pictureBands_ = std::make_unique<core::RowBands>(pictureBands);
          auto jpeg = core::JpegEncoder::encode(*image, jpegQuality, pictureBands_.get());
          if (!jpeg || jpeg->size() > largestJpeg) return completion(std::nullopt);
          completion(Message{{"mimeType", "image/jpeg"}, {"data", core::base64(*jpeg)}});
        });
  });
}

}  // namespace native
