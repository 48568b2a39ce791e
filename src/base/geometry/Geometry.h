#pragma once
// Points, sizes and rectangles in screen points (double precision), and text
// ranges in UTF-16 code units: what the accessibility values, the window
// list and the rules about where a field stands all measure with.

#include <cstdint>

namespace base {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
struct Size {
  double width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};
struct Rect {
  Point origin;
  Size size;
  friend bool operator==(const Rect&, const Rect&) = default;
};
struct Range {
  std::int64_t location = 0, length = 0;
  friend bool operator==(const Range&, const Range&) = default;
};

}  // namespace base
