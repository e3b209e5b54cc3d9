// Going back in a round of 1,000,000 cycles (2,000,000 steps) of two
// splitters with full debugging, from its last step: by 1, 1000 and all
// steps. Cold: the first going back of the round, with only its start kept;
// warm: with the snapshots that an earlier going back left. The counter
// kept_MB is what the round's history then holds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/queue.h"
#include "engine/round_history.h"
#include "engine/test_world.h"
#include "platform/headless_device.h"
#include "screen/battle_view.h"
#include "support/quiet_ui.h"

namespace skarmix {
namespace {

constexpr int Rows = 25;

// The history's snapshots, in bytes.
double KeptBytes(const RoundHistory& history) {
  double bytes = 0;
  for (const RoundSnapshot& s : history.Snapshots) {
    bytes +=
        static_cast<double>(s.Core.size() * sizeof(CoreCell) + s.Owners.size() + s.View.size());
    for (const auto& queue : s.Queues)
      bytes += static_cast<double>(queue.size() * sizeof(QueueEntry));
  }
  return bytes;
}

// The round run to its end, once: cold and warm.
struct EndOfRound {
  EndOfRound() {
    World& world = *cold;
    world.settings.MaxAddress = 7999;
    world.settings.Display = Rows;
    world.settings.Cycles = 999'999;
    for (Warrior& warrior : world.warriors) warrior.Queue.assign(QueueEntries, {});
    world.arena.CellFlags.assign(MaxCoreCells, OwnerNobody);
    InitQueues(world);
    std::fill_n(world.arena.Core.begin(), 8000, EmptyCell);
    for (int w = 0; w < 2; ++w) {
      const uint16_t location = static_cast<uint16_t>(w * 4000);
      world.arena.Core[location] = test::ParseCell("SPL 0, 0", 8000);
      world.arena.Core[location + 1] = test::ParseCell("JMP -1, 0", 8000);
      world.warriors[w].Queue[0].Address = location;
    }
    world.battle.ViewActive = true;
    HeadlessDevice device;
    TextScreen screen(device);
    screen.SetRows(Rows);
    test::QuietUi ui;
    RunFullDebug(world, ui, screen);
    *warm = world;
    // Going "back" to where it stands runs the whole round again and keeps
    // its snapshots.
    ScreenMemory map;
    StepBackTo(*warm, warm->history.Steps, map.Cells.data(), Rows);
  }
  std::unique_ptr<World> cold = std::make_unique<World>();
  std::unique_ptr<World> warm = std::make_unique<World>();
};

const EndOfRound& Ended() {
  static const EndOfRound ended;
  return ended;
}

void StepBack(benchmark::State& state, bool warm) {
  const World& ended = warm ? *Ended().warm : *Ended().cold;
  const uint32_t steps = ended.history.Steps;
  const uint32_t back = std::min<uint32_t>(static_cast<uint32_t>(state.range(0)), steps);
  auto world = std::make_unique<World>();
  ScreenMemory map;
  for (auto _ : state) {
    state.PauseTiming();
    *world = ended;
    state.ResumeTiming();
    StepBackTo(*world, steps - back, map.Cells.data(), Rows);
  }
  state.counters["round_steps"] = steps;
  state.counters["kept_MB"] = KeptBytes(world->history) / 1e6;
}

BENCHMARK_CAPTURE(StepBack, cold, false)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StepBack, warm, true)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// What every round pays at its start for keeping its start: core, queues
// (8000 processes at most) and, with full debugging, owners and the map.
void KeepStart(benchmark::State& state, bool fullDebug) {
  World world = *Ended().cold;
  world.battle.ViewActive = fullDebug;
  ScreenMemory map;
  MapCanvas canvas(map.Cells.data(), Rows);
  for (auto _ : state) StartHistory(world, fullDebug ? &canvas : nullptr);
}
BENCHMARK_CAPTURE(KeepStart, console, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KeepStart, full_debugging, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace skarmix
