// Steps per second of the three run loops on the same pairs, unpaced: the
// console loop, the speed-mode view and full debugging. Each iteration is
// one whole round from fixed places; the view loops draw into screen memory
// that no terminal shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/driver.h"
#include "engine/queue.h"
#include "engine/test_world.h"
#include "platform/headless_device.h"
#include "screen/battle_view.h"
#include "support/quiet_ui.h"

namespace skarmix {
namespace {

const std::vector<const char*> Imp = {"MOV 0, 1"};
const std::vector<const char*> Dwarf = {"ADD #4, 3", "MOV 2, @2", "JMP -2, 0", "DAT #0, #0"};
const std::vector<const char*> Splitter = {"SPL 0, 0", "JMP -1, 0"};

enum class Loop { Console, SpeedView, FullDebug };

void RunRounds(benchmark::State& state, Loop loop, const std::vector<const char*>& first,
               const std::vector<const char*>& second) {
  auto world = std::make_unique<World>();
  world->settings.MaxAddress = 7999;
  world->settings.Display = 25;
  for (Warrior& warrior : world->warriors) warrior.Queue.assign(QueueEntries, {});
  world->arena.CellFlags.assign(MaxCoreCells, OwnerNobody);
  InitQueues(*world);
  HeadlessDevice device;
  TextScreen screen(device);
  screen.SetRows(25);
  test::QuietUi ui;
  int64_t steps = 0;
  int round = 0;
  for (auto _ : state) {
    std::fill_n(world->arena.Core.begin(), 8000, EmptyCell);
    const std::vector<const char*>* code[] = {&first, &second};
    for (int w = 0; w < 2; ++w) {
      ResetQueue(*world, w);
      const unsigned location = w * 4000;
      for (size_t i = 0; i < code[w]->size(); ++i)
        world->arena.Core[location + i] = test::ParseCell((*code[w])[i], 8000);
      world->warriors[w].Queue[world->warriors[w].Current].Address =
          static_cast<uint16_t>(location);
    }
    world->battle.ActiveWarrior = static_cast<uint8_t>(round++ % 2);
    world->battle.SpeedMode = loop != Loop::FullDebug;
    switch (loop) {
      case Loop::Console: RunConsole(*world, ui); break;
      case Loop::SpeedView: RunSpeedView(*world, ui, screen); break;
      case Loop::FullDebug: RunFullDebug(*world, ui, screen); break;
    }
    steps += StepBudget(world->settings) - world->battle.RemainingSteps - world->battle.BatchLeft;
  }
  state.SetItemsProcessed(steps);
}

#define LOOP_BENCH(name, loop, first, second)    \
  void name(benchmark::State& state) {           \
    RunRounds(state, Loop::loop, first, second); \
  }                                              \
  BENCHMARK(name)->Unit(benchmark::kMillisecond)

LOOP_BENCH(ConsoleImpImp, Console, Imp, Imp);
LOOP_BENCH(SpeedViewImpImp, SpeedView, Imp, Imp);
LOOP_BENCH(FullDebugImpImp, FullDebug, Imp, Imp);
LOOP_BENCH(ConsoleDwarfImp, Console, Dwarf, Imp);
LOOP_BENCH(SpeedViewDwarfImp, SpeedView, Dwarf, Imp);
LOOP_BENCH(FullDebugDwarfImp, FullDebug, Dwarf, Imp);
LOOP_BENCH(ConsoleSplitters, Console, Splitter, Splitter);
LOOP_BENCH(SpeedViewSplitters, SpeedView, Splitter, Splitter);
LOOP_BENCH(FullDebugSplitters, FullDebug, Splitter, Splitter);

}  // namespace
}  // namespace skarmix
