#pragma once
// Types keysyms into the focused window through XTest, with the modifier
// keys it is asked to hold, and borrows spare keycodes for the keysyms the
// keymap lacks. What it borrowed is given back once typing has paused.

#include <bitset>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/linux/keyboard/Keymap.h"
#include "platform/shared/keyboard/CatchUp.h"
#include "platform/shared/keyboard/TypingPlan.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

class Typist {
 public:
  // ownKeyUsable tells whether a keycode of the keymap may type its own
  // keysym (the tap refuses its grabbed keys: typing must not freeze on them).
  Typist(X11Connection& x11, Keymap& keymap, GlibMainLoop& loop, std::function<bool(KeyCode)> ownKeyUsable);
  ~Typist();
  Typist(const Typist&) = delete;
  Typist& operator=(const Typist&) = delete;

  // Every key pressed is released before this returns, modifiers last.
  void type(const std::vector<KeySym>& keysyms, const std::vector<KeySym>& modifiers);
  // Whether code holds a keysym only because this typist put it there.
  bool borrowed(KeyCode code) const;
  // The same from any thread, as it stands once a remap has been sent (the
  // tap, on its own thread, must know before it hears of the remap).
  bool borrowedNow(KeyCode code) const;

  // The focused application is asked to catch up (CatchUp) before a keycode
  // that typed keys is remapped, since it looks keycodes up as it handles
  // the keys, and again after a remap, before typing with it; then it gets
  // kSettleSeconds to read the new keymap. Without an answer within
  // kCatchUpTimeoutSeconds, a fixed pause stands in.
  static constexpr double kCatchUpTimeoutSeconds = 0.25;
  static constexpr double kSettleSeconds = 0.005;
  static constexpr double kUnansweredCatchUpSeconds = 0.040;
  static constexpr double kUnansweredSettleSeconds = 0.020;
  // Quiet time after which the spare keycodes are given back.
  static constexpr double kRestoreSeconds = 0.5;

 private:
  // plain: no Shift or other level is in effect, so the keymap's own keys
  // and the Shift levels of spare keycodes type what they hold.
  std::vector<TypingBatch> plan(const std::vector<KeySym>& keysyms, bool plain);
  void strike(const std::vector<TypingBatch>& batches, const std::vector<KeySym>& modifiers);
  bool isSpare(KeyCode code) const;
  bool holdsItsMapping(const SpareKey& spare) const;
  std::vector<SpareKey> currentSpares() const;
  void remap(const std::vector<std::pair<KeyCode, Levels>>& changes);
  void catchUp(double unansweredPause);
  void stroke(KeyCode code, bool down);
  void restore();
  void publishBorrowed();

  X11Connection& x11_;
  Keymap& keymap_;
  GlibMainLoop& loop_;
  std::function<bool(KeyCode)> ownKeyUsable_;
  CatchUp catchUp_;
  std::optional<Keymap::Key> shift_;
  std::vector<SpareKey> spares_;   // as this typist left them
  std::set<KeyCode> unconfirmed_;  // spare keycodes typed with since the application last caught up
  std::shared_ptr<platform::Cancellable> restoreTimer_;
  mutable std::mutex borrowedLock_;
  std::bitset<256> borrowedNow_;
};

}  // namespace linuxdesktop
