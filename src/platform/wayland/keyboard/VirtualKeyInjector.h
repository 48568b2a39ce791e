#pragma once
// The key injector on a wlroots compositor: the session's one virtual
// keyboard (VirtualKeyboard) types text in any script and presses keys by
// the key table both Linux backends share. As on X11, Command presses
// Control, the Linux shortcut modifier, and a press for one process is made
// only while that process has the focus: the compositor types into whatever
// has it. The keyboard's modifiers are its own, so a modifier the user holds
// meanwhile changes nothing it types.

#include <functional>
#include <memory>
#include <optional>

#include "base/Pid.h"
#include "platform/KeyInjector.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "platform/wayland/connection/WaylandConnection.h"
#include "platform/wayland/keyboard/XwaylandCatchUp.h"

namespace waylanddesktop {

class VirtualKeyboard;

class VirtualKeyInjector final : public platform::KeyInjector {
 public:
  // xwayland: the session's Xwayland, or null without one. frontmostPid
  // tells the process whose window has the focus.
  VirtualKeyInjector(WaylandConnection& connection, linuxdesktop::GlibMainLoop& loop,
                     linuxdesktop::X11Connection* xwayland, std::function<std::optional<base::Pid>()> frontmostPid);
  ~VirtualKeyInjector() override;
  VirtualKeyInjector(const VirtualKeyInjector&) = delete;
  VirtualKeyInjector& operator=(const VirtualKeyInjector&) = delete;

  // False when the compositor offers no virtual keyboard or no seat; then
  // nothing is sent.
  bool mayPost() override;
  bool type(const std::u16string& text) override;
  bool press(keys::KeyCode key, keys::Flags modifiers) override;
  bool pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) override;

 private:
  WaylandConnection& connection_;
  XwaylandCatchUp catchUp_;
  std::unique_ptr<VirtualKeyboard> keyboard_;
  std::function<std::optional<base::Pid>()> frontmostPid_;
};

}  // namespace waylanddesktop
