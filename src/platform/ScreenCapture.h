#pragma once
// Pictures of single windows. Both calls complete later, on the main loop,
// and never block it while the work is done.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"

namespace platform {

struct ShareableWindow {
  std::uint32_t windowID = 0;
  std::optional<Pid> owningProcessID;  // absent when no application owns it
  Rect frame;                          // points
};

// Pixels in BGRX order, four bytes each, rows top to bottom without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgrx;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Absent on error.
  using ContentCompletion = std::function<void(std::optional<std::vector<ShareableWindow>>)>;
  virtual void getShareableContent(ContentCompletion completion) = 0;
  // The window scaled to width x height pixels; absent on error.
  using ImageCompletion = std::function<void(std::optional<Image>)>;
  virtual void captureImage(std::uint32_t windowID, int width, int height, bool showsCursor,
                            ImageCompletion completion) = 0;
};

}  // namespace platform
