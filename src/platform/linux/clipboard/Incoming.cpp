/*
 * Collects one conversion's answer as a small state machine driven by handle. A SelectionNotify
 * moves it from waiting to done, to failed, or to chunks when the reply has type INCR. In chunks,
 * each new property value is read and deleted, which asks the owner for the next, until an empty
 * one completes the data for take.
 */
#include "platform/linux/clipboard/Incoming.h"

namespace linuxdesktop::clipboard {

namespace {

// More than any pasteboard copy may hold: an owner that keeps sending is cut off.
constexpr std::size_t kMaxTransferBytes = 256u << 20;

}  // namespace

Incoming::Incoming(X11Connection& x11, ::Window window, Atom target, Atom property)
    : x11_(x11), window_(window), target_(target), property_(property), incr_(x11.atom("INCR")) {}

bool Incoming::handle(const XEvent& event) {
  if (event.type == SelectionNotify && event.xselection.requestor == window_) {
    // A reply for another target, or one that comes after the first, is consumed without effect.
    if (state_ == State::waiting && event.xselection.target == target_) onReply(event.xselection);
    return true;
  }
  if (event.type == PropertyNotify && event.xproperty.window == window_) {
    if (state_ == State::chunks && event.xproperty.atom == property_ && event.xproperty.state == PropertyNewValue) {
      onChunk();
    }
    return true;
  }
  return false;
}

void Incoming::onReply(const XSelectionEvent& reply) {
  // Failure is assumed first, so that each early return below leaves the transfer finished.
  state_ = State::failed;
  if (reply.property == None) return;
  // Deleting the property is what asks an INCR owner for its first chunk.
  std::optional<PropertyValue> value = readProperty(x11_, window_, reply.property, true);
  if (!value) return;
  if (value->type == incr_) {
    // Chunks arrive on the property the reply names. value_ is left untouched, and its type None
    // later marks the first chunk.
    property_ = reply.property;
    state_ = State::chunks;
    return;
  }
  value_ = std::move(*value);
  state_ = State::done;
}

void Incoming::onChunk() {
  std::optional<PropertyValue> chunk = readProperty(x11_, window_, property_, true);
  bool first = value_.type == None;
  // The total is checked before appending: with 200 MiB held, a 60 MiB chunk fails the transfer at
  // the 256 MiB limit. A format that changes midway fails it too.
  if (!chunk || (!first && chunk->format != value_.format) ||
      value_.bytes.size() + chunk->bytes.size() > kMaxTransferBytes) {
    state_ = State::failed;
    return;
  }
  if (first) {
    value_.type = chunk->type;
    value_.format = chunk->format;
  }
  if (chunk->bytes.empty()) {
    state_ = State::done;
    return;
  }
  value_.bytes.insert(value_.bytes.end(), chunk->bytes.begin(), chunk->bytes.end());
}

std::optional<PropertyValue> Incoming::take() {
  if (state_ != State::done) return std::nullopt;
  // The bytes are moved out, so a finished transfer is to be taken once.
  return std::move(value_);
}

}  // namespace linuxdesktop::clipboard
