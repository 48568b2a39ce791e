#include "platform/linux/windows/X11ScreenCapture.h"

#include "platform/linux/windows/ScreenReader.h"

namespace linuxdesktop {

X11ScreenCapture::X11ScreenCapture(X11Connection* x11, GlibMainLoop& loop) : loop_(loop) {
  if (x11 != nullptr && x11->alive()) displayName_ = DisplayString(x11->display());
}

X11ScreenCapture::~X11ScreenCapture() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void X11ScreenCapture::getShareableContent(ContentCompletion completion) {
  submit([&loop = loop_, completion = std::move(completion)](ScreenReader* reader) {
    auto windows = reader != nullptr ? reader->shareableWindows() : std::nullopt;
    loop.post([completion, windows = std::move(windows)]() mutable { completion(std::move(windows)); });
  });
}

void X11ScreenCapture::captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) {
  submit([&loop = loop_, windowID, width, height, completion = std::move(completion)](ScreenReader* reader) {
    auto image = reader != nullptr ? reader->capture(windowID, width, height) : std::nullopt;
    loop.post([completion, image = std::move(image)]() mutable { completion(std::move(image)); });
  });
}

void X11ScreenCapture::submit(Job job) {
  if (!displayName_) {
    job(nullptr);
    return;
  }
  // The worker, its connection and its scaling threads start with the first
  // request: a session that never takes a picture never pays for them.
  if (!worker_.joinable()) worker_ = std::thread([this] { serve(); });
  {
    std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void X11ScreenCapture::serve() {
  // Opened here, as the connection belongs to this thread; opened again after it broke.
  auto reader = ScreenReader::open(*displayName_);
  for (;;) {
    Job job;
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (!reader || !reader->alive()) reader = ScreenReader::open(*displayName_);
    job(reader.get());
  }
}

}  // namespace linuxdesktop
