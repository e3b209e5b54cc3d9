#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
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

// The draws of one seed, worked out apart from this code: they must come out
// the same from every standard library. n = 3 x 2^29 rejects a quarter of the
// outputs; its first and fourth draws here each take two.
TEST(Random, DrawsOfAKnownSeed) {
  Random random(1988);
  const struct {
    int n;
    int draw;
  } draws[] = {{7, 2},
               {7990, 3217},
               {2, 0},
               {10000, 1400},
               {1610612736, 1554620470},
               {1610612736, 1171980148},
               {1610612736, 905748446},
               {1610612736, 1369891141},
               {100, 61}};
  for (size_t i = 0; i < std::size(draws); ++i) {
    EXPECT_EQ(random.R(draws[i].n), draws[i].draw) << "draw " << i;
    // Nothing to choose from draws nothing.
    EXPECT_EQ(random.R(0), 0);
    EXPECT_EQ(random.R(-3), 0);
  }
}

}  // namespace
}  // namespace skarmix
