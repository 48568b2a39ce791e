#include "core/shortcuts/KeySet.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// Both sides of the direct range and codes beyond it on either side.
TEST(KeySetTest, HoldsCodesInsideAndOutsideTheDirectRange) {
  const std::int64_t codes[] = {0, 127, 128, -1, 100000};
  for (std::int64_t code : codes) {
    SCOPED_TRACE(code);
    KeySet keys;
    EXPECT_TRUE(keys.insert(code));
    EXPECT_FALSE(keys.insert(code));
    EXPECT_TRUE(keys.contains(code));
    EXPECT_FALSE(keys.contains(code + 1));
    EXPECT_FALSE(keys.empty());
    EXPECT_TRUE(keys.erase(code));
    EXPECT_FALSE(keys.erase(code));
    EXPECT_TRUE(keys.empty());
  }
}

TEST(KeySetTest, ClearEmptiesBothStores) {
  KeySet keys;
  keys.insert(5);
  keys.insert(500);
  keys.clear();
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(keys.contains(5));
  EXPECT_FALSE(keys.contains(500));
}

}  // namespace
}  // namespace core
