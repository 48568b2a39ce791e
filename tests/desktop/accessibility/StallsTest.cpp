// Which applications are left alone for a while: one whose call timed out,
// and one whose slow calls add up to half a second within a second.

#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/accessibility/Stalls.h"

namespace linuxdesktop {
namespace {

TEST(Stalls, AnApplicationIsLeftAloneAfterATimeoutOrHalfASecondOfSlowCallsWithinASecond) {
  struct Call {
    double at;
    double took;  // negative: timed out
  };
  const struct {
    const char* name;
    std::vector<Call> calls;
    double askedAt;
    bool stalled;
  } cases[] = {
      {"a timeout", {{0, -1}}, 0.9, true},
      {"a second after the timeout", {{0, -1}}, 1.01, false},
      {"five calls of 0.1 s within a second", {{0, 0.1}, {0.2, 0.1}, {0.4, 0.1}, {0.6, 0.1}, {0.8, 0.1}}, 0.9, true},
      {"four calls of 0.1 s", {{0, 0.1}, {0.2, 0.1}, {0.4, 0.1}, {0.6, 0.1}}, 0.9, false},
      {"slow calls spread over two seconds", {{0, 0.1}, {0.3, 0.1}, {0.6, 0.1}, {1.1, 0.1}, {1.4, 0.1}}, 1.5, false},
      {"many quick calls", std::vector<Call>(100, Call{0.5, 0.019}), 0.6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stalls stalls(1.0);
    for (const Call& call : c.calls) {
      if (call.took < 0) {
        stalls.record(":1.5", call.at);
      } else {
        stalls.spent(":1.5", call.took, call.at + call.took);
      }
    }
    EXPECT_EQ(stalls.stalled(":1.5", c.askedAt), c.stalled);
    EXPECT_FALSE(stalls.stalled(":1.6", c.askedAt)) << "another application";
  }
}

}  // namespace
}  // namespace linuxdesktop
