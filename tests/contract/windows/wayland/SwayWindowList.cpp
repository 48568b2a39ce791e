// The window list of the Wayland backend on sway, held to the contract:
// GTK windows, native and under Xwayland, laid out by sway and moved by the
// commands a user's key bindings run. sway tiles a new window wherever its
// layout has room, so the fixture declares that it places windows itself;
// a window kept above the others is one of sway's floating windows, which
// sway does not keep above anything but the tiled ones.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "contract/windows/WindowListContract.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "platform/wayland/windows/SwayWindowServer.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylandtest::Shell;

template <Shell shell>
class SwayWindowsOf {
 public:
  class Shown {
   public:
    Shown(std::uint32_t number, base::Pid pid) : number_(number), pid_(pid) {}
    std::uint32_t number() const { return number_; }
    base::Pid pid() const { return pid_; }

   private:
    std::uint32_t number_;
    base::Pid pid_;
  };

  static constexpr bool placesWindowsItself = true;
  static constexpr bool keepsNoWindowAbove = true;

  SwayWindowsOf() {
    waylandtest::requireWaylandDesktop();
    const char* socket = std::getenv("SWAYSOCK");
    if (socket != nullptr) windows_ = waylanddesktop::sway::SwayWindows::connect(socket);
    if (!windows_) ADD_FAILURE() << "sway does not answer at SWAYSOCK";
    server_ = std::make_unique<waylanddesktop::SwayWindowServer>(windows_.get());
  }
  // Until sway has let the windows go: the next test's windows are laid out without them.
  ~SwayWindowsOf() {
    std::vector<int> pids;
    for (const auto& app : apps_) pids.push_back(app->pid());
    apps_.clear();
    waylandtest::eventually([&] {
      return std::ranges::all_of(pids, [](int pid) { return waylandtest::swayWindowOf(pid).is_null(); });
    });
  }
  SwayWindowsOf(const SwayWindowsOf&) = delete;
  SwayWindowsOf& operator=(const SwayWindowsOf&) = delete;

  platform::WindowServer& server() { return *server_; }

  // sway tiles the window; one kept above floats where it was asked to be.
  Shown open(base::Rect content, bool keptAbove) {
    auto app = waylandtest::startFields(shell);
    if (!app->ready()) ADD_FAILURE() << "the fields app did not start";
    nlohmann::json node;
    waylandtest::eventually([&] { return !(node = waylandtest::swayWindowOf(app->pid())).is_null(); });
    auto number = node.value("id", std::uint32_t{0});
    if (keptAbove) {
      run("floating enable, resize set " + std::to_string(static_cast<int>(content.size.width)) + " " +
              std::to_string(static_cast<int>(content.size.height)) + ", move position " +
              std::to_string(static_cast<int>(content.origin.x)) + " " +
              std::to_string(static_cast<int>(content.origin.y)),
          number);
    }
    Shown shown(number, app->pid());
    apps_.push_back(std::move(app));
    return shown;
  }

  // The window's own area as swaymsg reads sway's tree.
  base::Rect content(const Shown& shown) {
    nlohmann::json node = waylandtest::swayWindowOf(shown.pid());
    if (node.is_null()) return {};
    const auto& outer = node["rect"];
    const auto& inner = node["window_rect"];
    return {{outer.value("x", 0.0) + inner.value("x", 0.0), outer.value("y", 0.0) + inner.value("y", 0.0)},
            {inner.value("width", 0.0), inner.value("height", 0.0)}};
  }

  void raise(const Shown& shown) { run("focus", shown.number()); }
  // sway has no minimised windows: the scratchpad is where a window goes off the screen.
  void minimise(const Shown& shown) { run("move scratchpad", shown.number()); }
  void close(const Shown& shown) {
    std::erase_if(apps_, [&](const auto& app) { return app->pid() == shown.pid(); });
  }
  bool waitFor(const std::function<bool()>& done) { return waylandtest::eventually(done, 5); }

 private:
  static void run(const std::string& command, std::uint32_t number) {
    nlohmann::json answer = waylandtest::swaymsg({"[con_id=" + std::to_string(number) + "] " + command});
    if (!answer.is_array() || !std::ranges::all_of(answer, [](const auto& each) { return each.value("success", false); }))
      ADD_FAILURE() << "sway refused " << command << ": " << answer.dump();
  }

  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_;
  std::unique_ptr<waylanddesktop::SwayWindowServer> server_;
  std::vector<std::unique_ptr<testsupport::FieldsApp>> apps_;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(SwayNative, WindowListContract, SwayWindowsOf<Shell::native>);
INSTANTIATE_TYPED_TEST_SUITE_P(SwayXwayland, WindowListContract, SwayWindowsOf<Shell::xwayland>);
}  // namespace contract
