/*
 * Fights a single round in a World of its own that can be paused after any number of steps. The
 * constructor checks the arguments, loads and places both warriors and sets the step budget; Step
 * then spends that budget in batches, and Run is one Step large enough to finish. The readers
 * derive everything from the same World: steps not yet run are RemainingSteps plus BatchLeft, and
 * a winner exists only once ended is set.
 */
#include "skarmix/battle.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "api/internal.h"
#include "engine/driver.h"
#include "engine/queue.h"
#include "engine/step.h"
#include "hill/round_fighter.h"

namespace skarmix::api {

// A World of its own, loaded and placed as the round robin's fighter does,
// then run by batches of the asked length.
struct Battle::Impl {
  std::unique_ptr<World> world = std::make_unique<World>();
  bool ended = false;
  // Counts single steps, one process of one warrior each; two make a cycle.
  long stepsRun = 0;
};

namespace {

// Has to pass before the World is filled: the locations are narrowed to 16 bits and the turn to 8,
// which would hide a value out of range.
void CheckArguments(const Warrior& warrior1, const Warrior& warrior2, int location1, int location2,
                    int first, const Settings& settings) {
  CheckFits(warrior1, settings);
  CheckFits(warrior2, settings);
  for (int location : {location1, location2})
    if (location < 0 || location >= settings.core_size)
      throw std::invalid_argument("a location must be 0 - " +
                                  std::to_string(settings.core_size - 1) + ", not " +
                                  std::to_string(location));
  if (first != 1 && first != 2)
    throw std::invalid_argument("first must be 1 or 2, not " + std::to_string(first));
}

}  // namespace

Battle::Battle(const Warrior& warrior1, const Warrior& warrior2, int location1, int location2,
               int first, const Settings& settings)
    : impl_(std::make_unique<Impl>()) {
  CheckArguments(warrior1, warrior2, location1, location2, first, settings);
  World& world = *impl_->world;
  PrepareWorld(world, EngineSettings(settings));
  LoadPair(world, warrior1.impl().hill, warrior2.impl().hill);
  world.warriors[0].RequestedLocation = static_cast<uint16_t>(location1);
  world.warriors[1].RequestedLocation = static_cast<uint16_t>(location2);
  // The engine counts warriors from 0, the API from 1.
  world.settings.Turn = static_cast<uint8_t>(first - 1);
  ResetRound(world);
  // Both locations and the turn are given: the draws are not looked at.
  Random unused(0);
  PlaceWarriors(world, unused);
  for (int w = 0; w < 2; ++w) world.battle.Previous[w] = world.warriors[w].Current;
  world.battle.RemainingSteps = StepBudget(world.settings);
}

Battle::~Battle() = default;
Battle::Battle(Battle&&) noexcept = default;
Battle& Battle::operator=(Battle&&) noexcept = default;

bool Battle::Step(long n) {
  World& world = *impl_->world;
  BattleState& battle = world.battle;
  while (!impl_->ended && n > 0) {
    // BatchLeft has 16 bits, so long requests are split: 100000 steps with 160000 remaining run as
    // 65535 and then 34465.
    battle.BatchLeft = static_cast<uint16_t>(std::min<long>({n, battle.RemainingSteps, 0xffff}));
    battle.RemainingSteps -= battle.BatchLeft;
    const long batch = battle.BatchLeft;
    NoHooks hooks;
    const bool died = RunBatch(world, hooks);
    // RunBatch leaves in BatchLeft what it did not run, so a batch of 10 that stops with 4 left
    // ran 6.
    const long run = batch - battle.BatchLeft;
    impl_->stepsRun += run;
    n -= run;
    // No steps left means a tie; winner() looks at this flag before ActiveWarrior.
    battle.RoundTied = battle.RemainingSteps + battle.BatchLeft == 0;
    impl_->ended = died || battle.RoundTied;
  }
  return impl_->ended;
}

bool Battle::Run() {
  // The whole budget is never less than what remains, so Step returns only when the round has
  // ended.
  return Step(StepBudget(impl_->world->settings));
}

long Battle::cycle() const {
  // Rounds down: after 5 steps, 2 full cycles have run.
  return impl_->stepsRun / 2;
}

long Battle::cycles_left() const {
  const BattleState& battle = impl_->world->battle;
  return (battle.RemainingSteps + battle.BatchLeft) / 2;
}

std::optional<int> Battle::winner() const {
  if (!impl_->ended) return std::nullopt;
  const BattleState& battle = impl_->world->battle;
  // After a death ActiveWarrior is the index of the survivor, from 0.
  return battle.RoundTied ? 0 : battle.ActiveWarrior + 1;
}

std::vector<int> Battle::processes(int warrior) const {
  if (warrior != 1 && warrior != 2)
    throw std::invalid_argument("warrior must be 1 or 2, not " + std::to_string(warrior));
  std::vector<int> counters;
  const std::optional<int> won = winner();
  if (won && *won != 0 && *won != warrior) return counters;  // it has none left
  const World& world = *impl_->world;
  const skarmix::Warrior& owner = world.warriors[warrior - 1];
  uint16_t entry = owner.Current;
  // The queue is a ring that starts at Current. The test comes last because the first entry is
  // also the stopping point; tested first, the list would stay empty.
  do {
    counters.push_back(owner.Queue[entry].Address);
    entry = owner.Queue[entry].Next;
  } while (entry != owner.Current);
  return counters;
}

std::vector<Instruction> Battle::core() const {
  const World& world = *impl_->world;
  std::vector<Instruction> cells;
  const int size = world.settings.CoreSize();
  cells.reserve(static_cast<size_t>(size));
  for (int address = 0; address < size; ++address)
    cells.push_back(InstructionOf(world.arena.Core[address]));
  return cells;
}

}  // namespace skarmix::api
