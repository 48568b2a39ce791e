/*
 * Keeps one tap at a time: open() replaces the SwayTapThread and returns a new number as its
 * handle, and the later calls reach the thread through tap(), which checks that number. lock_
 * covers the look-up and the exchange of tap_; the previous tap is stopped and the new one started
 * outside it.
 */
#include "platform/wayland/sway/SwayKeyTap.h"

#include "platform/wayland/sway/SwayIpc.h"
#include "platform/wayland/sway/SwayTapThread.h"

namespace waylanddesktop::sway {

SwayKeyTap::SwayKeyTap(std::string socket) : socket_(std::move(socket)) {}

SwayKeyTap::~SwayKeyTap() = default;

bool SwayKeyTap::mayListen() {
  auto ipc = SwayIpc::connect(socket_);
  return ipc && ipc->request(Request::getVersion);
}

std::optional<platform::KeyTap::Handle> SwayKeyTap::open(Listener listener) {
  std::unique_ptr<SwayTapThread> previous;
  {
    std::lock_guard guard(lock_);
    previous = std::move(tap_);
  }
  previous.reset();  // outside the lock: its listener may be asking for the tap
  auto created = std::make_unique<SwayTapThread>(socket_, std::move(listener));
  if (!created->opened()) return std::nullopt;
  std::lock_guard guard(lock_);
  tap_ = std::move(created);
  return Handle{++tapId_};
}

SwayTapThread* SwayKeyTap::tap(Handle handle) const {
  std::lock_guard guard(lock_);
  // After a second open tapId_ is 2, so handle 1 finds nothing. After a failed open the last
  // number still matches, but tap_ is empty and the result is null as well.
  return handle.id == tapId_ ? tap_.get() : nullptr;
}

bool SwayKeyTap::isEnabled(Handle handle) {
  SwayTapThread* found = tap(handle);
  return found != nullptr && found->enabled();
}

void SwayKeyTap::enable(Handle handle) {
  if (SwayTapThread* found = tap(handle)) found->enable();
}

bool SwayKeyTap::listenFor(Handle handle, const platform::Listening& listening) {
  SwayTapThread* found = tap(handle);
  return found != nullptr && found->listenFor(listening);
}

}  // namespace waylanddesktop::sway
