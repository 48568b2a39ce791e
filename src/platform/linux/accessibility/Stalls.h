#pragma once
// Applications that let a call run into the D-Bus timeout. Calls to them fail
// at once for a while, so that a hung application costs the main loop one
// timeout per capture instead of one per call.

#include <string>
#include <unordered_map>

namespace linuxdesktop {

class Stalls {
 public:
  explicit Stalls(double quietSeconds) : quietSeconds_(quietSeconds) {}

  void record(const std::string& busName, double now);
  bool stalled(const std::string& busName, double now);

 private:
  double quietSeconds_;
  std::unordered_map<std::string, double> until_;
};

}  // namespace linuxdesktop
