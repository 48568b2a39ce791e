/*
 * Forks a child with its own Wayland connection and has it read the clipboard on request over a
 * socket pair. In the parent, ask() writes one command line, pumps the caller's loop until the
 * channel is readable, then reads a 64-bit size and that many bytes; paste() and types() are built
 * on it. In the child, serve() makes a new data control device for each command, and the listeners
 * fill the one Clipboard they are all given as their data. A child that cannot reach the
 * compositor exits, and the parent then gets no answer.
 */
#include "contract/clipboard/wayland/DataControlReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>

#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace contract {

namespace {

using platform::Bytes;

// A reader gives up on an owner that sends nothing for this long.
constexpr int kAnswerMs = 5000;

// The child's view of the clipboard: the offers announced, and the one
// that is the selection now. An offer keeps the types the selection had
// when it was set (GTK offers its types after that): like a wl-paste
// started for it, every command reads through a device made for it.
struct Clipboard {
  wl_seat* seat = nullptr;
  zwlr_data_control_manager_v1* manager = nullptr;
  zwlr_data_control_device_v1* device = nullptr;
  std::map<zwlr_data_control_offer_v1*, std::vector<std::string>> offers;
  zwlr_data_control_offer_v1* selection = nullptr;

  // Null is accepted, as both an unset selection and an empty clipboard are null. The offer must
  // not be used after this.
  void drop(zwlr_data_control_offer_v1* offer) {
    if (offer == nullptr) return;
    offers.erase(offer);
    zwlr_data_control_offer_v1_destroy(offer);
  }
  // A new device, whose selection the compositor has told of when this returns.
  bool watch(wl_display* display);
  // The selection is one of the offers, so the loop destroys it too. Its pointer must be cleared:
  // otherwise the next device's onSelection() would drop it a second time.
  void forget() {
    for (const auto& [offer, types] : offers) zwlr_data_control_offer_v1_destroy(offer);
    offers.clear();
    selection = nullptr;
    zwlr_data_control_device_v1_destroy(device);
    device = nullptr;
  }
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto* clipboard = static_cast<Clipboard*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && clipboard->seat == nullptr) {
    clipboard->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
    // Binding a higher version than advertised is a protocol error: an advertised 1 binds 1, a 3
    // binds 2.
    clipboard->manager = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, std::min(version, 2u)));
  }
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{onGlobal, onGlobalRemove};

void onOfferType(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
  static_cast<Clipboard*>(data)->offers[offer].emplace_back(type);
}

constexpr zwlr_data_control_offer_v1_listener kOffer{onOfferType};

void onDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  // Makes the entry even if no type follows, so that forget() finds the offer and destroys it. The
  // listener has to be added now, because the type events come right after this one.
  static_cast<Clipboard*>(data)->offers[offer];
  zwlr_data_control_offer_v1_add_listener(offer, &kOffer, data);
}

void onSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  auto* clipboard = static_cast<Clipboard*>(data);
  // The replaced offer is the client's to destroy. The comparison keeps an offer announced again
  // from being destroyed while it is still the selection.
  if (clipboard->selection != offer) clipboard->drop(clipboard->selection);
  clipboard->selection = offer;
}

void onFinished(void*, zwlr_data_control_device_v1*) {}

void onPrimarySelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
  auto* clipboard = static_cast<Clipboard*>(data);
  // The primary selection is not read here, so its offer is let go at once, unless it is the very
  // offer held as the selection.
  if (offer != clipboard->selection) clipboard->drop(offer);
}

constexpr zwlr_data_control_device_v1_listener kDevice{onDataOffer, onSelection, onFinished, onPrimarySelection};

bool Clipboard::watch(wl_display* display) {
  device = zwlr_data_control_manager_v1_get_data_device(manager, seat);
  zwlr_data_control_device_v1_add_listener(device, &kDevice, this);
  // The events for the new device come ahead of the roundtrip's reply, so its listeners have run
  // by then. A negative result means the connection failed.
  return wl_display_roundtrip(display) >= 0;
}

std::optional<Bytes> receive(wl_display* display, zwlr_data_control_offer_v1* offer, const std::string& type) {
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
  zwlr_data_control_offer_v1_receive(offer, type.c_str(), pipe[1]);
  // The end of the data shows only when every write end is closed, ours included. libwayland has
  // duplicated the descriptor for sending, so it may be closed before the flush.
  close(pipe[1]);
  wl_display_flush(display);
  Bytes got;
  std::uint8_t buffer[65536];
  for (;;) {
    pollfd readable{pipe[0], POLLIN, 0};
    // The limit starts again with each chunk, so a slow owner that keeps sending is waited for. On
    // a timeout the bytes so far are discarded.
    if (poll(&readable, 1, kAnswerMs) != 1) break;
    ssize_t n = read(pipe[0], buffer, sizeof buffer);
    // Only the end of the stream counts as success. An owner that closes without writing gives
    // empty bytes, not an absent answer.
    if (n == 0) {
      close(pipe[0]);
      return got;
    }
    if (n < 0) break;
    got.insert(got.end(), buffer, buffer + n);
  }
  close(pipe[0]);
  return std::nullopt;
}

bool sendAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// One command a line, "types" or "paste TYPE"; the answer is its size and
// its bytes (size -1: none). The types come one a line.
[[noreturn]] void serve(int channel) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) _exit(1);
  Clipboard clipboard;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &clipboard);
  wl_display_roundtrip(display);
  if (clipboard.seat == nullptr || clipboard.manager == nullptr) _exit(1);
  std::string line;
  char c = 0;
  // Reads until the parent closes its end, which ends the loop and the child with status 0.
  while (read(channel, &c, 1) == 1) {
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    if (!clipboard.watch(display)) _exit(1);
    std::optional<Bytes> answer;
    // Points into offers, so the answer must be complete before forget() clears them.
    const std::vector<std::string>* offered =
        clipboard.selection != nullptr ? &clipboard.offers[clipboard.selection] : nullptr;
    if (line == "types") {
      answer = Bytes{};
      for (const std::string& type : offered != nullptr ? *offered : std::vector<std::string>{}) {
        answer->insert(answer->end(), type.begin(), type.end());
        answer->push_back('\n');
      }
    } else if (line.starts_with("paste ") && offered != nullptr) {
      std::string type = line.substr(6);
      if (std::ranges::find(*offered, type) != offered->end()) answer = receive(display, clipboard.selection, type);
    }
    clipboard.forget();
    // On an empty clipboard "types" answers size 0 and "paste" answers -1.
    std::int64_t size = answer ? static_cast<std::int64_t>(answer->size()) : -1;
    if (!sendAll(channel, &size, sizeof size) || (answer && !sendAll(channel, answer->data(), answer->size()))) {
      _exit(1);
    }
    line.clear();
  }
  _exit(0);
}

}  // namespace

DataControlReader::DataControlReader(Pump pump) : pump_(std::move(pump)) {
  int channel[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // Were the child to keep the parent's end open, its own read would never see the channel
    // close.
    close(channel[0]);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    serve(channel[1]);
  }
  close(channel[1]);
  channel_ = channel[0];
}

DataControlReader::~DataControlReader() {
  if (channel_ >= 0) close(channel_);
  if (pid_ > 0) {
    // The child may be in the middle of a paste and not reading the channel, so closing it is not
    // enough. waitpid() then reaps it.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<Bytes> DataControlReader::ask(const std::string& command) {
  std::string line = command + "\n";
  // The pid is not positive when either socketpair() or fork() failed.
  if (pid_ <= 0 || !sendAll(channel_, line.data(), line.size())) return std::nullopt;
  // Looks without blocking, so the pump can go on serving the board. A child that has exited also
  // makes the channel readable, and the recv() below then fails at once.
  auto answered = [&] {
    pollfd readable{channel_, POLLIN, 0};
    return poll(&readable, 1, 0) == 1;
  };
  // The child gives up on the owner first.
  if (!pump_(answered, kAnswerMs / 1000.0 + 1)) return std::nullopt;
  std::int64_t size = 0;
  // A stream may deliver the answer in pieces; MSG_WAITALL waits for the full count.
  if (recv(channel_, &size, sizeof size, MSG_WAITALL) != sizeof size || size < 0) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size));
  if (size > 0 && recv(channel_, bytes.data(), bytes.size(), MSG_WAITALL) != static_cast<ssize_t>(bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<Bytes> DataControlReader::paste(const std::string& type) { return ask("paste " + type); }

std::vector<std::string> DataControlReader::types() {
  std::vector<std::string> names;
  std::optional<Bytes> listed = ask("types");
  std::string text = listed ? std::string(listed->begin(), listed->end()) : std::string();
  // "a\nb\n" gives "a" and "b"; without an answer the text is empty and so is the list.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    names.push_back(text.substr(start, end - start));
  }
  return names;
}

}  // namespace contract
