#pragma once
// The key tap on sway, over its IPC bindings (SwayShortcuts): sway reports
// only the chords it was asked to bind, so the tap binds what the session
// listens for (ChordBindings) and hands the listener, on the tap's own
// thread (SwayTapThread), the key events each press and release stands for
// (HeldChords), as KeyTap.h describes. sway keeps a bound key from the
// applications whatever the listener answers, and sends no repeats.
//
// What sway cannot give:
// - every key for a recording: listenFor says false (the chords and keys
//   are bound all the same), and no key is heard but those;
// - keys not bound: the tap hears nothing of them;
// - the side of a modifier: a binding stands for the chord's own sides;
// - a release while another key went down: it comes with the next press;
// - the modifiers held: sway tells no client, so heldModifiers is 0.
// A broken connection to sway loses the tap (Loss::timedOut); enable
// connects again and binds again. Bindings outlive their client, so they
// are removed when replaced, when another tap is opened, and with the tap.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/KeyTap.h"

namespace waylanddesktop::sway {

class SwayTapThread;

class SwayKeyTap final : public platform::KeyTap {
 public:
  // socket: sway's IPC socket ($SWAYSOCK).
  explicit SwayKeyTap(std::string socket);
  ~SwayKeyTap() override;
  SwayKeyTap(const SwayKeyTap&) = delete;
  SwayKeyTap& operator=(const SwayKeyTap&) = delete;

  // Whether sway answers at the socket.
  bool mayListen() override;
  std::optional<Handle> open(Listener listener) override;
  bool isEnabled(Handle tap) override;
  void enable(Handle tap) override;
  bool listenFor(Handle tap, const platform::Listening& listening) override;
  keys::Flags heldModifiers() override { return 0; }

 private:
  SwayTapThread* tap(Handle handle) const;

  std::string socket_;
  mutable std::mutex lock_;  // the listener's thread asks for the tap too
  std::unique_ptr<SwayTapThread> tap_;
  std::uint64_t tapId_ = 0;
};

}  // namespace waylanddesktop::sway
