#pragma once
// Pictures of a window's area through wlr-screencopy: the compositor copies
// the region of the output that shows it into a shared-memory buffer, the
// pointer left out, and the BGRX pixels are scaled to the size asked for.
// Everything happens on the main loop, the copy between the compositor's
// events: the loop never waits for it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ScreenCapture.h"
#include "platform/wayland/connection/WaylandConnection.h"

struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;

namespace base {
class RowBands;
}

namespace waylanddesktop {

// An area in layout coordinates: where the compositor places the window.
struct LayoutArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class WindowPictures {
 public:
  // Null without screencopy, shared memory or an output.
  static std::unique_ptr<WindowPictures> create(WaylandConnection& connection);
  ~WindowPictures();
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  // The area, which must lie on one output, scaled to width x height
  // (at least 1 x 1); completion runs once, on the main loop, with absent on
  // any failure (no output holds the area, the compositor failed the copy
  // or did not answer in time).
  using Completion = std::function<void(std::optional<base::Image>)>;
  void capture(const LayoutArea& area, int width, int height, Completion completion);

 private:
  struct Output;
  class Capture;
  friend class Capture;

  WindowPictures(WaylandConnection& connection, std::unique_ptr<EventQueue> queue);
  void finished(Capture* capture);

  WaylandConnection& connection_;
  std::unique_ptr<EventQueue> queue_;
  wl_shm* shm_ = nullptr;
  zwlr_screencopy_manager_v1* manager_ = nullptr;
  zxdg_output_manager_v1* outputManager_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<std::unique_ptr<Capture>> captures_;
  std::unique_ptr<base::RowBands> bands_;
};

}  // namespace waylanddesktop
