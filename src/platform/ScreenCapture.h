#pragma once
// Pictures of single windows. Both calls complete later, on the main loop,
// and never block it while the work is done.

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <optional>
#include <vector>

#include "platform/Accessibility.h"

namespace platform {

struct ShareableWindow {
  std::uint32_t windowID = 0;
  std::optional<Pid> owningProcessID;  // absent when no application owns it
  Rect frame;                          // points
};

// An allocator whose elements start out unset: pixels are always written
// before they are read, and zeroing a picture first costs a pass over
// megabytes on the way to every screenshot.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
};
using Pixels = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

// Pixels in BGRX order, four bytes each, rows top to bottom without padding.
struct Image {
  int width = 0;
  int height = 0;
  Pixels bgrx;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Absent on error.
  using ContentCompletion = std::function<void(std::optional<std::vector<ShareableWindow>>)>;
  virtual void getShareableContent(ContentCompletion completion) = 0;
  // The window scaled to width x height pixels, without the pointer; absent on error.
  using ImageCompletion = std::function<void(std::optional<Image>)>;
  virtual void captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) = 0;
};

}  // namespace platform
