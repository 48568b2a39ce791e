// The typing contract on sway, under the Wayland test desktop: the virtual
// keyboard into a GTK window, native or under Xwayland, that reads its
// fields back itself. One injector for each suite, as the session keeps one.

#include <cstdio>
#include <memory>

#include "contract/typing/TypingContract.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "platform/wayland/connection/WaylandConnection.h"
#include "platform/wayland/keyboard/VirtualKeyInjector.h"
#include "wayland/support/WaylandDesktop.h"

namespace {

using waylandtest::Shell;

// The pid of the window sway gives the focus, read from swaymsg.
std::optional<base::Pid> focusedPid(const nlohmann::json& node) {
  if (node.value("focused", false) && node.contains("pid")) return node["pid"].get<base::Pid>();
  for (const char* list : {"nodes", "floating_nodes"}) {
    if (!node.contains(list)) continue;
    for (const auto& child : node[list]) {
      if (auto pid = focusedPid(child)) return pid;
    }
  }
  return std::nullopt;
}

template <Shell shell>
class WaylandTyping : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    loop_ = new linuxdesktop::GlibMainLoop();
    xwayland_ = linuxdesktop::X11Connection::open().release();
    connection_ = waylanddesktop::WaylandConnection::connect().release();
    if (connection_ == nullptr) return;
    injector_ = new waylanddesktop::VirtualKeyInjector(*connection_, *loop_, xwayland_, [] {
      return focusedPid(waylandtest::swaymsg({"-t", "get_tree"}));
    });
  }
  static void TearDownTestSuite() {
    delete injector_;
    delete connection_;
    delete xwayland_;
    delete loop_;
  }
  void SetUp() override {
    waylandtest::requireWaylandDesktop();
    ASSERT_NE(injector_, nullptr) << "no Wayland connection";
    ASSERT_TRUE(injector_->mayPost()) << "no virtual keyboard";
  }
  void TearDown() override { app_.reset(); }

  platform::KeyInjector& injector() { return *injector_; }
  void openField(bool multiLine) {
    app_.reset();  // one window at a time, so that the new one has the focus
    field_ = multiLine ? "textview" : "entry";
    app_ = waylandtest::startFields(shell, field_);
    ASSERT_TRUE(app_->ready());
  }
  std::optional<base::Pid> fieldOwner() { return app_->pid(); }
  std::string fieldText(const std::string& expected) {
    std::string text;
    loop_->runUntil([&] { return (text = app_->get(field_)) == expected; }, 3);
    return text;
  }
  int activations() { return app_->activations(field_); }
  void putOnClipboard(const std::string& utf8) {
    // wl-copy stays behind to serve: it must not hold the test's output open.
    FILE* copy = popen("wl-copy >/dev/null 2>&1", "w");
    ASSERT_NE(copy, nullptr);
    fwrite(utf8.data(), 1, utf8.size(), copy);
    ASSERT_EQ(pclose(copy), 0);
  }
  void settle() { loop_->runUntil([] { return false; }, 0.3); }

 private:
  static linuxdesktop::GlibMainLoop* loop_;
  static linuxdesktop::X11Connection* xwayland_;
  static waylanddesktop::WaylandConnection* connection_;
  static waylanddesktop::VirtualKeyInjector* injector_;
  std::unique_ptr<testsupport::FieldsApp> app_;
  std::string field_;
};

template <Shell shell>
linuxdesktop::GlibMainLoop* WaylandTyping<shell>::loop_ = nullptr;
template <Shell shell>
linuxdesktop::X11Connection* WaylandTyping<shell>::xwayland_ = nullptr;
template <Shell shell>
waylanddesktop::WaylandConnection* WaylandTyping<shell>::connection_ = nullptr;
template <Shell shell>
waylanddesktop::VirtualKeyInjector* WaylandTyping<shell>::injector_ = nullptr;

using NativeTyping = WaylandTyping<Shell::native>;
using XwaylandTyping = WaylandTyping<Shell::xwayland>;

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(WaylandNative, TypingContract, NativeTyping);
INSTANTIATE_TYPED_TEST_SUITE_P(Xwayland, TypingContract, XwaylandTyping);
}  // namespace contract
