#include "core/media/TemporaryMute.h"

#include <utility>

namespace core {

TemporaryMute::TemporaryMute(Read read, Write write) : read_(std::move(read)), write_(std::move(write)) {}

std::expected<bool, TemporaryMute::Failure> TemporaryMute::begin() {
  if (started_) return std::unexpected(Failure::alreadyStarted);
  const std::optional<bool> muted = read_();
  // Nothing was touched: a later begin may try again.
  if (!muted) return std::unexpected(Failure::unavailable);
  started_ = true;
  if (*muted) return false;
  if (auto written = write_(true); !written) return std::unexpected(written.error());
  ownsMute_ = true;
  return true;
}

std::expected<bool, TemporaryMute::Failure> TemporaryMute::resume() {
  if (started_) return std::unexpected(Failure::alreadyStarted);
  const std::optional<bool> muted = read_();
  if (!muted) return std::unexpected(Failure::unavailable);
  if (!*muted) return begin();
  started_ = true;
  ownsMute_ = true;
  return true;
}

void TemporaryMute::observe(bool muted) {
  // Somebody else unmuted; a later mute is theirs, not ours to undo.
  if (!muted) ownsMute_ = false;
}

void TemporaryMute::restore() {
  if (!std::exchange(ownsMute_, false)) return;
  // A failed unmute is dropped: restore runs on the way out and has nobody to tell.
  if (read_() == true) static_cast<void>(write_(false));
}

}  // namespace core
