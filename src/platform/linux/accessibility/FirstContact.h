#pragma once
// An application builds its accessible objects when the first assistive
// client talks to it: a GTK application takes about half a millisecond per
// widget, so one with thousands of them answers its first call only after
// seconds, long after a call's timeout, and a capture there would find no
// field. The first call to each application is therefore preceded by a
// ping that may wait longer; once it has answered, it answers at its usual
// pace.

#include <string>
#include <unordered_set>

namespace linuxdesktop {

class FirstContact {
 public:
  // How long the first ping may wait: an application with 3000 objects
  // answers after 1.5 to 3 s on the test desktop.
  static constexpr int kPatienceMs = 4000;

  // True when the application answered its first ping, or had it before;
  // false when that ping went unanswered (it is not sent again).
  bool reach(const std::string& busName);

 private:
  std::unordered_set<std::string> tried_;
};

}  // namespace linuxdesktop
