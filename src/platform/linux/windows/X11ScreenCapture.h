#pragma once
// Pictures of windows, taken on a worker thread with its own X connection so
// that the main loop never waits for the pixels; completions come back on
// the main loop.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/ScreenCapture.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class ScreenReader;

class X11ScreenCapture final : public platform::ScreenCapture {
 public:
  // x11 may be null: no display, every request fails. The worker, started by
  // the first request, uses the same display.
  X11ScreenCapture(X11Connection* x11, GlibMainLoop& loop);
  // Finishes the requests already made; their completions are posted.
  ~X11ScreenCapture() override;
  X11ScreenCapture(const X11ScreenCapture&) = delete;
  X11ScreenCapture& operator=(const X11ScreenCapture&) = delete;

  void getShareableContent(ContentCompletion completion) override;
  // The pointer is never in the picture: the X server leaves it out of what it reads back.
  void captureImage(std::uint32_t windowID, int width, int height,
                    ImageCompletion completion) override;

 private:
  // Runs on the worker; reader is null when the display cannot be opened.
  using Job = std::function<void(ScreenReader* reader)>;
  void submit(Job job);
  void serve();

  GlibMainLoop& loop_;
  std::optional<std::string> displayName_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace linuxdesktop
