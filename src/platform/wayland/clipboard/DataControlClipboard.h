#pragma once
// The clipboard (the Wayland selection) through wlr-data-control, which
// lets a client without a focused window read and set it: the compositor
// tells of every change, with the offered MIME types; a type is read over a
// pipe from the client that holds the selection. There is no clipboard
// manager to hand content to: what we set lives while this object serves it,
// so it keeps serving until another client takes the selection.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/shared/clipboard/Targets.h"
#include "platform/wayland/connection/WaylandConnection.h"

struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace waylanddesktop {

// MIME types with their bytes, in the order they were offered.
using ClipboardContent = linuxdesktop::clipboard::Entries;

struct SnapshotLimits {
  double perTypeSeconds = 1.0;  // one type's transfer
  double totalSeconds = 3.0;    // every type's together
  std::int64_t maxBytes = 64000000;
};

enum class SnapshotFailure { unreadable, tooLarge };

class DataControlClipboard {
 public:
  // Null when the compositor offers no data control or no seat.
  static std::unique_ptr<DataControlClipboard> create(WaylandConnection& connection);
  ~DataControlClipboard();
  DataControlClipboard(const DataControlClipboard&) = delete;
  DataControlClipboard& operator=(const DataControlClipboard&) = delete;

  // Moves on every change of the selection, ours included; current, as it
  // takes one round trip to the compositor.
  std::int64_t changeCount();
  // Every type of the selection but the meta targets (SAVE_TARGETS and the
  // like, which describe the selection or never answer), read within the
  // limits; empty for an empty clipboard. Fails when a type cannot be read
  // in time, the bytes exceed the limit, or the selection changes meanwhile.
  std::expected<ClipboardContent, SnapshotFailure> snapshot(const SnapshotLimits& limits = {});
  // Takes the selection with content, served the way the X11 backend serves
  // it (our plain text under every text type, the history markers with the
  // password manager hint), until another client takes it. An empty content
  // empties the clipboard. False when the compositor does not take it.
  bool write(const ClipboardContent& content);
  // Whether the selection is still the one we wrote last.
  bool ownsSelection() const { return source_ != nullptr; }

 private:
  struct Offer;
  struct Device;
  class Writer;
  friend struct DataControlEvents;

  DataControlClipboard(WaylandConnection& connection, std::unique_ptr<EventQueue> queue);
  std::unique_ptr<Device> makeDevice();
  bool current() { return connection_.roundtrip(*queue_, kAnswerSeconds); }
  std::expected<std::shared_ptr<const platform::Bytes>, SnapshotFailure> receive(const Offer& offer,
                                                                                const std::string& type,
                                                                                double deadline,
                                                                                std::int64_t budget);
  void dropSource();
  void finished(Writer* writer);

  static constexpr double kAnswerSeconds = 1.0;

  WaylandConnection& connection_;
  std::unique_ptr<EventQueue> queue_;
  wl_seat* seat_ = nullptr;
  zwlr_data_control_manager_v1* manager_ = nullptr;
  // Counts the changes and sets the selection. A snapshot reads through a
  // device of its own, made for it: a device's offer keeps the types the
  // selection had when it was set, and GTK 3 offers its types after that.
  std::unique_ptr<Device> device_;
  zwlr_data_control_source_v1* source_ = nullptr;
  std::vector<linuxdesktop::clipboard::ServedTarget> served_;
  std::vector<std::unique_ptr<Writer>> writers_;
};

}  // namespace waylanddesktop
