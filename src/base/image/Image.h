#pragma once
// A picture in memory: BGRX pixels, four bytes each, rows top to bottom
// without padding, as the window pictures deliver them and the JPEG encoder
// takes them.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace base {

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

struct Image {
  int width = 0;
  int height = 0;
  Pixels bgrx;
};

}  // namespace base
