#pragma once
// Applications that let a call run into the D-Bus timeout, or whose calls
// keep taking long. Calls to them fail at once for a while, so that a hung
// or crawling application costs the main loop a bounded time per second
// instead of one timeout, or one slow answer, per call.

#include <string>
#include <unordered_map>

namespace linuxdesktop {

class Stalls {
 public:
  // Calls slower than this count against an application's budget ...
  static constexpr double kSlowCallSeconds = 0.02;
  // ... of this much within a second; past it, it is left alone like one that timed out.
  static constexpr double kSlowBudgetSeconds = 0.5;

  explicit Stalls(double quietSeconds) : quietSeconds_(quietSeconds) {}

  // A call that timed out: the application is left alone from now on.
  void record(const std::string& busName, double now);
  // A call that took seconds.
  void spent(const std::string& busName, double seconds, double now);
  bool stalled(const std::string& busName, double now);

 private:
  struct Slowness {
    double since;
    double total;
  };
  double quietSeconds_;
  std::unordered_map<std::string, double> until_;
  std::unordered_map<std::string, Slowness> slow_;
};

}  // namespace linuxdesktop
