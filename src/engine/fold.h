// Address and field arithmetic: every result folded back into 0..MaxAddress
// by one compare and one correction, never by a remainder.
#pragma once

#include <cstdint>

namespace skarmix {

// p + f, both already in 0..MaxAddress.
constexpr uint16_t FoldSum(unsigned p, unsigned f, unsigned coreSize) {
  unsigned s = p + f;
  return static_cast<uint16_t>(s >= coreSize ? s - coreSize : s);
}

// x - y, both already in 0..MaxAddress.
constexpr uint16_t FoldDifference(unsigned x, unsigned y, unsigned coreSize) {
  unsigned d = x + coreSize - y;
  return static_cast<uint16_t>(d >= coreSize ? d - coreSize : d);
}

constexpr uint16_t Decrement(unsigned v, unsigned maxAddress) {
  return static_cast<uint16_t>(v == 0 ? maxAddress : v - 1);
}

constexpr uint16_t Advance(unsigned pc, unsigned maxAddress) {
  return static_cast<uint16_t>(pc == maxAddress ? 0 : pc + 1);
}

}  // namespace skarmix
