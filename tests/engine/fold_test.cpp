#include "engine/fold.h"

#include <gtest/gtest.h>

namespace skarmix {
namespace {

TEST(Fold, SumsAndDifferencesStayInTheCore) {
  struct Case {
    unsigned x, y, coreSize, sum, difference;
  } cases[] = {
      {7999, 1, 8000, 0, 7998},  // a sum equal to CoreSize folds to 0
      {7998, 1, 8000, 7999, 7997},
      {3, 5, 8000, 8, 7998},
      {0, 0, 1, 0, 0},  // MaxCoreSize 1: everything is 0
      {9999, 9999, 10000, 9998, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FoldSum(c.x, c.y, c.coreSize), c.sum) << c.x << "+" << c.y;
    EXPECT_EQ(FoldDifference(c.x, c.y, c.coreSize), c.difference) << c.x << "-" << c.y;
  }
}

TEST(Fold, DecrementWraps) {
  EXPECT_EQ(Decrement(0, 7999), 7999);
  EXPECT_EQ(Decrement(5, 7999), 4);
  EXPECT_EQ(Decrement(0, 0), 0);
}

}  // namespace
}  // namespace skarmix
