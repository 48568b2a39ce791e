#pragma once
// The screen-capture work, on a display of its own: the windows that can be
// captured, and a picture of one of them, scaled.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"
#include "platform/linux/windows/CoveringWindows.h"
#include "platform/linux/windows/Ewmh.h"
#include "platform/linux/windows/RootPicture.h"
#include "base/threads/RowBands.h"
#include "platform/linux/windows/TrappedDisplay.h"

namespace linuxdesktop {

class ScreenReader {
 public:
  // Absent when the display cannot be opened.
  static std::unique_ptr<ScreenReader> open(const std::string& displayName);

  bool alive() const { return display_->alive() && covering_->alive(); }

  // The on-screen application windows, front to back, as the window server lists them.
  std::optional<std::vector<platform::ShareableWindow>> shareableWindows();
  // What the screen shows of the managed window, frame included, scaled to
  // width x height; a part off the screen, or covered by another window, is
  // black. Absent when the window is gone or not on the screen.
  std::optional<base::Image> capture(std::uint32_t windowID, int width, int height);

 private:
  ScreenReader(std::unique_ptr<TrappedDisplay> display, std::unique_ptr<CoveringWindows> covering);

  std::unique_ptr<TrappedDisplay> display_;
  std::unique_ptr<CoveringWindows> covering_;
  Ewmh ewmh_;
  RootPicture picture_;
  base::RowBands bands_;
};

}  // namespace linuxdesktop
