#include "platform/linux/audio/AudioListeners.h"

namespace linuxdesktop {

std::uint64_t AudioListeners::add(const AudioTarget& target, std::function<void()> block) {
  std::uint64_t token = nextToken_++;
  listeners_.emplace(token, Listener{target, std::move(block)});
  return token;
}

void AudioListeners::remove(std::uint64_t token) { listeners_.erase(token); }

void AudioListeners::notify(const AudioTarget& target) {
  for (const auto& [token, listener] : listeners_) {
    if (listener.target == target) waiting_.push_back(token);
  }
  if (!waiting_.empty()) schedule();
}

bool AudioListeners::any(AudioTarget::Kind kind) const {
  for (const auto& [token, listener] : listeners_) {
    if (listener.target.kind == kind) return true;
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
    std::function<void()> block = found->second.block;  // the block may remove its own listener
    block();
  }
}

}  // namespace linuxdesktop
