// Answering requestors while we own CLIPBOARD. Every write goes to another
// client's window, which may vanish at any moment: errors are trapped and
// the request refused. While content is kept for one process, its requests
// are answered from that content and everybody else's from ours.

#include <X11/Xatom.h>

#include <algorithm>

#include "platform/linux/clipboard/Owner.h"
#include "platform/linux/clipboard/Property.h"

namespace linuxdesktop::clipboard {

namespace {

// Bounds the work one MULTIPLE request can ask of us.
constexpr std::size_t kMaxMultiplePairs = 256;

}  // namespace

void SelectionOwner::serve(const XSelectionRequestEvent& request) {
  // Obsolete requestors leave the property to us.
  Atom property = request.property == None ? request.target : request.property;
  // We never ask ourselves: a request naming our own window is hostile.
  if (!content_ || request.selection != clipboard_ || request.requestor == window_) return notify(request, None);
  // Whose request it is matters only while we keep content, or may have to
  // say who had ours: a round trip for requests of data.
  bool aboutData = request.target != x11_.atom("TARGETS") && request.target != x11_.atom("TIMESTAMP");
  std::optional<base::Pid> pid;
  if (aboutData || keeping()) pid = requestors_.processOf(request.requestor);
  bool forKept = keeping() && pid == kept_->pid;
  // Held here: serving may take the content away from the owner meanwhile.
  std::shared_ptr<const Content> source = forKept ? kept_->content : content_;
  Answer answer{*source};
  bool served = reply(answer, request.requestor, request.target, property, true);
  if (served && answer.servedData && pid) {
    if (forKept) {
      kept_->fetched = true;
    } else {
      fetchedBy_.insert(*pid);
    }
  }
  notify(request, served ? property : None);
}

bool SelectionOwner::reply(Answer& answer, ::Window requestor, Atom target, Atom property, bool allowMultiple) {
  if (target == x11_.atom("TARGETS")) {
    std::vector<unsigned long> atoms{x11_.atom("TARGETS"), x11_.atom("TIMESTAMP"), x11_.atom("MULTIPLE")};
    for (const Content::Target& served : answer.content.targets) atoms.push_back(served.name);
    return writeProperty(x11_, requestor, property, XA_ATOM, 32, wordBytes(atoms));
  }
  if (target == x11_.atom("TIMESTAMP")) {
    unsigned long since = since_;
    return writeProperty(x11_, requestor, property, XA_INTEGER, 32, wordBytes({&since, 1}));
  }
  if (target == x11_.atom("MULTIPLE")) return allowMultiple && replyMultiple(answer, requestor, property);
  auto found = std::ranges::find(answer.content.targets, target, &Content::Target::name);
  if (found == answer.content.targets.end() || !replyData(requestor, property, *found)) return false;
  answer.servedData = true;
  return true;
}

bool SelectionOwner::replyData(::Window requestor, Atom property, const Content::Target& target) {
  if (target.data->size() > incr_.chunkBytes()) {
    return incr_.start(requestor, property, target.type, target.format, target.data);
  }
  return writeProperty(x11_, requestor, property, target.type, target.format, *target.data);
}

// The property holds (target, property) pairs; a pair we cannot serve gets
// None for its target, and the list goes back to the requestor.
bool SelectionOwner::replyMultiple(Answer& answer, ::Window requestor, Atom property) {
  std::optional<PropertyValue> pairs = readProperty(x11_, requestor, property, false);
  if (!pairs || pairs->format != 32) return false;
  std::vector<unsigned long> atoms = wordsOf(pairs->bytes);
  if (atoms.size() % 2 != 0 || atoms.size() > 2 * kMaxMultiplePairs) return false;
  for (std::size_t i = 0; i < atoms.size(); i += 2) {
    if (atoms[i + 1] == None || !reply(answer, requestor, atoms[i], atoms[i + 1], false)) atoms[i] = None;
  }
  return writeProperty(x11_, requestor, property, pairs->type, 32, wordBytes(atoms));
}

void SelectionOwner::notify(const XSelectionRequestEvent& request, Atom property) {
  XEvent event{};
  event.xselection.type = SelectionNotify;
  event.xselection.requestor = request.requestor;
  event.xselection.selection = request.selection;
  event.xselection.target = request.target;
  event.xselection.property = property;
  event.xselection.time = request.time;
  x11_.trapErrors([&] { XSendEvent(x11_.display(), request.requestor, False, NoEventMask, &event); });
}

}  // namespace linuxdesktop::clipboard
