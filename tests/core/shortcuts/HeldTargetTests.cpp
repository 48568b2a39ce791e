// The target as the keyboard sees it while the session catches up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shortcuts/HeldTarget.h"

namespace {

// Steps: "P1"/"P0" the session publishes held/not held, "S1"/"S0" an action
// that will capture/forget is sent, "A" one sent action arrived; each
// followed by what held() must say.
struct Case {
  const char* story;
  std::vector<std::pair<std::string, bool>> steps;
};

TEST(HeldTarget, FollowsTheSessionUnlessItsOwnActionsAreOnTheirWay) {
  const Case cases[] = {
      {"nothing sent: the session's word", {{"P1", true}, {"P0", false}}},
      {"a press captures, the capture succeeds",
       {{"S1", true}, {"P1", true}, {"A", true}}},
      {"a press captures, the capture fails", {{"S1", true}, {"P0", true}, {"A", false}}},
      {"a cancel is sent while held: forgotten at once", {{"P1", true}, {"S0", false}, {"P0", false}, {"A", false}}},
      {"press then cancel before the session ran either",
       {{"S1", true}, {"S0", false}, {"P1", false}, {"A", false}, {"P0", false}, {"A", false}}},
      {"a command captures while a cancel is on its way: the session wins once it caught up",
       {{"P1", true}, {"S0", false}, {"P0", false}, {"P1", false}, {"A", true}}},
      {"an arrival with nothing sent changes nothing", {{"P1", true}, {"A", true}, {"P0", false}, {"A", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    core::HeldTarget target;
    int index = 0;
    for (const auto& [step, expected] : c.steps) {
      if (step == "P1" || step == "P0") target.published(step == "P1");
      if (step == "S1" || step == "S0") target.sent(step == "S1");
      if (step == "A") target.arrived();
      EXPECT_EQ(target.held(), expected) << "after step " << index << " (" << step << ")";
      ++index;
    }
  }
}

}  // namespace
