/*
 * Turns a warrior's code into bytes and a hash, and mixes hashes, run seed and round number into a
 * round's seed. RoundSeed reads the stored Hash, which must be set beforehand.
 */
#include "hill/round_draw.h"

#include "hill/hill_warrior.h"

namespace skarmix {

namespace {

class Fnv1a {
 public:
  void Add(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      hash_ ^= (value >> (8 * i)) & 0xff;
      hash_ *= 0x100000001b3ull;
    }
  }
  uint64_t Hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

// Low byte first, so a length of 300 gives 2C 01. A cell takes five bytes: 100 cells make 504 with
// the header.
std::string CodeBytes(const HillWarrior& warrior) {
  std::string bytes;
  auto add = [&bytes](uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  add(warrior.Code.size(), 2);
  add(warrior.StartOffset, 2);
  for (const CoreCell& cell : warrior.Code) {
    add(cell.Op, 1);
    add(cell.A, 2);
    add(cell.B, 2);
  }
  return bytes;
}

uint64_t CodeHash(const HillWarrior& warrior) {
  Fnv1a fnv;
  for (char byte : CodeBytes(warrior)) fnv.Add(static_cast<unsigned char>(byte), 1);
  return fnv.Hash();
}

uint32_t RoundSeed(uint64_t seed, const HillWarrior& warrior1, const HillWarrior& warrior2,
                   uint64_t round) {
  // The order counts: swapped warriors generally draw another seed.
  Fnv1a fnv;
  fnv.Add(seed, 8);
  fnv.Add(warrior1.Hash, 8);
  fnv.Add(warrior2.Hash, 8);
  fnv.Add(round, 8);
  return static_cast<uint32_t>(fnv.Hash() >> 32) ^ static_cast<uint32_t>(fnv.Hash());
}

}  // namespace skarmix
