// Address and field arithmetic: every result folded back into 0..MaxAddress
// by one compare and one correction, never by a remainder.
#pragma once

namespace skarmix {

// p + f, both already in 0..MaxAddress.
constexpr unsigned FoldSum(unsigned p, unsigned f, unsigned coreSize) {
  unsigned s = p + f;
  return s >= coreSize ? s - coreSize : s;
}

// x - y, both already in 0..MaxAddress.
constexpr unsigned FoldDifference(unsigned x, unsigned y, unsigned coreSize) {
  unsigned d = x + coreSize - y;
  return d >= coreSize ? d - coreSize : d;
}

constexpr unsigned Decrement(unsigned v, unsigned maxAddress) {
  return v == 0 ? maxAddress : v - 1;
}

}  // namespace skarmix
