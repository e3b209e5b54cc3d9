// Sums, differences, decrements and the counter's advance folded back into
// the core.
#include <gtest/gtest.h>

#include <memory>

#include "engine/step.h"

namespace skarmix {
namespace {

using step_detail::Machine;

TEST(Fold, SumsAndDifferencesStayInTheCore) {
  struct Case {
    unsigned x, y, coreSize, sum, difference;
  } cases[] = {
      {7999, 1, 8000, 0, 7998},  // a sum equal to CoreSize folds to 0
      {7998, 1, 8000, 7999, 7997},
      {3, 5, 8000, 8, 7998},
      {0, 1, 8000, 1, 7999},  // 0 - 1 and its decrement wrap to MaxAddress
      {0, 0, 1, 0, 0},        // MaxCoreSize 1: everything is 0
      {9999, 9999, 10000, 9998, 0},
  };
  auto world = std::make_unique<World>();
  for (const Case& c : cases) {
    world->settings.MaxAddress = static_cast<int16_t>(c.coreSize - 1);
    const Machine m = Machine::Of(*world);
    EXPECT_EQ(m.Sum(c.x, c.y), c.sum) << c.x << "+" << c.y;
    EXPECT_EQ(m.Difference(c.x, c.y), c.difference) << c.x << "-" << c.y;
    EXPECT_EQ(m.Decrement(c.x), c.x == 0 ? c.coreSize - 1 : c.x - 1) << c.x << "-1";
    EXPECT_EQ(m.Advance(c.x), c.x + 1 == c.coreSize ? 0 : c.x + 1) << "after " << c.x;
  }
}

}  // namespace
}  // namespace skarmix
