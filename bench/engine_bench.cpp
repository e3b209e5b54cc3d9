// Steps per second of the console loop: batches of Response steps through
// RunBatch, warriors alternating, a new round when one dies or the budget
// runs out. Beside it, as the baseline, the same loop run by a plain switch
// interpreter of the same rules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/queue.h"
#include "engine/step.h"
#include "plain_switch.h"

namespace skarmix {
namespace {

constexpr int CoreSize = 8000;

// Fields are written signed, as in source, and stored folded into the core.
CoreCell Cell(Opcode op, AddressMode aMode, int a, AddressMode bMode, int b) {
  const auto fold = [](int v) { return static_cast<uint16_t>((v + CoreSize) % CoreSize); };
  return {PackOp(op, aMode, bMode), fold(a), fold(b)};
}

const std::vector<CoreCell> Imp = {Cell(MOV, Direct, 0, Direct, 1)};

const std::vector<CoreCell> Dwarf = {
    Cell(ADD, Immediate, 4, Direct, 3),
    Cell(MOV, Direct, 2, Indirect, 2),
    Cell(JMP, Direct, -2, Direct, 0),
    Cell(DAT, Immediate, 0, Immediate, 0),
};

// Every process loops through the SPL, so the warrior gains a process every
// other turn until the imp runs over its code, some 2500 processes by then.
// Two of them fill their queues up to MaxProc in 16000 steps and then run
// full till the end of the round.
const std::vector<CoreCell> Splitter = {
    Cell(SPL, Direct, 0, Direct, 0),
    Cell(JMP, Direct, -1, Direct, 0),
};

// The engine's batch loop.
class Engine {
 public:
  void StartRound(const World& /*world*/) {}
  bool RunBatch(World& world) { return skarmix::RunBatch(world, hooks_); }

 private:
  NoHooks hooks_;
};

// The plain interpreter (plain_switch.h, frozen), one step at a time over its
// own core of 6-byte cells, with the queues in the World.
class PlainSwitch {
 public:
  void StartRound(const World& world) {
    std::transform(world.arena.Core.begin(), world.arena.Core.begin() + CoreSize, core_.begin(),
                   [](const CoreCell& c) {
                     return PlainCell{c.Op, c.A, c.B};
                   });
  }
  bool RunBatch(World& world) {
    for (unsigned left = world.battle.BatchLeft; left > 0;) {
      world.battle.BatchLeft = static_cast<uint16_t>(--left);
      if (bench::PlainSwitchStep(core_.data(), world, hooks_)) return true;
    }
    return false;
  }

 private:
  struct PlainCell {
    uint8_t Op;
    uint16_t A;
    uint16_t B;
    friend bool operator==(const PlainCell&, const PlainCell&) = default;
  };
  static_assert(sizeof(PlainCell) == 6);

  std::array<PlainCell, MaxCoreCells> core_;
  NoHooks hooks_;
};

template <class Runner>
class ConsoleLoop {
 public:
  ConsoleLoop(const std::vector<CoreCell>& first, const std::vector<CoreCell>& second)
      : world_(std::make_unique<World>()),
        runner_(std::make_unique<Runner>()),
        code_{first, second} {
    world_->settings.MaxAddress = CoreSize - 1;
    for (Warrior& warrior : world_->warriors) warrior.Queue.assign(QueueEntries, {});
    InitQueues(*world_);
    StartRound();
  }

  // One batch, as the console loop runs it between keyboard polls; returns
  // the steps it took.
  unsigned Batch() {
    BattleState& battle = world_->battle;
    if (roundOver_ || battle.RemainingSteps == 0) StartRound();
    battle.BatchLeft =
        static_cast<uint16_t>(std::min<int32_t>(world_->settings.Response, battle.RemainingSteps));
    battle.RemainingSteps -= battle.BatchLeft;
    const unsigned size = battle.BatchLeft;
    roundOver_ = runner_->RunBatch(*world_);
    return size - battle.BatchLeft;
  }

 private:
  // Fixed places, first mover alternating from round to round.
  void StartRound() {
    World& world = *world_;
    std::fill_n(world.arena.Core.begin(), CoreSize, EmptyCell);
    const std::array<uint16_t, 2> location = {0, CoreSize / 2};
    for (int w = 0; w < 2; ++w) {
      ResetQueue(world, w);
      std::copy(code_[w].begin(), code_[w].end(), world.arena.Core.begin() + location[w]);
      Warrior& warrior = world.warriors[w];
      warrior.Queue[warrior.Current].Address = location[w];
      world.battle.Previous[w] = warrior.Current;
    }
    world.battle.ActiveWarrior = static_cast<uint8_t>(round_ % 2);
    world.battle.RemainingSteps = 2 * (world.settings.Cycles + 1);
    runner_->StartRound(world);
    roundOver_ = false;
    ++round_;
  }

  std::unique_ptr<World> world_;
  std::unique_ptr<Runner> runner_;
  std::array<std::vector<CoreCell>, 2> code_;
  bool roundOver_ = false;
  unsigned round_ = 0;
};

template <class Runner>
void Steps(benchmark::State& state, const std::vector<CoreCell>& first,
           const std::vector<CoreCell>& second) {
  ConsoleLoop<Runner> loop(first, second);
  int64_t steps = 0;
  for (auto _ : state) steps += loop.Batch();
  state.SetItemsProcessed(steps);
}

void StepsPerSecond(benchmark::State& state, const std::vector<CoreCell>& first,
                    const std::vector<CoreCell>& second) {
  Steps<Engine>(state, first, second);
}

void PlainSwitchSteps(benchmark::State& state, const std::vector<CoreCell>& first,
                      const std::vector<CoreCell>& second) {
  Steps<PlainSwitch>(state, first, second);
}

BENCHMARK_CAPTURE(StepsPerSecond, ImpVersusImp, Imp, Imp);
BENCHMARK_CAPTURE(StepsPerSecond, DwarfVersusImp, Dwarf, Imp);
BENCHMARK_CAPTURE(StepsPerSecond, SplitterVersusImp, Splitter, Imp);
BENCHMARK_CAPTURE(StepsPerSecond, SplitterVersusSplitter, Splitter, Splitter);
BENCHMARK_CAPTURE(PlainSwitchSteps, ImpVersusImp, Imp, Imp);
BENCHMARK_CAPTURE(PlainSwitchSteps, DwarfVersusImp, Dwarf, Imp);
BENCHMARK_CAPTURE(PlainSwitchSteps, SplitterVersusImp, Splitter, Imp);
BENCHMARK_CAPTURE(PlainSwitchSteps, SplitterVersusSplitter, Splitter, Splitter);

}  // namespace
}  // namespace skarmix
