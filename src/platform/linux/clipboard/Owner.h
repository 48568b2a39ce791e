#pragma once
// Owning CLIPBOARD: on X11 the content lives in its owner, so we keep what
// we wrote and serve it to every requestor until another client takes the
// selection (SelectionClear) or we exit.

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/linux/base/GlibMainLoop.h"
#include "platform/linux/base/X11Connection.h"
#include "platform/linux/clipboard/IncrSend.h"
#include "platform/linux/clipboard/Targets.h"
#include "platform/linux/clipboard/Wait.h"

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
  // false when we are not its owner afterwards.
  bool acquire(const Entries& entries, const Shapes& learnt);
  // Present exactly while we own CLIPBOARD.
  std::shared_ptr<const Content> content() const { return content_; }

  // True when the event was for the owner.
  bool handle(const XEvent& event);

 private:
  std::optional<Time> serverTime();
  void serve(const XSelectionRequestEvent& request);
  bool reply(::Window requestor, Atom target, Atom property, bool allowMultiple);
  bool replyMultiple(::Window requestor, Atom property);
  bool replyData(::Window requestor, Atom property, const Content::Target& target);
  void notify(const XSelectionRequestEvent& request, Atom property);

  X11Connection& x11_;
  EventWait& wait_;
  ::Window window_;
  Atom clipboard_;
  Atom timestampProperty_;
  IncrSender incr_;
  std::shared_ptr<const Content> content_;
  Time since_ = CurrentTime;
  std::optional<Time> stamp_;
};

}  // namespace linuxdesktop::clipboard
