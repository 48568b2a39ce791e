#pragma once
// Pictures of single windows. Both calls complete later, on the main loop,
// and never block it while the work is done.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/image/Image.h"
#include "platform/Accessibility.h"

namespace platform {

struct ShareableWindow {
  std::uint32_t windowID = 0;
  std::optional<base::Pid> owningProcessID;  // absent when no application owns it
  base::Rect frame;                          // points
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Absent on error.
  using ContentCompletion = std::function<void(std::optional<std::vector<ShareableWindow>>)>;
  virtual void getShareableContent(ContentCompletion completion) = 0;
  // The window scaled to width x height pixels, without the pointer; absent on error.
  using ImageCompletion = std::function<void(std::optional<base::Image>)>;
  virtual void captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) = 0;
};

}  // namespace platform
