// The accessibility contract on the Wayland backend under sway: AT-SPI told
// the frontmost application and the windows' places by sway, against the GTK
// fields application as a native Wayland client and under Xwayland.

#include <cstdlib>

#include "contract/accessibility/AccessibilityContract.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/wayland/accessibility/WaylandAccessibility.h"
#include "platform/wayland/sway/SwayWindows.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

template <waylandtest::Shell shell>
class SwayDesk {
 public:
  bool ready() { return windows_ != nullptr && app_->ready(); }
  platform::Accessibility& ax() { return accessibility_.service(); }
  base::Pid pid() { return app_->pid(); }
  void set(const std::string& utf8) { app_->set("entry", utf8); }
  void select(int start, int end) { app_->select("entry", start, end); }
  std::string shown() { return app_->get("entry"); }
  bool eventually(const std::function<bool()>& holds) { return loop_.runUntil(holds, 5.0); }

 private:
  static std::unique_ptr<waylanddesktop::sway::SwayWindows> connect() {
    const char* socket = std::getenv("SWAYSOCK");
    return socket != nullptr ? waylanddesktop::sway::SwayWindows::connect(socket) : nullptr;
  }

  linuxdesktop::GlibMainLoop loop_;
  std::unique_ptr<waylanddesktop::sway::SwayWindows> windows_ = connect();
  waylanddesktop::WaylandAccessibility accessibility_{loop_, windows_.get()};
  std::unique_ptr<testsupport::FieldsApp> app_ = waylandtest::startFields(shell, "entry", "Velimar Accessibility Contract");
};

using NativeWayland = SwayDesk<waylandtest::Shell::native>;
using UnderXwayland = SwayDesk<waylandtest::Shell::xwayland>;

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(NativeWayland, AccessibilityContract, NativeWayland);
INSTANTIATE_TYPED_TEST_SUITE_P(UnderXwayland, AccessibilityContract, UnderXwayland);
}  // namespace contract
