#pragma once
// The session-wide key tap: the shortcuts hear the user's keys through it,
// and a key they swallow reaches no application.
//
// Two kinds of desktop serve it. A tap that sees every key first (an X11
// tap over XInput 2 and key grabs, a macOS event tap) delivers every key
// down, key up and modifier change. A compositor that only reports the
// chords it was asked to bind (sway's IPC bindings, KDE's kglobalaccel)
// binds the chords of `Listening` and, for each press and release of one,
// delivers the key events that chord is made of (its modifiers going down,
// its key down; its key up, its modifiers going up): the engine then
// decides as it does for a tap that sees everything. The compositor has
// swallowed the bound key already, so what the listener answers changes
// nothing there; modifiers-only chords and a recording's every key are what
// such a desktop may not be able to give (`listenFor` says so).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/keys/KeyEvent.h"

namespace platform {

// What the session listens for, told again whenever it changes.
struct Listening {
  struct Chord {
    keys::Flags modifiers = 0;         // the chord's modifiers, by their side-specific bits
    std::optional<keys::KeyCode> key;  // absent: modifiers only
    friend bool operator==(const Chord&, const Chord&) = default;
  };
  std::vector<Chord> chords;        // hold, handsfree, paste
  std::vector<keys::KeyCode> keys;  // keys swallowed on their own: Escape while a dictation runs
  bool everyKey = false;            // a shortcut recording: every key, each swallowed
  friend bool operator==(const Listening&, const Listening&) = default;
};

class KeyTap {
 public:
  struct Handle {
    std::uint64_t id = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
  };
  // Why the tap stopped delivering: a key was not decided in time (or the
  // tap's connection broke), or a key could not be claimed (another program
  // holds it). Either way the session starts its shortcuts over and enables
  // the tap again.
  enum class Loss { timedOut, keyTaken };
  // Called on a thread of the tap's own, never the main loop, so that no
  // work of the session delays a key: it answers at once (true: swallow),
  // touching only what it shares safely, and posts the rest to the main
  // loop. A key whose answer does not come within a bound is let through,
  // and the tap is lost.
  struct Listener {
    std::function<bool(const keys::KeyEvent& event)> key;
    std::function<void(Loss loss)> lost;
  };

  virtual ~KeyTap() = default;
  // Whether this process may hear the whole session's keys.
  virtual bool mayListen() = 0;
  // One tap at a time: opening another replaces the first.
  virtual std::optional<Handle> open(Listener listener) = 0;
  virtual bool isEnabled(Handle tap) = 0;
  virtual void enable(Handle tap) = 0;
  // From any thread, the listener's own included. False when the desktop
  // cannot listen so (a compositor that binds no modifiers-only chord, or
  // cannot hand over every key for a recording).
  virtual bool listenFor(Handle tap, const Listening& listening) = 0;
  // The modifiers held right now: a recording starts from them.
  virtual keys::Flags heldModifiers() = 0;
};

}  // namespace platform
