#pragma once
// The window list and window pictures of the simulated desktop, drawn from
// the applications' windows. Pictures arrive later, on the main loop.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowServer.h"

namespace sim {

class SimApplication;
class SimWindow;

class SimWindowServer final : public platform::WindowServer {
 public:
  explicit SimWindowServer(std::map<base::Pid, std::unique_ptr<SimApplication>>& apps) : apps_(apps) {}

  // The applications' on-screen windows front to back, then the extra entries.
  std::optional<std::vector<platform::WindowInfo>> onScreenWindows() override;
  // Puts the window in front of every other, as a new window is.
  void raise(SimWindow& window);

  bool unreadable = false;
  std::vector<platform::WindowInfo> extra;  // windows as odd as a test likes

 private:
  std::map<base::Pid, std::unique_ptr<SimApplication>>& apps_;
  std::uint64_t lastStacked_ = 0;
};

class SimScreenCapture final : public platform::ScreenCapture {
 public:
  SimScreenCapture(platform::MainLoop& loop, std::map<base::Pid, std::unique_ptr<SimApplication>>& apps)
      : loop_(loop), apps_(apps) {}

  void getShareableContent(ContentCompletion completion) override;
  void captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) override;

  double contentDelay = 0.02;
  double imageDelay = 0.05;
  bool contentFails = false;
  bool imageFails = false;
  // What a picture holds; by default a gradient, so that it does not compress to nothing.
  std::function<base::Image(int width, int height)> paint;
  int captures = 0;

 private:
  platform::MainLoop& loop_;
  std::map<base::Pid, std::unique_ptr<SimApplication>>& apps_;
};

}  // namespace sim
