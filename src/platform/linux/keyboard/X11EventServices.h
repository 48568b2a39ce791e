#pragma once
// Keyboard events on the X desktop: posting through XTest, the event tap
// through XInput2 and key grabs.
//
// A posted key down is a whole keystroke (press, then release, with its
// modifiers around it); its key up has nothing left to do, so no key is left
// held whatever the caller posts. Events carrying characters type exactly
// those characters. XTest types into whatever has the focus, so posting to
// one process happens only while that process owns the active window;
// otherwise the event is dropped rather than typed into another application.
// Modifiers the user holds meanwhile still count (X has one keyboard state):
// Shift and Caps Lock do not change typed characters, Control or Alt would.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/EventServices.h"
#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/base/X11Connection.h"

namespace linuxdesktop {

class Keymap;
class Typist;
class TapThread;

class X11EventServices final : public platform::EventServices {
 public:
  // x11 may be null (no display): then nothing can be posted or tapped.
  // In a session that the X connection does not wholly see (Wayland, where
  // it reaches only XWayland's applications), the tap still works for those,
  // but listen access is not reported as granted.
  X11EventServices(X11Connection* x11, GlibMainLoop& loop, std::function<std::optional<platform::Pid>()> frontmostPid,
                   bool seesEveryApplication = true);
  ~X11EventServices() override;
  X11EventServices(const X11EventServices&) = delete;
  X11EventServices& operator=(const X11EventServices&) = delete;

  bool preflightPostEventAccess() override;
  bool preflightListenEventAccess() override;
  std::optional<platform::EventSource> createSource(int state) override;
  std::optional<platform::KeyboardEvent> createKeyboardEvent(const platform::EventSource& source, std::int64_t keyCode,
                                                             bool keyDown) override;
  void post(std::uint32_t tapLocation, const platform::KeyboardEvent& event) override;
  void postToPid(platform::Pid pid, const platform::KeyboardEvent& event) override;
  std::uint64_t sourceFlagsState(int state) override;

  // One tap at a time: creating another replaces the first, which then stays
  // disabled. The callback runs on a thread of the tap's own (TapThread);
  // setSwallowableKeys may be called from it.
  std::optional<platform::EventTap> createTap(TapCallback callback) override;
  bool tapIsEnabled(platform::EventTap tap) override;
  void tapEnable(platform::EventTap tap, bool enable) override;
  void setSwallowableKeys(platform::EventTap tap, const std::vector<std::int64_t>& keyCodes, bool everything) override;

 private:
  bool connected() const;
  bool canListen() const;
  TapThread* tap(platform::EventTap handle) const;
  void onEvent(const XEvent& event);
  void refreshKeymapSoon();

  X11Connection* x11_;
  GlibMainLoop& loop_;
  std::function<std::optional<platform::Pid>()> frontmostPid_;
  bool seesEveryApplication_;
  bool xtest_ = false;
  int xiOpcode_ = -1;  // -1 without XInput 2.2
  int xkbEventBase_ = -1;
  std::unique_ptr<Keymap> keymap_;
  std::unique_ptr<Typist> typist_;
  mutable std::mutex tapLock_;  // the callback's thread asks for the tap too
  std::unique_ptr<TapThread> tap_;
  std::uint64_t tapId_ = 0;
  // Since the tap was lost (told on the callback's thread), for the log.
  std::atomic<bool> tapLost_ = false;
  bool keymapRefreshQueued_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for handlers and posted work
};

}  // namespace linuxdesktop
