#pragma once
// Another process that pastes: a child of the test with a Wayland connection
// of its own, reading the clipboard through data control as wl-paste does,
// when told to, while the caller's pump serves the board. It speaks the
// protocol directly (libwayland and the protocol's generated code), none of
// the backend's code.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"

namespace contract {

class DataControlReader {
 public:
  // Serves the caller's loop until done() holds, for at most seconds.
  using Pump = std::function<bool(const std::function<bool()>& done, double seconds)>;

  explicit DataControlReader(Pump pump);
  ~DataControlReader();
  DataControlReader(const DataControlReader&) = delete;
  DataControlReader& operator=(const DataControlReader&) = delete;

  pid_t pid() const { return pid_; }
  // What the selection answers for type; absent when it does not offer the
  // type, or nothing came in time.
  std::optional<platform::Bytes> paste(const std::string& type);
  // The types the selection offers.
  std::vector<std::string> types();

 private:
  std::optional<platform::Bytes> ask(const std::string& command);

  Pump pump_;
  pid_t pid_ = -1;
  int channel_ = -1;
};

}  // namespace contract
