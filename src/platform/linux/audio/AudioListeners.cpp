#include "platform/linux/audio/AudioListeners.h"

namespace linuxdesktop {

std::shared_ptr<void> AudioListeners::add(Watched watched, std::function<void()> changed) {
  std::uint64_t token = nextToken_++;
  listeners_.emplace(token, Listener{std::move(watched), std::move(changed)});
  // The token points at the listeners only to be told apart from no token;
  // its end takes the watch out. The handler may drop its own token.
  return std::shared_ptr<void>(this, [weak = weak_from_this(), token](void*) {
    if (auto self = weak.lock()) self->listeners_.erase(token);
  });
}

void AudioListeners::notify(const Watched& watched) {
  for (const auto& [token, listener] : listeners_) {
    if (listener.watched == watched) waiting_.push_back(token);
  }
  if (!waiting_.empty()) schedule();
}

bool AudioListeners::anyOfDefaultSink() const {
  for (const auto& [token, listener] : listeners_) {
    if (!listener.watched) return true;
  }
  return false;
}

AudioListeners::Call::~Call() {
  if (--listeners_.calls_ == 0 && !listeners_.waiting_.empty()) listeners_.schedule();
}

void AudioListeners::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  loop_.post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->deliver();
  });
}

// Posted work may also run inside a call (when the call was not made from
// posted work itself); then the call's end schedules the delivery again.
void AudioListeners::deliver() {
  scheduled_ = false;
  while (calls_ == 0 && !waiting_.empty()) {
    std::uint64_t token = waiting_.front();
    waiting_.pop_front();
    auto found = listeners_.find(token);
    if (found == listeners_.end()) continue;
    std::function<void()> changed = found->second.changed;  // the handler may drop its own watch
    changed();
  }
}

}  // namespace linuxdesktop
