/*
 * Sends large selections piecewise, paced by the requestor. start writes the marker and records a
 * transfer; from then on each PropertyDelete that handle receives leads to one sendNext. The
 * deletion after the empty chunk ends the transfer. A timer runs while transfers exist and drops
 * those that made no progress, and a window is unwatched when its last transfer goes.
 */
#include "platform/linux/clipboard/IncrSend.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/linux/clipboard/Property.h"

namespace linuxdesktop::clipboard {

namespace {

// A requestor that takes no chunk for this long has given up.
constexpr double kStalledSeconds = 5.0;
constexpr double kSweepSeconds = 1.0;

}  // namespace

// XMaxRequestSize counts 4-byte units. With 65535 units this gives 262140 - 256 = 261884 bytes,
// leaving room for the request header, and the mask keeps it a multiple of 4.
IncrSender::IncrSender(X11Connection& x11, GlibMainLoop& loop)
    : x11_(x11),
      loop_(loop),
      chunkBytes_((static_cast<std::size_t>(XMaxRequestSize(x11.display())) * 4 - 256) & ~std::size_t{3}) {}

IncrSender::~IncrSender() {
  // The timer's callback captures this and must not outlive the sender.
  if (sweeper_) sweeper_->cancel();
}

void IncrSender::watch(::Window requestor, long mask) {
  // The requestor can vanish at any moment, and selecting input on a dead window is an X error.
  x11_.trapErrors([&] { XSelectInput(x11_.display(), requestor, mask); });
}

bool IncrSender::start(::Window requestor, Atom property, Atom type, int format,
                       std::shared_ptr<const platform::Bytes> data) {
  // A requestor asking again for the same property starts over.
  auto same = std::ranges::find_if(
      transfers_, [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
  if (same != transfers_.end()) drop(static_cast<std::size_t>(same - transfers_.begin()));
  // Watch before the marker goes out: the requestor deletes it as soon as it is told.
  watch(requestor, PropertyChangeMask | StructureNotifyMask);
  // The marker carries the total size as one 32-bit item, which Xlib takes as an unsigned long.
  unsigned long size = data->size();
  if (!writeProperty(x11_, requestor, property, x11_.atom("INCR"), 32, wordBytes({&size, 1}))) {
    unwatchIfIdle(requestor);
    return false;
  }
  // No data goes out yet: the requestor's deletion of the marker triggers the first chunk.
  transfers_.push_back({requestor, property, type, format, std::move(data), 0, false, loop_.now()});
  if (!sweeper_) sweeper_ = loop_.after(kSweepSeconds, [this] { sweep(); });
  return true;
}

// With 261884-byte chunks, 600000 bytes of format 8 go out as 261884, 261884, 76232 and 0 bytes;
// the next deletion finds ended set and returns false.
bool IncrSender::sendNext(Transfer& transfer) {
  if (transfer.ended) return false;
  std::size_t unit = static_cast<std::size_t>(transfer.format / 8);
  // Rounded down to whole items, so that a 16- or 32-bit item is never split between chunks.
  std::size_t size = std::min(chunkBytes_ / unit * unit, transfer.data->size() - transfer.sent);
  std::span<const std::uint8_t> chunk(transfer.data->data() + transfer.sent, size);
  if (!writeProperty(x11_, transfer.requestor, transfer.property, transfer.type, transfer.format, chunk)) return false;
  transfer.sent += size;
  transfer.ended = size == 0;
  transfer.lastProgress = loop_.now();
  return true;
}

bool IncrSender::handle(const XEvent& event) {
  if (event.type == DestroyNotify) {
    ::Window gone = event.xdestroywindow.window;
    bool ours = std::ranges::any_of(transfers_, [&](const Transfer& t) { return t.requestor == gone; });
    // The window no longer exists, so the transfers are erased directly, with no event mask to
    // take back.
    std::erase_if(transfers_, [&](const Transfer& t) { return t.requestor == gone; });
    return ours;
  }
  // Our own writes come back as PropertyNewValue and must not count as the requestor taking a
  // chunk.
  if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) return false;
  auto found = std::ranges::find_if(transfers_, [&](const Transfer& t) {
    return t.requestor == event.xproperty.window && t.property == event.xproperty.atom;
  });
  if (found == transfers_.end()) return false;
  if (!sendNext(*found)) drop(static_cast<std::size_t>(found - transfers_.begin()));
  return true;
}

void IncrSender::drop(std::size_t index) {
  ::Window requestor = transfers_[index].requestor;
  transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
  unwatchIfIdle(requestor);
}

// The window is another client's: we stop listening once we have nothing more for it.
void IncrSender::unwatchIfIdle(::Window requestor) {
  if (std::ranges::none_of(transfers_, [&](const Transfer& t) { return t.requestor == requestor; })) {
    watch(requestor, NoEventMask);
  }
}

void IncrSender::sweep() {
  sweeper_.reset();
  double now = loop_.now();
  // Runs backwards because drop erases the entry at i, which shifts only the entries already
  // visited. Checked each second, a stalled transfer goes after a little more than 5 seconds.
  for (std::size_t i = transfers_.size(); i-- > 0;) {
    if (now - transfers_[i].lastProgress > kStalledSeconds) drop(i);
  }
  if (!transfers_.empty()) sweeper_ = loop_.after(kSweepSeconds, [this] { sweep(); });
}

}  // namespace linuxdesktop::clipboard
