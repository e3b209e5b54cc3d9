// The one random generator of a battle: seeded once, drawn only by placement.
#pragma once

#include <cstdint>
#include <random>

namespace skarmix {

class Random {
 public:
  explicit Random(uint32_t seed) : generator_(seed) {}

  // A uniform integer in 0..n-1; 0 when there is nothing to choose from.
  int R(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(generator_);
  }

 private:
  std::mt19937 generator_;
};

}  // namespace skarmix
