#pragma once
// A lease on one on/off mute setting: it unmutes on restore only what it
// muted itself, and only while that mute still stands.

#include <expected>
#include <functional>
#include <optional>

namespace core {

class TemporaryMute {
 public:
  enum class Failure { unavailable, alreadyStarted };
  using Read = std::function<std::optional<bool>()>;
  using Write = std::function<std::expected<void, Failure>(bool muted)>;

  TemporaryMute(Read read, Write write);

  // True when this lease muted the setting, false when it was muted already.
  std::expected<bool, Failure> begin();
  // begin() for a setting whose mute was ours before and could not be undone
  // (the device was out of reach): a setting still muted is taken as this
  // lease's own, so it is undone at restore. Always true when it succeeds.
  std::expected<bool, Failure> resume();
  void observe(bool muted);
  void restore();

  bool ownsMute() const { return ownsMute_; }
  bool started() const { return started_; }

 private:
  Read read_;
  Write write_;
  bool ownsMute_ = false;
  bool started_ = false;
};

}  // namespace core
