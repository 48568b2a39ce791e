#pragma once
// Reading an area of the root window, which holds what the screen shows
// (without a compositor, a window that covers another is in the picture).
// Through memory shared with the X server (MIT-SHM) where it can share, the
// plain protocol otherwise.

#include <memory>
#include <optional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "platform/linux/windows/TrappedDisplay.h"
#include "platform/shared/windows/ImageScaler.h"

namespace linuxdesktop {

struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The part two areas share; empty (zero wide or high) when they do not meet.
ScreenArea intersection(const ScreenArea& a, const ScreenArea& b);

class RootPicture {
 public:
  explicit RootPicture(TrappedDisplay& display);
  ~RootPicture();
  RootPicture(const RootPicture&) = delete;
  RootPicture& operator=(const RootPicture&) = delete;

  // The area's BGRX pixels, valid until the next read; absent when the
  // server refuses (an area off the screen) or its pixels are not 32-bit BGRX.
  std::optional<PixelView> read(const ScreenArea& area);
  // Paints the part of the last read that lies in area (root coordinates) black.
  void blacken(const ScreenArea& area);

 private:
  struct DestroyImage {
    void operator()(XImage* image) const { XDestroyImage(image); }
  };
  using ImagePointer = std::unique_ptr<XImage, DestroyImage>;

  bool attach(std::size_t bytes);
  void detach();
  ImagePointer readShared(const ScreenArea& area);
  ImagePointer readPlain(const ScreenArea& area);

  TrappedDisplay& display_;
  bool shared_;  // false once sharing failed: it will not start working later
  XShmSegmentInfo segment_{};
  std::size_t capacity_ = 0;
  ImagePointer image_;
  ScreenArea read_;  // where image_ was read
};

}  // namespace linuxdesktop
