#pragma once
// Owning CLIPBOARD: on X11 the content lives in its owner, so we keep what
// we wrote and serve it to every requestor until another client takes the
// selection (SelectionClear) or we exit. Content we replaced can stay for
// one process (see Pasteboard::putBack): its requests get that content until
// it has fetched data from it.

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/Pasteboard.h"

#include "platform/linux/clipboard/IncrSend.h"
#include "platform/linux/clipboard/Requestors.h"
#include "platform/linux/clipboard/Wait.h"
#include "platform/shared/clipboard/Targets.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop::clipboard {

// What we own: the entries as written (read back from memory) and the
// targets they are served as.
struct Content {
  struct Target {
    Atom name;
    Atom type;
    int format;
    std::shared_ptr<const platform::Bytes> data;
  };
  Entries entries;
  std::vector<Target> targets;
};

class SelectionOwner {
 public:
  SelectionOwner(X11Connection& x11, GlibMainLoop& loop, EventWait& wait, ::Window window);

  // Takes CLIPBOARD with these entries (none: we own an empty clipboard);
  // false when we are not its owner afterwards. With keep, the content we
  // held until now stays for that process; otherwise nothing stays.
  bool acquire(const Entries& entries, const Shapes& learnt,
               const std::optional<platform::Pasteboard::Keep>& keep = std::nullopt);
  // Present exactly while we own CLIPBOARD.
  std::shared_ptr<const Content> content() const { return content_; }
  // How the paste to process pid stands (Pasteboard::fetchBy).
  platform::PasteFetch fetchBy(base::Pid pid);
  // What is kept for a process while it is, to be handed on at exit.
  struct Keeping {
    base::Pid pid;
    std::optional<double> secondsLeft;
    std::shared_ptr<const Content> content;
  };
  std::optional<Keeping> keepingNow() const;

  // True when the event was for the owner.
  bool handle(const XEvent& event);

 private:
  std::optional<Time> serverTime();
  // Content replaced while a process had not fetched it yet.
  struct Kept {
    base::Pid pid;
    std::shared_ptr<const Content> content;
    std::optional<double> until;
    bool fetched = false;
    bool lost = false;  // another client took the selection first
  };
  bool keeping() const;

  void serve(const XSelectionRequestEvent& request);
  // What a request is answered from, and whether data was served from it.
  struct Answer {
    const Content& content;
    bool servedData = false;
  };
  bool reply(Answer& answer, ::Window requestor, Atom target, Atom property, bool allowMultiple);
  bool replyMultiple(Answer& answer, ::Window requestor, Atom property);
  bool replyData(::Window requestor, Atom property, const Content::Target& target);
  void notify(const XSelectionRequestEvent& request, Atom property);

  X11Connection& x11_;
  GlibMainLoop& loop_;
  EventWait& wait_;
  ::Window window_;
  Atom clipboard_;
  Atom timestampProperty_;
  IncrSender incr_;
  Requestors requestors_;
  std::shared_ptr<const Content> content_;
  std::set<base::Pid> fetchedBy_;  // processes served data of content_
  std::optional<Kept> kept_;
  Time since_ = CurrentTime;
  std::optional<Time> stamp_;
};

}  // namespace linuxdesktop::clipboard
