#pragma once
// The keyboard event tap: every key event of the session goes through the
// shortcut engine (or, while a recording runs, to the recorder), decided on
// the tap's own thread; what the keys decided then reaches the session on
// the main loop, in order.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "core/shortcuts/ShortcutEngine.h"
#include "native/protocol/Message.h"
#include "native/session/Failure.h"
#include "native/session/shortcuts/ShortcutConfig.h"
#include "native/session/shortcuts/ShortcutKeys.h"
#include "platform/KeyTap.h"
#include "platform/MainLoop.h"

namespace native {

class ShortcutListener {
 public:
  // What the listener tells the session, on the main loop.
  struct Hooks {
    // The engine's action for a shortcut.
    std::function<void(core::ShortcutEngine::Action action)> action;
    // The keys ended recording number with result.
    std::function<void(std::uint64_t recording, const Message& result)> recorded;
    // The tap was lost; it is enabled again right after.
    std::function<void()> lost;
  };

  ShortcutListener(platform::KeyTap& keyTap, platform::MainLoop& loop, Hooks hooks);
  ShortcutListener(const ShortcutListener&) = delete;
  ShortcutListener& operator=(const ShortcutListener&) = delete;

  // Creates the tap, or enables it again.
  std::expected<void, Failure> listen();
  // Whether the tap is there and enabled.
  bool listening() const;

  const ShortcutConfig& config() const { return config_; }
  // From now on the keys go through engine, made from config.
  void use(core::ShortcutEngine engine, ShortcutConfig config);
  // Whether the tap listens for every key (while a recording runs) or only
  // for the shortcuts; false when the tap cannot listen so.
  bool listenForEveryKey(bool every);
  // The session now holds a target, or none: what the tap listens for follows.
  void targetHeld(bool held);
  // The engine and the recorder the tap decides with.
  ShortcutKeys& keys() { return keys_; }

 private:
  // On the tap's thread: the decision for one event (true: swallow it),
  // whose consequences are posted to the main loop.
  bool handleKeyEvent(const keys::KeyEvent& event);
  // On the tap's thread too: the engine starts over there, the session hears
  // of it on the main loop.
  void tapLost();
  bool announceListening();

  platform::KeyTap& keyTap_;
  platform::MainLoop& loop_;
  Hooks hooks_;
  ShortcutConfig config_;
  ShortcutKeys keys_;
  std::optional<platform::KeyTap::Handle> tap_;
  bool everyKey_ = false;
  // What the tap's thread posts holds this weakly.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace native
