// Shards: the work of one run cut into N slices that machines fight apart.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace skarmix {

// The most slices a run is cut into: more than any cluster runs at once, and
// few enough that a merge can list what it lacks.
constexpr int MaxShards = 10000;

// The INDEX-th (from 1) of COUNT slices.
struct Shard {
  int index = 1;
  int count = 1;
  friend bool operator==(const Shard&, const Shard&) = default;
};

// "I/N" with 1 <= I <= N <= MaxShards, in decimal digits; nothing for any
// other text.
std::optional<Shard> ParseShard(std::string_view text);

// Pairs are dealt out in the run's pair order as cards are: pair P (from 0)
// to slice P mod N. The rule knows nothing of the machine, and every slice
// gets pairs of every warrior, so slices take about as long as each other.
inline bool InShard(std::size_t pair, const Shard& shard) {
  return pair % static_cast<std::size_t>(shard.count) == static_cast<std::size_t>(shard.index - 1);
}

}  // namespace skarmix
