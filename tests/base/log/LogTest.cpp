// The log's levels, its one line per event and its once-per-key lines.

#include <gtest/gtest.h>

#include <string>

#include "base/log/Log.h"

namespace {

using base::logging::Level;

// Names match exactly: a capital, a shortened form, an unknown word or an empty string gives no
// level.
TEST(Log, LevelsAreNamedAsVelimarLogWritesThem) {
  const struct {
    const char* text;
    std::optional<Level> level;
  } cases[] = {
      {"off", Level::off},     {"error", Level::error}, {"warning", Level::warning}, {"info", Level::info},
      {"debug", Level::debug}, {"", std::nullopt},      {"Info", std::nullopt},      {"verbose", std::nullopt},
      {"warn", std::nullopt},
  };
  // The quotes make the empty case visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(base::logging::parseLevel(c.text), c.level) << '"' << c.text << '"';
}

// What the log writes at `level` when each of the four levels writes one line.
std::string linesAt(Level level) {
  // The level stays set after this returns, so a test that depends on it sets its own first.
  base::logging::setLevel(level);
  testing::internal::CaptureStderr();
  base::logging::error("e");
  base::logging::warning("w");
  base::logging::info("i");
  base::logging::debug("d");
  return testing::internal::GetCapturedStderr();
}

// A level admits itself and the more severe ones: at warning, the e and w lines appear, i and d do
// not. Comparing the whole output also fixes the prefix, the order and the newlines.
TEST(Log, WritesTheLinesItsLevelAdmitsEachWhole) {
  EXPECT_EQ(linesAt(Level::off), "");
  EXPECT_EQ(linesAt(Level::error), "velimar-native: error: e\n");
  EXPECT_EQ(linesAt(Level::warning), "velimar-native: error: e\nvelimar-native: warning: w\n");
  EXPECT_EQ(linesAt(Level::debug),
            "velimar-native: error: e\nvelimar-native: warning: w\nvelimar-native: info: i\nvelimar-native: debug: d\n");
}

TEST(Log, OnceWritesTheFirstLineOfEachKeyOnly) {
  // Info admits both levels used below, so a missing line can only come from its key.
  base::logging::setLevel(Level::info);
  testing::internal::CaptureStderr();
  base::logging::once("LogTest:a", Level::warning, "first a");
  // The text differs from the first, which shows that the key alone decides.
  base::logging::once("LogTest:a", Level::warning, "second a");
  base::logging::once("LogTest:b", Level::info, "first b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "velimar-native: warning: first a\nvelimar-native: info: first b\n");
}

}  // namespace
