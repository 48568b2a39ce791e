#pragma once
// Pictures of sway's windows through screencopy. A window is pictured by its
// own area, without sway's border and title bars: those are sway's, not the
// application's, and the title bars of a stacked or tabbed container are
// its siblings' too. The windows that can be pictured carry that area as
// their frame, so that the size the session asks for keeps its shape.
// Windows in front of the one pictured are painted out of its picture.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ScreenCapture.h"
#include "platform/wayland/screencopy/WindowPictures.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/OnScreenWindows.h"

namespace waylanddesktop {

class SwayScreenCapture final : public platform::ScreenCapture {
 public:
  // Either may be null (sway does not answer, no screencopy): every request
  // fails. Completions run on the main loop (GLib's default context).
  SwayScreenCapture(sway::SwayWindows* windows, WindowPictures* pictures) : windows_(windows), pictures_(pictures) {}

  void getShareableContent(ContentCompletion completion) override;
  // Absent when the window is not on screen, not on one output, or moved or
  // closed while it was copied.
  void captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) override;

 private:
  std::optional<std::vector<NumberedWindow>> shown();

  sway::SwayWindows* windows_;
  WindowPictures* pictures_;
  // Gone with this object: a copy that finishes later answers absent.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace waylanddesktop
