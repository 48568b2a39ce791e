/*
 * Reads and sets the Wayland selection, with all its protocol objects on one private event queue.
 * Compositor events fill a Device with offers and a change count, and a round trip brings these up
 * to date before a count, a snapshot or a write is answered. Reading blocks the caller on a pipe,
 * one type at a time, up to a deadline. Serving works the other way: a send event starts a Writer,
 * which the GLib main loop drives. A non-null source_ marks the selection as ours until a
 * cancelled event clears it.
 */
#include "platform/wayland/clipboard/DataControlClipboard.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace waylanddesktop {

namespace {

using linuxdesktop::clipboard::isMetaTarget;
using linuxdesktop::clipboard::servedTargets;
using platform::Bytes;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A requester that stops reading is given up after this long without progress.
constexpr double kStalledWriterSeconds = 5.0;

}  // namespace

// Owns its protocol object and destroys it when dropped. It cannot be copied or moved, as its
// address is the listener's data.
struct DataControlClipboard::Offer {
  explicit Offer(zwlr_data_control_offer_v1* announced) : offer(announced) {}
  Offer(const Offer&) = delete;
  Offer& operator=(const Offer&) = delete;
  ~Offer() { zwlr_data_control_offer_v1_destroy(offer); }
  zwlr_data_control_offer_v1* offer;
  std::vector<std::string> types;
};

// One data device: the offers it announced, the clipboard's, and how many
// times the clipboard changed.
struct DataControlClipboard::Device {
  explicit Device(zwlr_data_control_device_v1* made) : device(made) {}
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device() {
    offers.clear();
    selection.reset();
    // Null after a finished event, which has destroyed the device already.
    if (device != nullptr) zwlr_data_control_device_v1_destroy(device);
  }
  zwlr_data_control_device_v1* device;
  std::vector<std::unique_ptr<Offer>> offers;  // announced, not yet the selection
  std::unique_ptr<Offer> selection;
  std::int64_t changes = 0;
};

// One transfer of our data to a requester, over a non-blocking pipe served
// from the main loop: a slow reader never holds the loop.
class DataControlClipboard::Writer {
 public:
  // Takes over fd and closes it in the destructor. The bytes are shared, so a transfer under way
  // survives dropSource clearing served_.
  Writer(DataControlClipboard& owner, int fd, std::shared_ptr<const Bytes> data)
      : owner_(owner), fd_(fd), data_(std::move(data)), progress_(now()) {
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    watch_ = g_unix_fd_add(fd_, G_IO_OUT, onWritable, this);
    timer_ = g_timeout_add_seconds(1, onTimer, this);
  }
  ~Writer() {
    if (watch_ != 0) g_source_remove(watch_);
    if (timer_ != 0) g_source_remove(timer_);
    close(fd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Writes what the pipe takes; false when done or failed.
  bool step() {
    while (offset_ < data_->size()) {
      ssize_t wrote = ::write(fd_, data_->data() + offset_, data_->size() - offset_);
      if (wrote > 0) {
        offset_ += static_cast<std::size_t>(wrote);
        progress_ = now();
      } else if (wrote < 0 && errno == EINTR) {
        continue;
      } else {
        // A full pipe (EAGAIN) keeps the transfer going: the watch calls step again, which resumes
        // at offset_. Other errors end it.
        return wrote < 0 && errno == EAGAIN;
      }
    }
    return false;
  }

 private:
  static gboolean onWritable(gint, GIOCondition, gpointer self) {
    auto* writer = static_cast<Writer*>(self);
    if (writer->step()) return G_SOURCE_CONTINUE;
    // The return value removes this watch, so its id is zeroed first: finished destroys the
    // writer, and the destructor would otherwise remove the same source again. Nothing may touch
    // writer after that call.
    writer->watch_ = 0;
    writer->owner_.finished(writer);
    return G_SOURCE_REMOVE;
  }
  static gboolean onTimer(gpointer self) {
    auto* writer = static_cast<Writer*>(self);
    // Ticks come about a second apart, so the limit is checked coarsely: with ticks 4.6 and 5.6
    // seconds after the last written byte, the writer is dropped at the second one.
    if (now() - writer->progress_ < kStalledWriterSeconds) return G_SOURCE_CONTINUE;
    writer->timer_ = 0;
    writer->owner_.finished(writer);
    return G_SOURCE_REMOVE;
  }

  DataControlClipboard& owner_;
  int fd_;
  std::shared_ptr<const Bytes> data_;
  std::size_t offset_ = 0;
  double progress_;
  guint watch_ = 0;
  guint timer_ = 0;
};

// The compositor's events about the selection, our offers and our source.
struct DataControlEvents {
  using Clipboard = DataControlClipboard;
  static void dataOffer(void* self, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer);
  static void selection(void* self, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer);
  static void finished(void* self, zwlr_data_control_device_v1*);
  static void primarySelection(void* self, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer);
  static void offerType(void* offer, zwlr_data_control_offer_v1*, const char* type);
  static void send(void* self, zwlr_data_control_source_v1* source, const char* type, std::int32_t fd);
  static void cancelled(void* self, zwlr_data_control_source_v1* source);

  // The entries are positional and must follow the order in which the protocol declares its
  // events.
  static constexpr zwlr_data_control_device_v1_listener deviceListener{dataOffer, selection, finished, primarySelection};
  static constexpr zwlr_data_control_offer_v1_listener offerListener{offerType};
  static constexpr zwlr_data_control_source_v1_listener sourceListener{send, cancelled};
};

std::unique_ptr<DataControlClipboard> DataControlClipboard::create(WaylandConnection& connection) {
  if (!connection.has(zwlr_data_control_manager_v1_interface.name) || !connection.has(wl_seat_interface.name)) {
    return nullptr;
  }
  std::unique_ptr<DataControlClipboard> clipboard(new DataControlClipboard(connection, connection.createQueue()));
  // This round trip lets the compositor report the present selection before anyone asks for it;
  // that report already counts as one change.
  if (!clipboard->device_ || !clipboard->current()) return nullptr;
  return clipboard;
}

DataControlClipboard::DataControlClipboard(WaylandConnection& connection, std::unique_ptr<EventQueue> queue)
    : connection_(connection), queue_(std::move(queue)) {
  seat_ = static_cast<wl_seat*>(connection_.bind(wl_seat_interface, 1, 1, *queue_));
  // Version 2 adds the primary selection event. Version 1 is accepted too and simply never sends
  // it.
  manager_ = static_cast<zwlr_data_control_manager_v1*>(
      connection_.bind(zwlr_data_control_manager_v1_interface, 1, 2, *queue_));
  // device_ stays null, which create takes as failure.
  if (seat_ == nullptr || manager_ == nullptr) return;
  device_ = makeDevice();
}

// The listener is given the heap address of the Device, which stays the same when the pointer is
// moved. Each device gets its own announcements and keeps its own count.
std::unique_ptr<DataControlClipboard::Device> DataControlClipboard::makeDevice() {
  auto device = std::make_unique<Device>(zwlr_data_control_manager_v1_get_data_device(manager_, seat_));
  zwlr_data_control_device_v1_add_listener(device->device, &DataControlEvents::deviceListener, device.get());
  return device;
}

// The writers go first, as their main loop callbacks reach back into this object. The protocol
// objects go in the body because queue_, a member, is destroyed after it and must not have any
// left. The flush sends the destroy requests.
DataControlClipboard::~DataControlClipboard() {
  writers_.clear();
  dropSource();
  device_.reset();
  if (manager_ != nullptr) zwlr_data_control_manager_v1_destroy(manager_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  connection_.flush();
}

void DataControlEvents::dataOffer(void* self, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  auto* device = static_cast<Clipboard::Device*>(self);
  device->offers.push_back(std::make_unique<Clipboard::Offer>(offer));
  // The offer's types arrive as events right after this one, so the listener has to be in place
  // before this function returns.
  zwlr_data_control_offer_v1_add_listener(offer, &DataControlEvents::offerListener, device->offers.back().get());
}

void DataControlEvents::offerType(void* offer, zwlr_data_control_offer_v1*, const char* type) {
  static_cast<Clipboard::Offer*>(offer)->types.emplace_back(type);
}

namespace {

// The announced offer that an event names, taken out of the list.
template <class Offers>
auto take(Offers& offers, zwlr_data_control_offer_v1* offer) -> typename Offers::value_type {
  // A null offer, which is how an empty selection is reported, matches nothing and gives null.
  auto found = std::ranges::find_if(offers, [offer](const auto& known) { return known->offer == offer; });
  if (found == offers.end()) return nullptr;
  auto taken = std::move(*found);
  offers.erase(found);
  return taken;
}

}  // namespace

void DataControlEvents::selection(void* self, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  auto* device = static_cast<Clipboard::Device*>(self);
  // The previous selection's offer is destroyed here, its type list with it.
  device->selection = take(device->offers, offer);
  ++device->changes;
}

void DataControlEvents::primarySelection(void* self, zwlr_data_control_device_v1*,
                                              zwlr_data_control_offer_v1* offer) {
  // The primary selection is not the clipboard: its offer is dropped.
  take(static_cast<Clipboard::Device*>(self)->offers, offer);
}

void DataControlEvents::finished(void* self, zwlr_data_control_device_v1*) {
  // The seat went away; the device can do nothing more.
  auto* device = static_cast<Clipboard::Device*>(self);
  zwlr_data_control_device_v1_destroy(device->device);
  // Nulled so that the Device destructor does not destroy it again and write can refuse at once.
  device->device = nullptr;
  device->selection.reset();
}

void DataControlEvents::send(void* self, zwlr_data_control_source_v1*, const char* type, std::int32_t fd) {
  auto* clipboard = static_cast<Clipboard*>(self);
  auto served = std::ranges::find(clipboard->served_, std::string_view(type), &linuxdesktop::clipboard::ServedTarget::name);
  if (served == clipboard->served_.end()) {
    // Closing the pipe unwritten gives the requester an end of file instead of a wait.
    close(fd);
    return;
  }
  auto writer = std::make_unique<Clipboard::Writer>(*clipboard, fd, served->data);
  // The first step runs right here, and only an unfinished transfer is kept. With the usual 64 KiB
  // pipe, 10 KB of text is done at once and the writer dies on return, while a megabyte goes on
  // from the main loop.
  if (writer->step()) clipboard->writers_.push_back(std::move(writer));
}

void DataControlEvents::cancelled(void* self, zwlr_data_control_source_v1* source) {
  auto* clipboard = static_cast<Clipboard*>(self);
  if (source == clipboard->source_) clipboard->dropSource();
}

// Destroys the writer, which closes its pipe and removes its remaining source.
void DataControlClipboard::finished(Writer* writer) {
  std::erase_if(writers_, [writer](const auto& known) { return known.get() == writer; });
}

// Ends our ownership as ownsSelection sees it. Transfers in writers_ are left to run to their end.
void DataControlClipboard::dropSource() {
  if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
  source_ = nullptr;
  served_.clear();
}

std::int64_t DataControlClipboard::changeCount() {
  // Delivers waiting selection events first; without an answer, the count is the last one heard
  // of.
  current();
  return device_->changes;
}

// Reads one type until the sender closes the pipe. deadline is a point on the steady clock, not a
// duration, and budget is what remains of the byte limit for the whole snapshot.
std::expected<std::shared_ptr<const Bytes>, SnapshotFailure> DataControlClipboard::receive(const Offer& offer, const std::string& type,
                                                                                          double deadline,
                                                                                          std::int64_t budget) {
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return std::unexpected(SnapshotFailure::unreadable);
  zwlr_data_control_offer_v1_receive(offer.offer, type.c_str(), pipe[1]);
  // libwayland sends a duplicate of the descriptor. Ours must be closed, or the read end would
  // never see an end of file.
  close(pipe[1]);
  // The request has to leave the buffer before the wait below, or the sender would never hear of
  // it.
  if (!connection_.flush()) {
    close(pipe[0]);
    return std::unexpected(SnapshotFailure::unreadable);
  }
  auto data = std::make_shared<Bytes>();
  std::uint8_t buffer[65536];
  for (;;) {
    double left = deadline - now();
    pollfd in{pipe[0], POLLIN, 0};
    // At least one millisecond is polled: 0.4 ms left would be cut to 0 otherwise. Running out of
    // time leaves the loop and gives unreadable, even when part of the data has come.
    if (left <= 0 || poll(&in, 1, std::max(1, static_cast<int>(left * 1000))) <= 0) break;
    ssize_t got = read(pipe[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(pipe[0]);
      if (got < 0) return std::unexpected(SnapshotFailure::unreadable);
      return data;
    }
    // Checked before appending, and reaching the budget exactly is allowed: with a budget of 100
    // and 90 bytes held, 10 more pass and 20 fail.
    if (static_cast<std::int64_t>(data->size()) + got > budget) {
      close(pipe[0]);
      return std::unexpected(SnapshotFailure::tooLarge);
    }
    data->insert(data->end(), buffer, buffer + got);
  }
  close(pipe[0]);
  return std::unexpected(SnapshotFailure::unreadable);
}

std::expected<ClipboardContent, SnapshotFailure> DataControlClipboard::snapshot(const SnapshotLimits& limits) {
  // Made before the round trip and on the same queue, so the one wait below brings the new device
  // its selection and also tells whether source_ is still ours.
  std::unique_ptr<Device> reader = makeDevice();
  if (!current()) return std::unexpected(SnapshotFailure::unreadable);
  ClipboardContent content;
  // Nothing selected is a success with empty content, not a failure.
  if (!reader->selection) return content;
  if (source_ != nullptr) {
    // Our own selection: reading it over a pipe would wait for ourselves.
    std::int64_t total = 0;
    for (const auto& target : served_) {
      total += static_cast<std::int64_t>(target.data->size());
      if (total > limits.maxBytes) return std::unexpected(SnapshotFailure::tooLarge);
      // The names are those we offer, as servedTargets made them, and the bytes are shared rather
      // than copied.
      content.emplace_back(target.name, target.data);
    }
    return content;
  }
  std::int64_t before = device_->changes;
  double end = now() + limits.totalSeconds;
  std::int64_t total = 0;
  // receive flushes but dispatches no events, so this offer and its list stay alive through the
  // loop.
  for (const std::string& type : reader->selection->types) {
    if (isMetaTarget(type) ||
        std::ranges::find(content, type, &ClipboardContent::value_type::first) != content.end()) {
      continue;
    }
    // The earlier deadline wins: with the default limits, a type begun 2.5 seconds in gets 0.5
    // seconds, not 1. The byte budget shrinks in the same way with what was read before.
    auto data = receive(*reader->selection, type, std::min(end, now() + limits.perTypeSeconds), limits.maxBytes - total);
    if (!data) return std::unexpected(data.error());
    total += static_cast<std::int64_t>((*data)->size());
    content.emplace_back(type, std::move(*data));
  }
  // A change during the transfers could leave types of two selections mixed in content, so the
  // count is brought up to date and compared.
  if (!current() || device_->changes != before) return std::unexpected(SnapshotFailure::unreadable);
  return content;
}

bool DataControlClipboard::write(const ClipboardContent& content) {
  if (device_->device == nullptr) return false;
  dropSource();
  if (content.empty()) {
    // A null source empties the selection. source_ stays null, so ownsSelection is false after a
    // successful emptying.
    zwlr_data_control_device_v1_set_selection(device_->device, nullptr);
    return current();
  }
  // Filled before the round trip below, which may already deliver send events that look types up
  // here.
  served_ = servedTargets(content, {});
  source_ = zwlr_data_control_manager_v1_create_data_source(manager_);
  zwlr_data_control_source_v1_add_listener(source_, &DataControlEvents::sourceListener, this);
  for (const auto& target : served_) zwlr_data_control_source_v1_offer(source_, target.name.c_str());
  zwlr_data_control_device_v1_set_selection(device_->device, source_);
  // The round trip can itself deliver cancelled, which nulls source_: another client was quicker.
  // When only the answer is late, this is false with source_ still set, and ownsSelection tells
  // the two cases apart.
  return current() && source_ != nullptr;
}

}  // namespace waylanddesktop
