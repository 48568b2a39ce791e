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

ShortcutListener::ShortcutListener(platform::EventServices& events, platform::MainLoop& loop, Hooks hooks)
    : events_(events), loop_(loop), hooks_(std::move(hooks)), keys_(engineOf(config_)) {}

std::expected<void, Failure> ShortcutListener::listen() {
  auto ensured = core::ShortcutMonitor::ensure(
      tap_,
      [&]() -> std::optional<platform::EventTap> {
        auto created = events_.createTap(
            [this, alive = std::weak_ptr<int>(lifetime_)](std::uint32_t type, const platform::KeyboardEvent& event) {
              return alive.lock() && handleKeyEvent(type, event);
            });
        if (created) {
          tap_ = created;
          keys_.setTap(*created);
        }
        return created;
      },
      [&](platform::EventTap handle) { return events_.tapIsEnabled(handle); },
      [&](platform::EventTap handle) { events_.tapEnable(handle, true); });
  if (!ensured) return std::unexpected(Failure::eventTapUnavailable);
  tap_ = *ensured;
  announceSwallowableKeys();
  return {};
}

bool ShortcutListener::listening() const { return tap_ && events_.tapIsEnabled(*tap_); }

void ShortcutListener::use(ShortcutEngine engine, ShortcutConfig config) {
  keys_.replace(std::move(engine));
  config_ = std::move(config);
  announceSwallowableKeys();
}

void ShortcutListener::swallowEveryKey(bool every) {
  swallowEveryKey_ = every;
  announceSwallowableKeys();
}

void ShortcutListener::announceSwallowableKeys() {
  if (!tap_) return;
  events_.setSwallowableKeys(*tap_, keys_.swallowableKeys(), swallowEveryKey_);
}

// On the tap's thread: only the keys (under their own lock) and what is
// posted to the main loop are touched here; the rest waits for the main loop.
bool ShortcutListener::handleKeyEvent(std::uint32_t type, const platform::KeyboardEvent& event) {
  std::weak_ptr<int> alive = lifetime_;
  if (type == platform::kCGEventTapDisabledByTimeout || type == platform::kCGEventTapDisabledByUserInput) {
    keys_.disabled();
    loop_.post([this, alive] {
      if (!alive.lock()) return;
      hooks_.disabled();
      if (tap_) events_.tapEnable(*tap_, true);
    });
    return false;
  }
  ShortcutKeys::Decision decision = keys_.decide(type, event);
  if (decision.recorded) {
    // The keyboard is let go at once, not once the main loop gets to it: a
    // key pressed meanwhile must reach its application.
    if (auto handle = keys_.tap()) events_.setSwallowableKeys(*handle, keys_.swallowableKeys(), false);
    Message result = std::visit(OutcomeResult{}, *decision.recorded);
    loop_.post([this, alive, number = decision.recording, result = std::move(result)] {
      if (alive.lock()) hooks_.recorded(number, result);
    });
  }
  if (decision.action) {
    loop_.post([this, alive, action = *decision.action, changesTarget = decision.changesTarget] {
      if (!alive.lock()) return;
      hooks_.action(action);
      if (changesTarget) keys_.arrived();
    });
  }
  return decision.swallow;
}

}  // namespace native
