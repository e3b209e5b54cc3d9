// The one random generator of a battle: seeded once, drawn only by placement.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace skarmix {

// std::mt19937's output, made as it is asked for. A round of the round robin
// seeds a generator of its own and draws two or three numbers, while
// std::mt19937 seeds and twists all 624 words of its state at once. Output i
// (below 227) needs seed words i, i + 1 and i + 397 only; from output 227 on
// a real std::mt19937 takes over.
class LazyMt19937 {
 public:
  using result_type = std::mt19937::result_type;
  static constexpr result_type min() { return std::mt19937::min(); }
  static constexpr result_type max() { return std::mt19937::max(); }

  explicit LazyMt19937(uint32_t seed) : seed_(seed) { words_[0] = seed; }

  result_type operator()() {
    if (full_) return (*full_)();
    if (drawn_ == LazyOutputs) {
      full_.emplace(seed_);
      full_->discard(LazyOutputs);
      return (*full_)();
    }
    while (seeded_ <= drawn_ + Shift) {
      const uint32_t last = words_[seeded_ - 1];
      words_[seeded_] = 1812433253u * (last ^ (last >> 30)) + seeded_;
      ++seeded_;
    }
    const uint32_t y = (words_[drawn_] & 0x80000000u) | (words_[drawn_ + 1] & 0x7fffffffu);
    uint32_t z = words_[drawn_ + Shift] ^ (y >> 1) ^ ((y & 1) ? 0x9908b0dfu : 0);
    ++drawn_;
    z ^= z >> 11;
    z ^= (z << 7) & 0x9d2c5680u;
    z ^= (z << 15) & 0xefc60000u;
    z ^= z >> 18;
    return z;
  }

 private:
  static constexpr unsigned Shift = 397;
  static constexpr unsigned LazyOutputs = 624 - Shift;

  uint32_t seed_;
  unsigned drawn_ = 0;
  unsigned seeded_ = 1;
  std::array<uint32_t, 624> words_;
  std::optional<std::mt19937> full_;
};

class Random {
 public:
  explicit Random(uint32_t seed) : generator_(seed) {}

  // A uniform integer in 0..n-1; 0 when there is nothing to choose from.
  //
  // The mapping is this program's own, so that a seed gives the same rounds
  // whatever standard library it is built with (std::uniform_int_distribution
  // maps differently in each): Lemire's multiply-shift with rejection. The
  // 32-bit output x times n is a 64-bit product whose high half is the draw.
  // The low half is below 2^32 mod n for exactly the x that would make some
  // draws more likely than others; those x are rejected and another output
  // is taken. The first test (low half below n) spares the division nearly
  // always.
  int R(int n) {
    if (n <= 0) return 0;
    const uint32_t range = static_cast<uint32_t>(n);
    uint64_t product = uint64_t{generator_()} * range;
    if (static_cast<uint32_t>(product) < range) {
      const uint32_t threshold = (0u - range) % range;
      while (static_cast<uint32_t>(product) < threshold) product = uint64_t{generator_()} * range;
    }
    return static_cast<int>(product >> 32);
  }

 private:
  LazyMt19937 generator_;
};

}  // namespace skarmix
