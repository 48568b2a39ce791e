/*
 * Copies a rectangle of the root window into an XImage and hands out a view of its pixels, which
 * blacken may then overwrite in place. The read goes through a shared memory segment that is kept
 * between calls and replaced when a request exceeds its capacity; once a segment cannot be set up,
 * reads use XGetImage instead. The image and the rectangle it came from are kept together, because
 * blacken turns root coordinates into offsets within that image.
 */
#include "platform/linux/windows/RootPicture.h"

#include <algorithm>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace linuxdesktop {

ScreenArea intersection(const ScreenArea& a, const ScreenArea& b) {
  int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  // Spans 0 to 10 and 20 to 30 give left 20 and right 10; the clamp turns that -10 into a width of
  // 0.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

RootPicture::RootPicture(TrappedDisplay& display)
    : display_(display), shared_(XShmQueryExtension(display.display()) != False) {}

RootPicture::~RootPicture() {
  // The image goes first, since its data may point into the segment that detach unmaps.
  image_.reset();
  detach();
}

bool RootPicture::attach(std::size_t bytes) {
  // No image still points into the old segment here: read drops image_ before it asks for a new
  // one.
  detach();
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  // Marked for removal at once: it goes when both sides let go, even if we crash.
  shmctl(id, IPC_RMID, nullptr);
  // shmat reports failure as the address -1, not as null.
  if (address == reinterpret_cast<void*>(-1)) return false;
  segment_ = {0, id, static_cast<char*>(address), False};
  // Refused when the server is on another host or may not see our memory.
  int error = display_.trap([&] { XShmAttach(display_.display(), &segment_); });
  // Unmapping drops the last attachment, so the segment already marked for removal disappears; the
  // cleared segment_ tells detach there is nothing to release.
  if (error != 0) {
    shmdt(segment_.shmaddr);
    segment_ = {};
    return false;
  }
  capacity_ = bytes;
  return true;
}

void RootPicture::detach() {
  if (segment_.shmaddr == nullptr) return;
  // A broken connection cannot carry the request, but our own mapping is still released below.
  if (display_.alive()) display_.trap([&] { XShmDetach(display_.display(), &segment_); });
  shmdt(segment_.shmaddr);
  segment_ = {};
  capacity_ = 0;
}

RootPicture::ImagePointer RootPicture::readShared(const ScreenArea& area) {
  Display* display = display_.display();
  int screen = DefaultScreen(display);
  auto bytes = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4;
  // Room for the whole screen, so that one segment serves every window.
  auto room = std::max(bytes, static_cast<std::size_t>(DisplayWidth(display, screen)) *
                                  static_cast<std::size_t>(DisplayHeight(display, screen)) * 4);
  // On a 1920 x 1080 screen the first read attaches 8,294,400 bytes, which later areas up to that
  // size reuse.
  if (bytes > capacity_ && !attach(room)) {
    shared_ = false;
    return nullptr;
  }
  ImagePointer image(XShmCreateImage(display, DefaultVisual(display, screen),
                                     static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, segment_.shmaddr,
                                     &segment_, static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)));
  // A layout of more than four bytes a pixel would not fit the segment.
  if (!image || static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(area.height) > capacity_)
    return nullptr;
  Status read = False;
  int error =
      display_.trapReplies([&] { read = XShmGetImage(display, display_.root(), image.get(), area.x, area.y, AllPlanes); });
  // A refusal here leaves shared_ set, so read returns nothing without trying XGetImage, and the
  // next read shares again.
  if (error != 0 || !read) return nullptr;
  return image;
}

RootPicture::ImagePointer RootPicture::readPlain(const ScreenArea& area) {
  ImagePointer image;
  // The error code is not needed: XGetImage returns null on failure, which leaves the image empty.
  display_.trapReplies([&] {
    image.reset(XGetImage(display_.display(), display_.root(), area.x, area.y, static_cast<unsigned>(area.width),
                          static_cast<unsigned>(area.height), AllPlanes, ZPixmap));
  });
  return image;
}

std::optional<PixelView> RootPicture::read(const ScreenArea& area) {
  image_.reset();
  if (area.width <= 0 || area.height <= 0 || !display_.alive()) return std::nullopt;
  if (shared_) image_ = readShared(area);
  // Sharing that has just failed falls back at once.
  if (!shared_) image_ = readPlain(area);
  if (!image_) return std::nullopt;
  read_ = area;
  bool bgrx = image_->bits_per_pixel == 32 && image_->byte_order == LSBFirst && image_->red_mask == 0xff0000 &&
              image_->green_mask == 0xff00 && image_->blue_mask == 0xff;
  if (!bgrx) return std::nullopt;
  return PixelView{reinterpret_cast<const std::uint8_t*>(image_->data), area.width, area.height,
                   static_cast<std::size_t>(image_->bytes_per_line)};
}

void RootPicture::blacken(const ScreenArea& area) {
  if (!image_) return;
  const ScreenArea part = intersection(area, read_);
  for (int row = part.y; row < part.y + part.height; ++row) {
    // With the read at (100, 50) and the part starting at (110, 52), this skips two rows and then
    // 40 bytes.
    char* start = image_->data + static_cast<std::size_t>(row - read_.y) * static_cast<std::size_t>(image_->bytes_per_line) +
                  static_cast<std::size_t>(part.x - read_.x) * 4;
    std::memset(start, 0, static_cast<std::size_t>(part.width) * 4);
  }
}

}  // namespace linuxdesktop
