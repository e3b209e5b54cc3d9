// Steps per second of the three run loops on the same pairs, unpaced: the
// console loop, the speed-mode view and full debugging. Each iteration is
// one whole round from fixed places; the view loops draw into screen memory
// that no terminal shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/queue.h"
#include "engine/test_world.h"
#include "platform/headless_device.h"
#include "platform/renderer.h"
#include "screen/battle_view.h"
#include "support/quiet_ui.h"

namespace skarmix {
namespace {

const std::vector<const char*> Imp = {"MOV 0, 1"};
const std::vector<const char*> Dwarf = {"ADD #4, 3", "MOV 2, @2", "JMP -2, 0", "DAT #0, #0"};
const std::vector<const char*> Splitter = {"SPL 0, 0", "JMP -1, 0"};

enum class Loop { Console, SpeedView, FullDebug };

// Both warriors at fixed places on an empty core, the first mover
// alternating from round to round.
class Rounds {
 public:
  Rounds(const std::vector<const char*>& first, const std::vector<const char*>& second, int rows)
      : world(std::make_unique<World>()), code_{&first, &second} {
    world->settings.MaxAddress = 7999;
    world->settings.Display = static_cast<uint8_t>(rows);
    for (Warrior& warrior : world->warriors) warrior.Queue.assign(QueueEntries, {});
    world->arena.CellFlags.assign(MaxCoreCells, OwnerNobody);
    InitQueues(*world);
  }

  // Runs one round with LOOP; returns the steps it took.
  int64_t Run(Loop loop, TextScreen& screen) {
    std::fill_n(world->arena.Core.begin(), 8000, EmptyCell);
    for (int w = 0; w < 2; ++w) {
      ResetQueue(*world, w);
      const unsigned location = w * 4000;
      for (size_t i = 0; i < code_[w]->size(); ++i)
        world->arena.Core[location + i] = test::ParseCell((*code_[w])[i], 8000);
      world->warriors[w].Queue[world->warriors[w].Current].Address =
          static_cast<uint16_t>(location);
    }
    world->battle.ActiveWarrior = static_cast<uint8_t>(round_++ % 2);
    world->battle.SpeedMode = loop != Loop::FullDebug;
    switch (loop) {
      case Loop::Console: RunConsole(*world, ui_); break;
      case Loop::SpeedView: RunSpeedView(*world, ui_, screen); break;
      case Loop::FullDebug: RunFullDebug(*world, ui_, screen); break;
    }
    return StepBudget(world->settings) - world->battle.RemainingSteps - world->battle.BatchLeft;
  }

  std::unique_ptr<World> world;

 private:
  const std::vector<const char*>* code_[2];
  test::QuietUi ui_;
  int round_ = 0;
};

void RunRounds(benchmark::State& state, Loop loop, const std::vector<const char*>& first,
               const std::vector<const char*>& second) {
  Rounds rounds(first, second, 25);
  HeadlessDevice device;
  TextScreen screen(device);
  screen.SetRows(25);
  int64_t steps = 0;
  for (auto _ : state) steps += rounds.Run(loop, screen);
  state.SetItemsProcessed(steps);
}

// A terminal that renders every frame the view loop paces, without the
// wait: what a whole round sends to the terminal.
class RenderingDevice final : public HeadlessDevice {
 public:
  void Present(const ScreenMemory& screen, const CursorState& cursor, bool) override {
    const uint64_t before = renderer.BytesSent();
    renderer.Frame(screen, rows, cursor);
    largest = std::max(largest, renderer.BytesSent() - before);
    ++frames;
  }
  void WaitFrameTick(const ScreenMemory& screen, const CursorState& cursor) override {
    Present(screen, cursor, true);
  }
  Renderer renderer;
  int rows = 25;
  int64_t frames = 0;
  uint64_t largest = 0;  // bytes of the largest frame
};

// Bytes sent for a whole dwarf-against-imp round in full debugging, at the
// default pace of 800 steps a frame, on 25 or 50 rows.
void RoundBytes(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Rounds rounds(Dwarf, Imp, rows);
  RenderingDevice device;
  device.rows = rows;
  TextScreen screen(device);
  screen.SetRows(rows);
  int64_t steps = 0;
  int64_t played = 0;
  for (auto _ : state) {
    steps += rounds.Run(Loop::FullDebug, screen);
    ++played;
  }
  state.SetItemsProcessed(steps);
  state.counters["bytes_per_round"] = static_cast<double>(device.renderer.BytesSent()) / played;
  state.counters["bytes_per_frame"] =
      static_cast<double>(device.renderer.BytesSent()) / static_cast<double>(device.frames);
  state.counters["frames_per_round"] = static_cast<double>(device.frames) / played;
  state.counters["largest_frame"] = static_cast<double>(device.largest);
}
BENCHMARK(RoundBytes)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// Every loop on every pair, named LoopPair as the figures are reported.
const bool RunRoundsRegistered = [] {
  const struct {
    const char* name;
    Loop loop;
  } loops[] = {{"Console", Loop::Console},
               {"SpeedView", Loop::SpeedView},
               {"FullDebug", Loop::FullDebug}};
  const struct {
    const char* name;
    const std::vector<const char*>& first;
    const std::vector<const char*>& second;
  } pairs[] = {{"ImpImp", Imp, Imp}, {"DwarfImp", Dwarf, Imp}, {"Splitters", Splitter, Splitter}};
  for (const auto& pair : pairs) {
    for (const auto& l : loops) {
      benchmark::RegisterBenchmark((std::string("RunRounds/") + l.name + pair.name).c_str(),
                                   RunRounds, l.loop, pair.first, pair.second)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace skarmix
