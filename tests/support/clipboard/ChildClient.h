#pragma once
// Another client in a child process: a RawClient serving from its own loop,
// for owners that must answer while the board blocks in a wait of its own
// (an in-process client would be served only after that wait).

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "support/clipboard/RawClient.h"
#include "support/ForkedClient.h"

namespace clipboardtest {

class ChildClient {
 public:
  using Setup = std::function<bool(RawClient&)>;
  using OnRequest = std::function<void(RawClient&, const XSelectionRequestEvent&)>;
  // The child runs setup, tells us it is ready, then serves; requests the
  // client does not answer itself go to onRequest (none: left unanswered).
  explicit ChildClient(Setup setup, OnRequest onRequest = {});

  bool ready() const { return child_.ready(); }

 private:
  testsupport::ForkedClient child_;
};

// Another process that reads CLIPBOARD when told, as a paste does, while
// the caller's pump serves the board.
class ChildReader {
 public:
  ChildReader();
  ~ChildReader();
  ChildReader(const ChildReader&) = delete;
  ChildReader& operator=(const ChildReader&) = delete;

  pid_t pid() const { return pid_; }
  // The owner's answer for target; absent when refused or not in time.
  std::optional<platform::Bytes> read(const std::string& target, const RawClient::Pump& pump);

 private:
  pid_t pid_ = -1;
  int commands_ = -1;
  int results_ = -1;
};

// Owns CLIPBOARD with these targets and answers for them.
ChildClient childOwner(std::map<std::string, RawClient::Reply> offered, bool answering = true);
// A clipboard manager as small as the convention allows: it owns
// CLIPBOARD_MANAGER, and on SAVE_TARGETS fetches the listed targets from the
// owner of CLIPBOARD, takes CLIPBOARD with them and answers.
ChildClient tinyManager();

}  // namespace clipboardtest
