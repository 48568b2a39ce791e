/*
 * Types a list of keysyms by faking key events, remapping spare keycodes for what the keymap
 * cannot type directly. Each call to type reloads the keymap, works out the spares, plans batches
 * and strikes them, with the remaps of a batch sent before its strokes. spares_ remembers between
 * calls what was borrowed, until a timer or the destructor has restore give it back. Only
 * borrowedNow_ is shared with other threads, under its own lock.
 */
#include "platform/linux/keyboard/Typist.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

namespace linuxdesktop {

namespace {

bool anyKey(KeyCode) { return true; }

}  // namespace

Typist::Typist(X11Connection& x11, Keymap& keymap, GlibMainLoop& loop, std::function<bool(KeyCode)> ownKeyUsable)
    : x11_(x11), keymap_(keymap), loop_(loop), ownKeyUsable_(std::move(ownKeyUsable)), catchUp_(x11, loop) {}

Typist::~Typist() {
  // The timer's callback uses this object, so it is cancelled before the keycodes are given back
  // here.
  if (restoreTimer_) restoreTimer_->cancel();
  restore();
}

void Typist::type(const std::vector<KeySym>& keysyms, const std::vector<KeySym>& modifiers) {
  if (!x11_.alive()) return;
  Display* display = x11_.display();
  x11_.trapErrors([&] {
    keymap_.reload();
    // Needs the fresh keymap: it compares what the server holds now with what the last call left
    // in spares_.
    spares_ = currentSpares();
    shift_ = keymap_.find(XK_Shift_L, anyKey);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    // Applications change the case of letters under Caps Lock, whichever key
    // types them: lift it while typing.
    unsigned capsLock = state.locked_mods & LockMask;
    if (capsLock) XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
    // With Shift held (or another level or group in effect), the keymap's
    // own keys would type something else; spare keycodes hold the same
    // keysym on every level.
    bool plain = ((state.mods & ~capsLock) & (ShiftMask | LockMask | Mod5Mask)) == 0 && state.group == 0;
    strike(plan(keysyms, plain), modifiers);
    if (capsLock) XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
  });
  if (std::ranges::any_of(spares_, [this](const SpareKey& s) { return borrowed(s.code); })) {
    // Each call that leaves keycodes borrowed starts the wait anew, so a run of calls keeps its
    // mappings and restore comes 0.5 s after the last.
    if (restoreTimer_) restoreTimer_->cancel();
    restoreTimer_ = loop_.after(kRestoreSeconds, [this] { restore(); });
  }
}

std::vector<TypingBatch> Typist::plan(const std::vector<KeySym>& keysyms, bool plain) {
  auto ownKey = [&](KeySym keysym) -> std::optional<Stroke> {
    if (!plain) return std::nullopt;
    // Spares are passed over even when they hold the keysym: their mapping is temporary, and
    // planTyping gets them separately.
    auto key = keymap_.find(keysym, [&](KeyCode code) { return !isSpare(code) && ownKeyUsable_(code); });
    // strike dereferences shift_ unchecked, so a key that needs Shift is refused when the keymap
    // has no XK_Shift_L; planTyping hears the same through its last argument.
    if (!key || (key->shift && !shift_)) return std::nullopt;
    return Stroke{key->code, key->shift};
  };
  return planTyping(keysyms, ownKey, spares_, plain && shift_);
}

void Typist::strike(const std::vector<TypingBatch>& batches, const std::vector<KeySym>& modifiers) {
  std::vector<KeyCode> held;
  // A modifier that no key holds is left out, and the rest is typed without it.
  for (KeySym modifier : modifiers)
    if (auto key = keymap_.find(modifier, anyKey)) held.push_back(key->code);
  for (KeyCode code : held) stroke(code, true);
  for (const TypingBatch& batch : batches) {
    remap(batch.remap);
    for (const Stroke& s : batch.strokes) {
      if (s.shift) stroke(shift_->code, true);
      stroke(s.code, true);
      stroke(s.code, false);
      if (s.shift) stroke(shift_->code, false);
      if (isSpare(s.code)) unconfirmed_.insert(s.code);
    }
  }
  for (auto code = held.rbegin(); code != held.rend(); ++code) stroke(*code, false);
}

bool Typist::isSpare(KeyCode code) const { return std::ranges::find(spares_, code, &SpareKey::code) != spares_.end(); }

bool Typist::borrowed(KeyCode code) const {
  auto spare = std::ranges::find(spares_, code, &SpareKey::code);
  return spare != spares_.end() && mapping(*spare)[0] != NoSymbol;
}

// False once another program has remapped the keycode: the mapping is then no longer this typist's
// to reuse or to clear.
bool Typist::holdsItsMapping(const SpareKey& spare) const {
  Levels levels = mapping(spare);
  return keymap_.keysym(spare.code, 0) == levels[0] && keymap_.keysym(spare.code, 1) == levels[1];
}

// Free keycodes, and those still holding what this typist put there.
// Keycode 8 is left alone: it stands for the evdev code 0, which some
// toolkits drop.
std::vector<SpareKey> Typist::currentSpares() const {
  std::vector<SpareKey> spares;
  for (int code = keymap_.minKeycode(); code <= keymap_.maxKeycode(); ++code) {
    auto keycode = static_cast<KeyCode>(code);
    if (keycode == 8) continue;
    auto previous = std::ranges::find(spares_, keycode, &SpareKey::code);
    bool known = previous != spares_.end();
    // Three outcomes: a keycode still holding our keysyms keeps its entry, an unmapped one starts
    // empty but keeps its lastUse, and one that somebody else has mapped drops out of the list.
    if (known && mapping(*previous)[0] != NoSymbol && holdsItsMapping(*previous))
      spares.push_back(*previous);
    else if (keymap_.unmapped(keycode))
      spares.push_back({keycode, {NoSymbol, NoSymbol}, known ? previous->lastUse : std::array<std::uint64_t, 2>{}});
  }
  return spares;
}

void Typist::remap(const std::vector<std::pair<KeyCode, Levels>>& changes) {
  if (changes.empty()) return;
  // Only a keycode that has typed since the last catch-up needs this wait. Remapping one that has
  // not been struck yet goes ahead at once.
  if (std::ranges::any_of(changes, [this](const auto& change) { return unconfirmed_.contains(change.first); }))
    catchUp(kUnansweredCatchUpSeconds);
  // Spare keycodes are rarely adjacent; a change is one keycode each, and
  // the wait covers them all. Both levels are always given: a letter alone
  // would get its capital on the second.
  publishBorrowed();
  for (auto [code, levels] : changes) XChangeKeyboardMapping(x11_.display(), code, 2, levels.data(), 1);
  catchUp(kUnansweredSettleSeconds);
  loop_.pause(kSettleSeconds);
}

void Typist::catchUp(double unansweredPause) {
  // The server must have processed the requests sent so far before the application is asked
  // whether it has caught up.
  XSync(x11_.display(), False);
  if (!catchUp_.wait(kCatchUpTimeoutSeconds)) loop_.pause(unansweredPause);
  // Cleared without an answer too: the fixed pause counts as one.
  unconfirmed_.clear();
}

void Typist::stroke(KeyCode code, bool down) { XTestFakeKeyEvent(x11_.display(), code, down, CurrentTime); }

void Typist::restore() {
  if (!x11_.alive()) return;
  // Strokes the application has not looked up yet would lose their keysyms if the keycodes were
  // cleared now.
  if (!unconfirmed_.empty()) catchUp(kUnansweredCatchUpSeconds);
  x11_.trapErrors([&] {
    keymap_.reload();
    for (SpareKey& spare : spares_) {
      if (!borrowed(spare.code)) continue;
      KeySym none = NoSymbol;
      if (holdsItsMapping(spare)) XChangeKeyboardMapping(x11_.display(), spare.code, 1, &none, 1);
      // Forgotten even when the mapping was not cleared: what the keycode holds now belongs to
      // someone else.
      spare.keysyms = {NoSymbol, NoSymbol};
    }
  });
  publishBorrowed();
}

bool Typist::borrowedNow(KeyCode code) const {
  std::lock_guard guard(borrowedLock_);
  return borrowedNow_.test(code);
}

void Typist::publishBorrowed() {
  std::bitset<256> now;
  for (const SpareKey& spare : spares_)
    if (borrowed(spare.code)) now.set(spare.code);
  // The set is built before locking, so the tap's thread waits for no more than the copy.
  std::lock_guard guard(borrowedLock_);
  borrowedNow_ = now;
}

}  // namespace linuxdesktop
