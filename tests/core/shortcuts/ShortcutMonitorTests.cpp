/*
 * Checks that ensure() hands back an existing or newly created tap once it is enabled and fails
 * otherwise, by giving it callables on a fake that counts the calls to create and to enable.
 */
#include "core/shortcuts/ShortcutMonitor.h"

#include <gtest/gtest.h>

#include <expected>
#include <optional>
#include <string>

namespace core {
namespace {

using ShortcutMonitor::Failure;

// A tap the platform may refuse to create or to enable.
struct FakePlatform {
  std::optional<int> created;
  bool enabled = false;
  bool enableWorks = true;
  int creates = 0;
  int enables = 0;

  std::expected<int, Failure> ensure(const std::optional<int>& existing) {
    return ShortcutMonitor::ensure(
        existing,
        [this] {
          ++creates;
          return created;
        },
        [this](int) { return enabled; },
        [this](int) {
          ++enables;
          // Enabling reports nothing back, so a refusal shows only when the enabled state is asked
          // for again: with enableWorks false, one enable call is made and the result is
          // unavailable.
          enabled = enableWorks;
        });
  }
};

struct EnsureCase {
  std::string name;
  std::optional<int> existing;
  FakePlatform platform;
  // Existing taps are 7 and created ones 9, so the value tells which of them was used.
  std::expected<int, Failure> result;
  int creates;
  int enables;
};

TEST(ShortcutMonitorTest, EnsureReusesOrCreatesAndEnables) {
  const auto unavailable = std::unexpected(Failure::unavailable);
  const EnsureCase cases[] = {
      {"existing enabled", 7, {.created = 9, .enabled = true}, 7, 0, 0},
      {"existing disabled, then enabled", 7, {.created = 9}, 7, 0, 1},
      {"existing stays disabled", 7, {.created = 9, .enableWorks = false}, unavailable, 0, 1},
      {"create fails", std::nullopt, {.created = std::nullopt}, unavailable, 1, 0},
      {"create succeeds enabled", std::nullopt, {.created = 9, .enabled = true}, 9, 1, 0},
      {"create succeeds, then enabled", std::nullopt, {.created = 9}, 9, 1, 1},
      {"created stays disabled", std::nullopt, {.created = 9, .enableWorks = false}, unavailable, 1, 1},
  };
  // Copied because ensure() changes the fake's counters and enabled flag, while the table is
  // const.
  for (EnsureCase c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.platform.ensure(c.existing), c.result);
    EXPECT_EQ(c.platform.creates, c.creates);
    EXPECT_EQ(c.platform.enables, c.enables);
  }
}

}  // namespace
}  // namespace core
