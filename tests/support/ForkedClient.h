#pragma once
// Other X clients of the desktop tests that run in a child process of the
// test, so that they answer while the test blocks in a wait of its own.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>

namespace testsupport {

// Forks a child that runs serve(ready); the child writes one byte to ready
// once it is set up, and dies with the test. ready() says whether that byte
// came within five seconds; the child is killed with the object.
class ForkedClient {
 public:
  using Serve = std::function<void(int ready)>;
  explicit ForkedClient(const Serve& serve);
  ~ForkedClient();
  ForkedClient(const ForkedClient&) = delete;
  ForkedClient& operator=(const ForkedClient&) = delete;

  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

// The owner's answer to a selection request: served at property, or refused (None).
void notifyRequestor(Display* display, const XSelectionRequestEvent& request, bool served);

}  // namespace testsupport
