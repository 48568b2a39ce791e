#include "platform/linux/clipboard/Owner.h"

#include <X11/Xatom.h>

#include <cstdint>

#include "platform/linux/clipboard/Property.h"

namespace linuxdesktop::clipboard {

namespace {

// Server time wraps every 49 days.
bool notBefore(Time a, Time b) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(a - b)) >= 0; }

}  // namespace

SelectionOwner::SelectionOwner(X11Connection& x11, GlibMainLoop& loop, EventWait& wait, ::Window window)
    : x11_(x11),
      loop_(loop),
      wait_(wait),
      window_(window),
      clipboard_(x11.atom("CLIPBOARD")),
      timestampProperty_(x11.atom("VELIMAR_TIMESTAMP")),
      incr_(x11, loop),
      requestors_(x11) {}

// The ICCCM wants a real timestamp for a selection, not CurrentTime: an empty
// append to our own window comes back as a PropertyNotify stamped by the server.
std::optional<Time> SelectionOwner::serverTime() {
  stamp_.reset();
  XChangeProperty(x11_.display(), window_, timestampProperty_, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
  wait_.until([&] { return stamp_.has_value(); }, kServerPatience);
  return stamp_;
}

bool SelectionOwner::acquire(const Entries& entries, const Shapes& learnt,
                             const std::optional<platform::Pasteboard::Keep>& keep) {
  // Kept from now on, so that the process's requests while we wait below get it.
  if (keep && content_ && requestors_.available()) {
    kept_ = Kept{keep->recipient, content_, std::nullopt, fetchedBy_.contains(keep->recipient)};
    if (keep->seconds) kept_->until = loop_.now() + *keep->seconds;
  } else {
    kept_.reset();
  }
  std::optional<Time> time = serverTime();
  if (!time) return false;
  auto content = std::make_shared<Content>();
  content->entries = entries;
  for (ServedTarget& target : servedTargets(entries, learnt)) {
    content->targets.push_back(
        {x11_.atom(target.name), x11_.atom(target.shape.type), target.shape.format, std::move(target.data)});
  }
  XSetSelectionOwner(x11_.display(), clipboard_, window_, *time);
  // The reply comes after the server's notice of the change, which is then queued for the change count.
  if (XGetSelectionOwner(x11_.display(), clipboard_) != window_) {
    content_.reset();
    return false;
  }
  content_ = std::move(content);
  fetchedBy_.clear();
  since_ = *time;
  return true;
}

bool SelectionOwner::keeping() const {
  return kept_ && !kept_->fetched && !kept_->lost && !(kept_->until && loop_.now() >= *kept_->until);
}

std::optional<SelectionOwner::Keeping> SelectionOwner::keepingNow() const {
  if (!keeping()) return std::nullopt;
  std::optional<double> left;
  if (kept_->until) left = *kept_->until - loop_.now();
  return Keeping{kept_->pid, left, kept_->content};
}

platform::PasteFetch SelectionOwner::fetchBy(base::Pid pid) {
  if (!requestors_.available()) return platform::PasteFetch::unguarded;
  if (kept_ && kept_->pid == pid) {
    if (kept_->fetched) return platform::PasteFetch::fetched;
    return keeping() ? platform::PasteFetch::kept : platform::PasteFetch::unguarded;
  }
  return content_ && fetchedBy_.contains(pid) ? platform::PasteFetch::fetched : platform::PasteFetch::unguarded;
}

bool SelectionOwner::handle(const XEvent& event) {
  switch (event.type) {
    case PropertyNotify:
      if (event.xproperty.window != window_) break;
      if (event.xproperty.atom == timestampProperty_) stamp_ = event.xproperty.time;
      return true;
    case SelectionClear:
      if (event.xselectionclear.window != window_) break;
      // A clear older than our latest claim is about a claim we renewed since.
      if (event.xselectionclear.selection == clipboard_ && notBefore(event.xselectionclear.time, since_)) {
        content_.reset();
        if (kept_) kept_->lost = true;
      }
      return true;
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_) break;
      serve(event.xselectionrequest);
      return true;
    default:
      break;
  }
  return incr_.handle(event);
}

}  // namespace linuxdesktop::clipboard
