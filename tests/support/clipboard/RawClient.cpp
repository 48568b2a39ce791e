/*
 * Plays both sides of an X selection transfer over a connection of its own. As requestor it sends
 * a conversion, pumps until the notice for its window is queued, then reads the property that the
 * notice names. As owner it answers from the offered replies and queues the requests it does not
 * answer for the caller. Both sides depend on the connection being dispatched, since handle()
 * receives its events only then.
 */
#include "support/clipboard/RawClient.h"

#include "support/ForkedClient.h"

#include <algorithm>
#include <stdexcept>

namespace clipboardtest {

platform::Bytes bytesOf(std::string_view text) { return platform::Bytes(text.begin(), text.end()); }

// Xlib holds an Atom in an unsigned long, 8 bytes on 64-bit Linux, while a Reply keeps 4 bytes for
// each 32-bit item; this and atomsOf() convert between the two.
platform::Bytes atomBytes(const std::vector<Atom>& atoms) { return linuxdesktop::clipboard::wordBytes(atoms); }

std::vector<Atom> atomsOf(const platform::Bytes& bytes) { return linuxdesktop::clipboard::wordsOf(bytes); }

RawClient::RawClient(Pump pump) : x11_(linuxdesktop::X11Connection::open()), pump_(std::move(pump)) {
  if (!x11_) throw std::runtime_error("no display");
  window_ = newWindow();
  // The connection and its handlers go with this client.
  x11_->addHandler([this](XEvent& event) { handle(event); });
}

::Window RawClient::newWindow() {
  ::Window window = XCreateSimpleWindow(x11_->display(), x11_->root(), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(x11_->display(), window, PropertyChangeMask);
  XFlush(x11_->display());
  return window;
}

std::string RawClient::name(Atom atom) {
  char* raw = nullptr;
  // An atom that does not exist raises BadAtom, which Xlib's default handler answers by ending the
  // program; trapped, it gives an empty name.
  x11_->trapReplyErrors([&] { raw = XGetAtomName(x11_->display(), atom); });
  std::string name = raw != nullptr ? raw : "";
  if (raw != nullptr) XFree(raw);
  return name;
}

void RawClient::handle(XEvent& event) {
  if (event.type == SelectionRequest && event.xselectionrequest.owner == window_) {
    // With answering off serve() is not even tried, so TARGETS is queued like the rest.
    if (!answering || !serve(event.xselectionrequest)) requests.push_back(event.xselectionrequest);
    return;
  }
  if (event.type == SelectionNotify) events_.push_back(event);
}

void RawClient::request(::Window window, std::string_view target, std::string_view selection,
                        const std::optional<Reply>& parameter) {
  Atom property = atom("RAW_CLIENT");
  // The parameter has to be in place before the request goes out, as the owner may read it at
  // once. Requests share this one property, so two pending on the same window can overwrite each
  // other's answer.
  if (parameter) change(window, property, *parameter);
  XConvertSelection(x11_->display(), atom(selection), atom(target), property, window, CurrentTime);
  XFlush(x11_->display());
}

std::optional<XSelectionEvent> RawClient::awaitNotify(::Window window, double seconds) {
  auto mine = [&](const XEvent& e) { return e.xselection.requestor == window; };
  // Events that a reply brought into Xlib's queue do not wake the
  // connection's watch on the socket: look at the queue ourselves.
  pump_(
      [&] {
        x11_->dispatchPending();
        return std::ranges::any_of(events_, mine);
      },
      seconds);
  // The queue decides, not the pump's result. Notices for other windows stay queued for their own
  // waits.
  auto found = std::ranges::find_if(events_, mine);
  if (found == events_.end()) return std::nullopt;
  XSelectionEvent notice = found->xselection;
  events_.erase(found);
  return notice;
}

std::optional<RawClient::Reply> RawClient::property(::Window window, Atom property, bool remove) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int error = x11_->trapReplyErrors([&] {
    // The length counts 32-bit units, so 1 << 26 allows 256 MiB in one read. The window may belong
    // to a client that is gone, hence the trap.
    XGetWindowProperty(x11_->display(), window, property, 0, 1 << 26, remove, AnyPropertyType, &type, &format, &count,
                       &after, &data);
  });
  std::optional<Reply> reply;
  // Type None means there is no such property; one that exists but is empty still gives a Reply,
  // without bytes.
  if (error == 0 && type != None) {
    reply = Reply{name(type), format, {}};
    // Xlib returns 32-bit items as longs: three atoms take 24 bytes in data on a 64-bit system and
    // 12 in the Reply. Other formats are packed, so five 16-bit items are 10 bytes.
    if (format == 32) {
      reply->bytes = linuxdesktop::clipboard::wordBytes({reinterpret_cast<const unsigned long*>(data), count});
    } else {
      reply->bytes.assign(data, data + count * static_cast<unsigned long>(format / 8));
    }
  }
  if (data != nullptr) XFree(data);
  return reply;
}

std::optional<RawClient::Reply> RawClient::convert(std::string_view target, std::string_view selection,
                                                   const std::optional<Reply>& parameter) {
  request(window_, target, selection, parameter);
  auto notice = awaitNotify(window_);
  // An owner refuses by sending a notice that names no property.
  if (!notice || notice->property == None) return std::nullopt;
  return property(window_, notice->property, true);
}

bool RawClient::own(std::string_view selection) {
  XSetSelectionOwner(x11_->display(), atom(selection), window_, CurrentTime);
  // Asking the server is a round trip that also sends the claim, and shows whether it took effect.
  return XGetSelectionOwner(x11_->display(), atom(selection)) == window_;
}

bool RawClient::serve(const XSelectionRequestEvent& request) {
  if (request.target == atom("TARGETS")) {
    std::vector<Atom> targets{atom("TARGETS")};
    for (const auto& [target, reply] : offered) targets.push_back(atom(target));
    // The property is written before the notice, because the requestor may read it as soon as the
    // notice arrives.
    change(request.requestor, request.property, {"ATOM", 32, atomBytes(targets)});
    answer(request, true);
    return true;
  }
  auto found = offered.find(name(request.target));
  // False makes handle() queue the request; this is how SAVE_TARGETS reaches the caller unless it
  // is among the offered targets.
  if (found == offered.end()) return false;
  change(request.requestor, request.property, found->second);
  answer(request, true);
  return true;
}

void RawClient::change(::Window window, Atom property, const Reply& value) {
  // For format 32 Xlib reads an array of longs, so the items are widened first; words must live
  // until the call below is done.
  std::vector<Atom> words = value.format == 32 ? atomsOf(value.bytes) : std::vector<Atom>{};
  const unsigned char* data = value.format == 32 ? reinterpret_cast<unsigned char*>(words.data()) : value.bytes.data();
  x11_->trapErrors([&] {
    // The count is in items: 12 bytes are 3 items in format 32 and 12 in format 8. The format must
    // be 8, 16 or 32.
    XChangeProperty(x11_->display(), window, property, atom(value.type), value.format, PropModeReplace, data,
                    static_cast<int>(value.bytes.size() * 8 / static_cast<std::size_t>(value.format)));
  });
}

void RawClient::answer(const XSelectionRequestEvent& request, bool served) {
  x11_->trapErrors([&] { testsupport::notifyRequestor(x11_->display(), request, served); });
}

}  // namespace clipboardtest
