#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace skarmix {
namespace {

// Placements hang on the generator's sequence: it must be std::mt19937's,
// before and after the lazy words run out at output 227.
TEST(Random, LazyGeneratorGivesStdMt19937sSequence) {
  for (uint32_t seed : {0u, 1u, 5489u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 2654435769u}) {
    LazyMt19937 lazy(seed);
    std::mt19937 full(seed);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(lazy(), full()) << "seed " << seed << ", output " << i;
  }
}

TEST(Random, DrawsAsStdUniformIntDistributionOverStdMt19937) {
  for (uint32_t seed : {3u, 1988u, 4000000000u}) {
    Random random(seed);
    std::mt19937 full(seed);
    for (int i = 0; i < 400; ++i) {
      for (int n : {1, 2, 7, 7990, 10000, 1 << 30}) {
        const int expected = std::uniform_int_distribution<int>(0, n - 1)(full);
        ASSERT_EQ(random.R(n), expected) << "seed " << seed << ", draw " << i << ", n " << n;
      }
    }
    EXPECT_EQ(random.R(0), 0) << "nothing to choose from draws nothing";
    EXPECT_EQ(random.R(-3), 0);
    EXPECT_EQ(random.R(5), std::uniform_int_distribution<int>(0, 4)(full));
  }
}

}  // namespace
}  // namespace skarmix
