#include "native/session/shortcuts/ShortcutListener.h"

#include "core/shortcuts/ShortcutMonitor.h"

namespace native {

using core::ShortcutEngine;

namespace {

ShortcutEngine engineOf(const ShortcutConfig& config) {
  // The default texts always parse: failing here is a defect of the program.
  return ShortcutEngine::make(config.hold, config.handsfree, config.paste, config.escapeCancels).value();
}

struct OutcomeResult {
  Message operator()(const core::ShortcutRecorder::Recorded& recorded) const {
    return Message{{"shortcut", recorded.shortcut}};
  }
  Message operator()(const core::ShortcutRecorder::Rejected& rejected) const {
    return Message{{"rejected", core::ShortcutRecorder::text(rejected.rejection)}};
  }
  Message operator()(const core::ShortcutRecorder::Cancelled&) const { return Message{{"cancelled", true}}; }
};

}  // namespace

ShortcutListener::ShortcutListener(platform::KeyTap& keyTap, platform::MainLoop& loop, Hooks hooks)
    : keyTap_(keyTap), loop_(loop), hooks_(std::move(hooks)), keys_(engineOf(config_)) {}

std::expected<void, Failure> ShortcutListener::listen() {
  auto ensured = core::ShortcutMonitor::ensure(
      tap_,
      [&]() -> std::optional<platform::KeyTap::Handle> {
        std::weak_ptr<int> alive = lifetime_;
        auto opened = keyTap_.open({[this, alive](const keys::KeyEvent& event) {
                                      return alive.lock() && handleKeyEvent(event);
                                    },
                                    [this, alive](platform::KeyTap::Loss) {
                                      if (alive.lock()) tapLost();
                                    }});
        if (opened) {
          tap_ = opened;
          keys_.setTap(*opened);
        }
        return opened;
      },
      [&](platform::KeyTap::Handle handle) { return keyTap_.isEnabled(handle); },
      [&](platform::KeyTap::Handle handle) { keyTap_.enable(handle); });
  if (!ensured) return std::unexpected(Failure::eventTapUnavailable);
  tap_ = *ensured;
  announceListening();
  return {};
}

bool ShortcutListener::listening() const { return tap_ && keyTap_.isEnabled(*tap_); }

void ShortcutListener::use(ShortcutEngine engine, ShortcutConfig config) {
  keys_.replace(std::move(engine));
  config_ = std::move(config);
  announceListening();
}

bool ShortcutListener::listenForEveryKey(bool every) {
  everyKey_ = every;
  return announceListening();
}

void ShortcutListener::targetHeld(bool held) {
  keys_.publishTarget(held);
  announceListening();
}

bool ShortcutListener::announceListening() {
  return tap_ && keyTap_.listenFor(*tap_, keys_.listening(everyKey_));
}

void ShortcutListener::tapLost() {
  keys_.disabled();
  loop_.post([this, alive = std::weak_ptr<int>(lifetime_)] {
    if (!alive.lock()) return;
    hooks_.lost();
    if (tap_) keyTap_.enable(*tap_);
  });
}

// On the tap's thread: only the keys (under their own lock) and what is
// posted to the main loop are touched here; the rest waits for the main loop.
bool ShortcutListener::handleKeyEvent(const keys::KeyEvent& event) {
  std::weak_ptr<int> alive = lifetime_;
  ShortcutKeys::Decision decision = keys_.decide(event);
  if (decision.recorded) {
    // The keyboard is let go at once, not once the main loop gets to it: a
    // key pressed meanwhile must reach its application.
    if (auto handle = keys_.tap()) keyTap_.listenFor(*handle, keys_.listening(false));
    Message result = std::visit(OutcomeResult{}, *decision.recorded);
    loop_.post([this, alive, number = decision.recording, result = std::move(result)] {
      if (alive.lock()) hooks_.recorded(number, result);
    });
  }
  if (decision.action) {
    loop_.post([this, alive, action = *decision.action, changesTarget = decision.changesTarget] {
      if (!alive.lock()) return;
      hooks_.action(action);
      if (!changesTarget) return;
      keys_.arrived();
      announceListening();
    });
  }
  // A capture or a cancel on its way changes what the keyboard takes a held
  // target to be, and so whether Escape is listened for, from the next key on.
  if (decision.changesTarget) {
    if (auto handle = keys_.tap()) keyTap_.listenFor(*handle, keys_.listening(false));
  }
  return decision.swallow;
}

}  // namespace native
