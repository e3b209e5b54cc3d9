// The random draws of a round robin's rounds. Each round has a generator of
// its own, seeded from the run's seed, both warriors' code and the round's
// number alone, so that a pair's results do not depend on the other
// warriors, the number of threads or how the work is split.
#pragma once

#include <cstdint>
#include <string>

#include "engine/random.h"

namespace skarmix {

struct HillWarrior;

// A warrior's length, start offset and cells (operation byte, A-field and
// B-field, little-endian), in that order: all that decides how it fights.
// The result store keys pairs by these bytes.
std::string CodeBytes(const HillWarrior& warrior);

// FNV-1a (64 bits) of CodeBytes.
uint64_t CodeHash(const HillWarrior& warrior);

// The seed of round ROUND (counted from 1) of WARRIOR1 against WARRIOR2:
// FNV-1a (64 bits) of SEED, both code hashes and ROUND, each as 8 bytes
// little-endian, folded to 32 bits (high half XOR low half) for the
// generator that placement draws from.
uint32_t RoundSeed(uint64_t seed, const HillWarrior& warrior1, const HillWarrior& warrior2,
                   uint64_t round);

}  // namespace skarmix
