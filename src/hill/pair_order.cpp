/*
 * Changes the two sides of a round or pair result; a second turn restores the original. Each
 * function works on its own copy.
 */
#include "hill/pair_order.h"

#include <utility>

namespace skarmix {

namespace {

// 1 and 2 swapped; 0 (a tie) kept.
uint8_t OtherSide(uint8_t warrior) {
  return warrior == 0 ? 0 : static_cast<uint8_t>(3 - warrior);
}

}  // namespace

RoundRecord Turned(RoundRecord record) {
  std::swap(record.location1, record.location2);
  record.first = OtherSide(record.first);
  record.winner = OtherSide(record.winner);
  return record;
}

// Ties and cycles run belong to both warriors, so they stay put.
PairResult Turned(PairResult result) {
  std::swap(result.pairing.warrior1, result.pairing.warrior2);
  std::swap(result.wins1, result.wins2);
  std::swap(result.firstWin1, result.firstWin2);
  return result;
}

}  // namespace skarmix
