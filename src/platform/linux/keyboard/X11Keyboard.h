#pragma once
// The keyboard on the X desktop: the key injector through XTest, the key
// tap through XInput2 and key grabs.
//
// A press is a whole keystroke (press, then release, with its modifiers
// around it), so no key is left held; typed text is exactly its characters.
// XTest types into whatever has the focus, so a press for one process is
// made only while that process owns the active window, and dropped rather
// than typed into another application otherwise.
// Modifiers the user holds meanwhile still count (X has one keyboard state):
// Shift and Caps Lock do not change typed characters, Control or Alt would.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/KeyInjector.h"
#include "platform/KeyTap.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class Keymap;
class Typist;
class TapThread;

class X11Keyboard final : public platform::KeyInjector, public platform::KeyTap {
 public:
  // x11 may be null (no display): then nothing can be posted or tapped.
  // In a session that the X connection does not wholly see (Wayland, where
  // it reaches only XWayland's applications), the tap still works for those,
  // but listen access is not reported as granted.
  X11Keyboard(X11Connection* x11, GlibMainLoop& loop, std::function<std::optional<base::Pid>()> frontmostPid,
              bool seesEveryApplication = true);
  ~X11Keyboard() override;
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // platform::KeyInjector
  bool mayPost() override;
  bool type(const std::u16string& text) override;
  bool press(keys::KeyCode key, keys::Flags modifiers) override;
  bool pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) override;

  // platform::KeyTap. One tap at a time: opening another replaces the first,
  // which then stays disabled. The listener runs on a thread of the tap's own
  // (TapThread); listenFor may be called from it. The grabs are the chords'
  // keys and the keys named, or the whole keyboard for every key.
  bool mayListen() override;
  std::optional<Handle> open(Listener listener) override;
  bool isEnabled(Handle tap) override;
  void enable(Handle tap) override;
  bool listenFor(Handle tap, const platform::Listening& listening) override;
  keys::Flags heldModifiers() override;
  // Stops the tap from delivering, as a lost one would (tests).
  void disable(Handle tap);

 private:
  bool connected() const;
  bool canListen() const;
  TapThread* tap(Handle handle) const;
  void onEvent(const XEvent& event);
  void refreshKeymapSoon();

  X11Connection* x11_;
  GlibMainLoop& loop_;
  std::function<std::optional<base::Pid>()> frontmostPid_;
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
