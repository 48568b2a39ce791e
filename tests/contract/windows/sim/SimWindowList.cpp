// The window list of the simulated desktop, held to the contract.

#include <memory>

#include "contract/windows/WindowListContract.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualLoop.h"

namespace {

class SimWindows {
 public:
  // A handle to a window the simulated application keeps; number and pid are read from the window
  // itself at each call.
  class Shown {
   public:
    explicit Shown(sim::SimWindow* window) : window_(window) {}
    std::uint32_t number() const { return window_->number; }
    base::Pid pid() const { return window_->application().pid(); }
    sim::SimWindow& window() const { return *window_; }

   private:
    sim::SimWindow* window_;
  };

  platform::WindowServer& server() { return desk_.windowServer; }
  Shown open(base::Rect content, bool keptAbove) {
    // Counts up before use, so the first window is 101 and no two windows of a test share a
    // number.
    sim::SimWindow& window = app_.addWindow(++lastNumber_, content);
    // No window manager decides the kind here, so the fixture sets it directly.
    if (keptAbove) window.kind = platform::WindowKind::floating;
    return Shown(&window);
  }
  void raise(const Shown& shown) { desk_.windowServer.raise(shown.window()); }
  void minimise(const Shown& shown) { shown.window().onScreen = false; }
  // A closed window stays an object of the application, off the screen.
  void close(const Shown& shown) { shown.window().onScreen = false; }
  // Nothing happens outside the loop, so the condition is asked once, after all queued work has
  // run; asking again could not change the answer.
  bool waitFor(const std::function<bool()>& done) {
    loop_.runUntilIdle();
    return done();
  }

 private:
  // The order matters: the desktop is built on the loop, and app_ refers to an application added
  // to that desktop.
  sim::VirtualLoop loop_;
  sim::SimDesktop desk_{loop_};
  sim::SimApplication& app_ = desk_.addApplication({4242, {"com.example.Windows"}});
  std::uint32_t lastNumber_ = 100;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, WindowListContract, SimWindows);
}  // namespace contract
