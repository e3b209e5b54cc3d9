// One round step by step, for analysis and pictures.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "skarmix/settings.h"
#include "skarmix/warrior.h"

namespace skarmix::api {

class Battle {
 public:
  // WARRIOR1 loaded at LOCATION1, WARRIOR2 at LOCATION2 (0..core_size-1),
  // FIRST (1 or 2) to move first: a round of a RoundResult is replayed by
  // its locations and first. Warriors that overlap are loaded in turn, the
  // second over the first. Throws std::invalid_argument for a location or
  // first out of range, SettingsError for settings out of range or warriors
  // assembled for another core.
  Battle(const Warrior& warrior1, const Warrior& warrior2, int location1, int location2,
         int first = 1, const Settings& settings = {});
  ~Battle();
  Battle(Battle&&) noexcept;
  Battle& operator=(Battle&&) noexcept;

  // Runs N steps (one process of one warrior each) or until the round
  // ends; true when it has ended.
  bool Step(long n = 1);
  bool Run();

  long cycle() const;                 // cycles run so far
  long cycles_left() const;           // as RoundResult::cycles once the round ends
  std::optional<int> winner() const;  // empty while running; 0 a tie, 1 or 2
  // The core addresses WARRIOR's (1 or 2) processes will run, next first.
  std::vector<int> processes(int warrior) const;
  std::vector<Instruction> core() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace skarmix::api
