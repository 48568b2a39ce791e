#pragma once
// What the accessibility tests compare the code under test with, read
// without it: AT-SPI's own screen extents of a fields application (straight
// from libatspi) and the window's place in sway's tree (from swaymsg).

#include <optional>
#include <ostream>

namespace waylandtest {

struct Extents {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Extents&, const Extents&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Extents& extents) {
    return out << extents.x << "," << extents.y << " " << extents.width << "x" << extents.height;
  }
};

// The fields application's frame, its entry (the frame's first
// text-bearing descendant), and the character extents at the entry's caret.
struct FieldsExtents {
  std::optional<Extents> frame, entry, caret;
};
FieldsExtents fieldsExtentsOf(int pid);

// The window of pid in layout coordinates, without sway's border and title bar.
std::optional<Extents> swayWindowRectOf(int pid);

}  // namespace waylandtest
