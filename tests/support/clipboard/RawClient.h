#pragma once
// Another X client on its own connection, for what xclip cannot show: the
// property type of an answer, MULTIPLE, an owner that never answers, a
// requestor that vanishes or stalls, a clipboard manager. Synchronous and
// bounded: waits go through the pump it is given.

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/linux/clipboard/Property.h"
#include "platform/shared/session/X11Connection.h"

namespace clipboardtest {

class RawClient {
 public:
  // Serves the connection until done() holds or the time is up; false on timeout.
  using Pump = std::function<bool(const std::function<bool()>& done, double seconds)>;
  explicit RawClient(Pump pump);
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  linuxdesktop::X11Connection& x11() { return *x11_; }
  ::Window window() const { return window_; }
  Atom atom(std::string_view name) { return x11_->atom(name); }
  std::string name(Atom atom);

  struct Reply {
    std::string type;
    int format = 8;
    platform::Bytes bytes;  // 32-bit items as 4 bytes each
  };

  // Sends a conversion to the owner of selection, the answer to go to
  // property on window; a parameter is put there first.
  void request(::Window window, std::string_view target, std::string_view selection = "CLIPBOARD",
               const std::optional<Reply>& parameter = std::nullopt);
  // The owner's notice for window; absent when it does not come in time.
  std::optional<XSelectionEvent> awaitNotify(::Window window, double seconds = 3);
  // request() and awaitNotify() on our window, then the property as it is
  // (no INCR); absent when refused or unanswered.
  std::optional<Reply> convert(std::string_view target, std::string_view selection = "CLIPBOARD",
                               const std::optional<Reply>& parameter = std::nullopt);
  std::optional<Reply> property(::Window window, Atom property, bool remove);

  // Owner side: takes the selection and answers TARGETS and the offered
  // targets when pumped; with answering off it answers nothing itself.
  bool own(std::string_view selection);
  std::map<std::string, Reply> offered;
  bool answering = true;
  // Requests it did not answer, for the caller to handle.
  std::deque<XSelectionRequestEvent> requests;
  void answer(const XSelectionRequestEvent& request, bool served);

  ::Window newWindow();

 private:
  void handle(XEvent& event);
  bool serve(const XSelectionRequestEvent& request);
  void change(::Window window, Atom property, const Reply& value);

  std::unique_ptr<linuxdesktop::X11Connection> x11_;
  Pump pump_;
  ::Window window_ = None;
  std::deque<XEvent> events_;
};

platform::Bytes bytesOf(std::string_view text);
platform::Bytes atomBytes(const std::vector<Atom>& atoms);
std::vector<Atom> atomsOf(const platform::Bytes& bytes);

}  // namespace clipboardtest
