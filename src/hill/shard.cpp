/*
 * Parses a shard given as text and refuses one that InShard could not use.
 */
#include "hill/shard.h"

#include <charconv>

namespace skarmix {

std::optional<Shard> ParseShard(std::string_view text) {
  size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  Shard shard;
  auto number = [](std::string_view digits, int& value) {
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill its part: in "1/4/2" the second part is "4/2", which stops at the slash
    // and fails.
    return !digits.empty() && digits[0] != '-' && error == std::errc() &&
           end == digits.data() + digits.size();
  };
  if (!number(text.substr(0, slash), shard.index) || !number(text.substr(slash + 1), shard.count))
    return std::nullopt;
  // These bounds also keep count at least 1, so InShard never divides by zero.
  if (shard.index < 1 || shard.index > shard.count || shard.count > MaxShards) return std::nullopt;
  return shard;
}

}  // namespace skarmix
