// Going back in a round, against the same round run afresh to the step it
// went back to: random warrior pairs and placements, all three run loops,
// instructions typed into the core before and after that step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/round_history.h"
#include "engine/test_world.h"
#include "interact/hot_keys.h"
#include "screen/battle_view.h"
#include "support/quiet_ui.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

enum class Loop { FullDebug, SpeedView, Console };

// Two warriors and where they stand. Each begins with SPL 0, which keeps it
// alive while the processes it sends through its random body die, split,
// bomb and copy cells.
struct Pair {
  std::array<std::vector<CoreCell>, 2> code;
  std::array<uint16_t, 2> location{};
  uint8_t turn = 0;
};

CoreCell RandomCell(std::mt19937& rng, int coreSize) {
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const auto field = [&] { return static_cast<uint16_t>((pick(61) - 30 + coreSize) % coreSize); };
  return {PackOp(pick(SPL + 1), pick(4), pick(4)), field(), field()};
}

Pair RandomPair(std::mt19937& rng, int coreSize) {
  Pair pair;
  for (int w = 0; w < 2; ++w) {
    std::vector<CoreCell>& code = pair.code[w];
    code.push_back({PackOp(SPL, Direct, Direct), 0, 0});
    const int body = std::uniform_int_distribution<int>(2, 6)(rng);
    for (int i = 0; i < body; ++i) code.push_back(RandomCell(rng, coreSize));
    code.push_back({PackOp(JMP, Direct, Direct), static_cast<uint16_t>(coreSize - body - 1), 0});
  }
  pair.location[0] =
      static_cast<uint16_t>(std::uniform_int_distribution<int>(0, coreSize - 1)(rng));
  pair.location[1] = static_cast<uint16_t>(
      (pair.location[0] + std::uniform_int_distribution<int>(40, coreSize - 40)(rng)) % coreSize);
  pair.turn = static_cast<uint8_t>(rng() % 2);
  return pair;
}

// An instruction typed into the core after Step steps.
struct Entry {
  uint32_t step;
  uint16_t address;
  CoreCell cell;
};

// A world of two loaded warriors, placed by the driver as PAIR requests.
void Place(World& world, const Pair& pair, int maxProc, Loop loop) {
  world.settings.MaxProc = static_cast<int16_t>(maxProc);
  world.settings.Cycles = 1'000'000;
  world.battle.ViewActive = loop != Loop::Console;
  world.battle.SpeedMode = loop == Loop::SpeedView;
  world.arena.CodeCount = 0;
  for (int w = 0; w < 2; ++w) {
    Warrior& warrior = world.warriors[w];
    warrior.CodeStart = world.arena.CodeCount;
    warrior.Length = static_cast<uint16_t>(pair.code[w].size());
    warrior.StartOffset = static_cast<uint16_t>(world.settings.CoreSize() - warrior.Length);
    for (const CoreCell& cell : pair.code[w])
      world.arena.CodeBuffer[world.arena.CodeCount++] = cell;
    warrior.RequestedLocation = pair.location[w];
  }
  world.settings.Turn = pair.turn;
  InitQueues(world);
  ResetRound(world);
  Random random(1);
  PlaceWarriors(world, random);
}

// Whether the round lasts STEPS steps with ENTRY typed in on the way.
bool Lasts(const Pair& pair, int coreSize, int maxProc, uint32_t steps,
           const std::optional<Entry>& entry) {
  test::ScreenSession s(25, coreSize);
  World& world = s.world();
  Place(world, pair, maxProc, Loop::Console);
  for (int w = 0; w < 2; ++w) world.battle.Previous[w] = world.warriors[w].Current;
  NoHooks hooks;
  for (uint32_t step = 0; step < steps; ++step) {
    if (entry && entry->step == step) world.arena.Core[entry->address] = entry->cell;
    if (ExecuteStep(world, hooks)) return false;
  }
  return true;
}

// Everything of the battle that going back must bring back.
struct RoundState {
  std::vector<CoreCell> core;
  std::array<std::vector<QueueEntry>, 2> queues;
  std::array<uint16_t, 2> current{}, freeHead{}, previous{};
  int active = 0;
  int32_t budget = 0;
  std::vector<uint8_t> flags;
  std::vector<ScreenCell> map;
};

RoundState Capture(const World& world, const TextScreen& screen) {
  RoundState state;
  const int coreSize = world.settings.CoreSize();
  state.core.assign(world.arena.Core.begin(), world.arena.Core.begin() + coreSize);
  for (int w = 0; w < 2; ++w) {
    const Warrior& warrior = world.warriors[w];
    state.queues[w].assign(warrior.Queue.begin(),
                           warrior.Queue.begin() + world.settings.MaxProc + 1);
    state.current[w] = warrior.Current;
    state.freeHead[w] = warrior.FreeHead;
    state.previous[w] = world.battle.Previous[w];
  }
  state.active = world.battle.ActiveWarrior;
  state.budget = world.battle.RemainingSteps + world.battle.BatchLeft;
  state.flags.assign(world.arena.CellFlags.begin(), world.arena.CellFlags.begin() + coreSize);
  const auto& cells = screen.memory().Cells;
  state.map.assign(cells.begin(), cells.begin() + screen.Rows() * ScreenColumns);
  return state;
}

// The first difference between two states, or "".
std::string Difference(const RoundState& a, const RoundState& b) {
  for (size_t i = 0; i < a.core.size(); ++i)
    if (!(a.core[i] == b.core[i])) return "core cell " + std::to_string(i);
  for (int w = 0; w < 2; ++w) {
    const std::string of = " of warrior " + std::to_string(w + 1);
    for (size_t i = 0; i < a.queues[w].size(); ++i) {
      if (a.queues[w][i].Address != b.queues[w][i].Address ||
          a.queues[w][i].Next != b.queues[w][i].Next)
        return "queue entry " + std::to_string(i) + of;
    }
    if (a.current[w] != b.current[w]) return "Current" + of;
    if (a.freeHead[w] != b.freeHead[w]) return "FreeHead" + of;
    if (a.previous[w] != b.previous[w]) return "Previous" + of;
  }
  if (a.active != b.active) return "ActiveWarrior";
  if (a.budget != b.budget)
    return "budget " + std::to_string(a.budget) + " against " + std::to_string(b.budget);
  for (size_t i = 0; i < a.flags.size(); ++i)
    if (a.flags[i] != b.flags[i]) return "CellFlags " + std::to_string(i);
  for (size_t i = 0; i < a.map.size(); ++i)
    if (!(a.map[i] == b.map[i])) return "map position " + std::to_string(i);
  return "";
}

// A round of one of the loops in which a key always waits, so that the hot
// keys are called between all steps (speed mode and the console: with a
// Response of 1, or at its multiples), and the debugger opens at the start.
// Both do what the script says when the round has run a stop's steps, and
// end the round once the script is done.
class ScriptedRound final : public test::QuietUi {
 public:
  struct Stop {
    uint32_t step;
    std::function<void()> act;
  };

  ScriptedRound(const Pair& pair, int coreSize, int maxProc, Loop loop, uint16_t response)
      : s_(25, coreSize), world(s_.world()), loop_(loop) {
    Place(world, pair, maxProc, loop);
    world.settings.Response = response;
    world.settings.DebugOnStart = true;
    s_.terminal.Type("x");  // never read
  }

  void Run() {
    switch (loop_) {
      case Loop::FullDebug: RunFullDebug(world, *this, s_.screen()); break;
      case Loop::SpeedView: RunSpeedView(world, *this, s_.screen()); break;
      case Loop::Console: RunConsole(world, *this); break;
    }
  }

  RoundState State() { return Capture(world, s_.screen()); }
  void Enter(const Entry& entry) {
    world.arena.Core[entry.address] = entry.cell;
    RecordCoreEntry(world, entry.address);
  }
  void BackTo(uint32_t step) {
    StepBackTo(world, step, s_.screen().memory().Cells.data(), s_.screen().Rows());
  }

  bool KeyWaiting() override { return true; }
  void HandleHotKey(World&) override { Script(); }
  void RunDebugger(World&) override { Script(); }
  void KeepRoundStart(World&) override { StartHistory(world, nullptr); }

 private:
  test::ScreenSession s_;

 public:
  World& world;
  std::deque<Stop> stops;

 private:
  void Script() {
    while (!stops.empty() && stops.front().step == world.history.Steps) {
      const Stop stop = stops.front();
      stops.pop_front();
      stop.act();
    }
    if (stops.empty()) EndRound(world);
  }

  Loop loop_;
};

struct Case {
  const char* name;
  Loop loop;
  uint32_t seed;
  int coreSize, maxProc;
  uint32_t n, m;  // steps run, steps back
  enum { NoEntry, EntryBetween, EntryBefore } entry;
  uint16_t response;  // of the speed and console loops; every step a multiple
};

TEST(StepBack, GivesTheStateOfAFreshRunToThatStep) {
  const Case cases[] = {
      {"one step back from one", Loop::FullDebug, 1, 8000, 8000, 1, 1, Case::NoEntry, 1},
      {"one step back", Loop::FullDebug, 2, 8000, 64, 500, 1, Case::NoEntry, 1},
      {"to the first step", Loop::FullDebug, 3, 8000, 64, 500, 499, Case::NoEntry, 1},
      {"all steps", Loop::FullDebug, 4, 8000, 200, 500, 500, Case::NoEntry, 1},
      {"beyond the start", Loop::FullDebug, 5, 8000, 200, 500, 900, Case::NoEntry, 1},
      {"entry after the step", Loop::FullDebug, 6, 8000, 64, 3000, 1000, Case::EntryBetween, 1},
      {"entry before the step", Loop::FullDebug, 7, 8000, 64, 3000, 1000, Case::EntryBefore, 1},
      {"small core", Loop::FullDebug, 8, 800, 32, 2000, 700, Case::NoEntry, 1},
      {"small core, entry after", Loop::FullDebug, 9, 800, 32, 2000, 700, Case::EntryBetween, 1},
      {"small core, entry before", Loop::FullDebug, 10, 800, 8, 2000, 700, Case::EntryBefore, 1},
      {"past snapshots", Loop::FullDebug, 11, 8000, 100, 70000, 1, Case::NoEntry, 1},
      {"across snapshots", Loop::SpeedView, 12, 800, 50, 70000, 40000, Case::EntryBefore, 1000},
      {"across snapshots, entry after", Loop::Console, 13, 8000, 400, 70000, 50000,
       Case::EntryBetween, 1000},
      {"speed mode", Loop::SpeedView, 14, 8000, 64, 3000, 1000, Case::EntryBefore, 1},
      {"speed mode, entry after", Loop::SpeedView, 15, 800, 16, 3000, 2000, Case::EntryBetween, 1},
      {"speed mode, past snapshots", Loop::SpeedView, 16, 8000, 300, 70000, 40000,
       Case::EntryBefore, 1000},
      {"console", Loop::Console, 17, 8000, 64, 3000, 1000, Case::EntryBefore, 1},
      {"console, beyond the start", Loop::Console, 18, 800, 64, 3000, 5000, Case::NoEntry, 1},
      {"console, past snapshots", Loop::Console, 19, 800, 64, 70000, 20000, Case::EntryBetween,
       1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t target = c.n - std::min(c.m, c.n);
    // A pair that lasts the steps with the entry typed in on the way.
    std::mt19937 rng(c.seed);
    Pair pair;
    std::optional<Entry> entry;
    for (int tries = 0;; ++tries) {
      ASSERT_LT(tries, 100) << "no lasting pair";
      pair = RandomPair(rng, c.coreSize);
      if (c.entry != Case::NoEntry) {
        // Into warrior 1's body, where its processes run.
        const uint32_t step = c.entry == Case::EntryBetween ? (target + c.n + 1) / 2 : target / 2;
        entry = Entry{step - step % c.response, static_cast<uint16_t>(pair.location[0] + 1),
                      RandomCell(rng, c.coreSize)};
      }
      // Once back before the entry, the round runs on without it.
      if (Lasts(pair, c.coreSize, c.maxProc, c.n, entry) &&
          (!entry || entry->step <= target || Lasts(pair, c.coreSize, c.maxProc, c.n, {})))
        break;
    }
    const bool entryStays = !entry || entry->step <= target;
    const uint32_t late = c.n - c.response;

    // n steps, back to the target, forward to n again, then back to late.
    ScriptedRound back(pair, c.coreSize, c.maxProc, c.loop, c.response);
    RoundState atN, gone, again, lateBack;
    if (entry) back.stops.push_back({entry->step, [&] { back.Enter(*entry); }});
    back.stops.push_back({c.n, [&] {
                            atN = back.State();
                            back.BackTo(target);
                            gone = back.State();
                          }});
    back.stops.push_back({c.n, [&] {
                            again = back.State();
                            back.BackTo(late);
                            lateBack = back.State();
                          }});
    back.Run();
    ASSERT_TRUE(back.stops.empty()) << "the round ended early";

    ScriptedRound fresh(pair, c.coreSize, c.maxProc, c.loop, c.response);
    RoundState atTarget, atLate, freshN;
    if (entry && entryStays) fresh.stops.push_back({entry->step, [&] { fresh.Enter(*entry); }});
    fresh.stops.push_back({target, [&] { atTarget = fresh.State(); }});
    fresh.stops.push_back({late, [&] { atLate = fresh.State(); }});
    fresh.stops.push_back({c.n, [&] { freshN = fresh.State(); }});
    fresh.Run();
    ASSERT_TRUE(fresh.stops.empty()) << "the fresh round ended early";

    EXPECT_NE(Difference(atN, atTarget), "") << "nothing to go back over";
    EXPECT_EQ(Difference(gone, atTarget), "") << "back";
    EXPECT_EQ(Difference(again, freshN), "") << "forward again";
    if (entryStays) {
      EXPECT_EQ(Difference(again, atN), "") << "forward again as before";
    }
    // A forgotten entry stays forgotten when a later going back runs past it.
    EXPECT_EQ(Difference(lateBack, atLate), "") << "back again";
  }
}

// Snapshots kept from a going back past an entry, or before a new entry,
// belong to a future that the entry's going or coming replaced.
TEST(StepBack, SnapshotsOfAReplacedFutureAreNotUsed) {
  struct Case {
    const char* name;
    std::optional<uint32_t> forgotten;  // typed here, then gone back before
    std::optional<uint32_t> typed;      // typed once back at 40000
  };
  const Case cases[] = {{"a forgotten entry", 50000, {}}, {"a new entry", {}, 40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(21);
    Pair pair;
    Entry entry{};
    for (int tries = 0;; ++tries) {
      ASSERT_LT(tries, 100) << "no lasting pair";
      pair = RandomPair(rng, 8000);
      entry = {c.forgotten.value_or(*c.typed), static_cast<uint16_t>(pair.location[0] + 1),
               RandomCell(rng, 8000)};
      if (Lasts(pair, 8000, 100, 70000, entry) && Lasts(pair, 8000, 100, 70000, {})) break;
    }
    ScriptedRound round(pair, 8000, 100, Loop::SpeedView, 1000);
    RoundState late;
    if (c.forgotten) round.stops.push_back({entry.step, [&] { round.Enter(entry); }});
    round.stops.push_back({70000, [&] {
                             round.BackTo(69000);  // keeps the snapshots at 32768 and 65536
                             round.BackTo(40000);
                             if (c.typed) round.Enter(entry);
                           }});
    round.stops.push_back({70000, [&] {
                             round.BackTo(69000);
                             late = round.State();
                           }});
    round.Run();
    ASSERT_TRUE(round.stops.empty());

    ScriptedRound fresh(pair, 8000, 100, Loop::SpeedView, 1000);
    RoundState atLate;
    if (c.typed) fresh.stops.push_back({entry.step, [&] { fresh.Enter(entry); }});
    fresh.stops.push_back({69000, [&] { atLate = fresh.State(); }});
    fresh.Run();
    ASSERT_TRUE(fresh.stops.empty());
    EXPECT_EQ(Difference(late, atLate), "");
  }
}

// Warrior 1 dies at the round's third step, whose DAT first decrements the
// watched 1002. Going back before it (at the watch point in full debugging,
// which stops in the middle of that step; after its batch in the others)
// lets the round run on to the same death, which decrements 1002 once.
TEST(StepBack, GoingBackBeforeADeathRunsOnToIt) {
  Pair pair;
  pair.code[0] = {test::ParseCell("JMP 1, 0", 8000), test::ParseCell("DAT <1, 0", 8000),
                  test::ParseCell("DAT 0, 5", 8000)};
  pair.code[1] = {test::ParseCell("JMP 0, 0", 8000)};
  pair.location = {1000, 3000};
  for (Loop loop : {Loop::FullDebug, Loop::SpeedView, Loop::Console}) {
    SCOPED_TRACE(static_cast<int>(loop));
    ScriptedRound round(pair, 8000, 64, loop, 1);
    round.world.arena.CellFlags[1002] |= WatchFlag;
    round.stops.push_back({3, [&] { round.BackTo(2); }});
    round.stops.push_back({3, [] {}});
    round.stops.push_back({4, [] {}});  // not reached: the round ends by the death
    round.Run();
    EXPECT_EQ(round.stops.size(), 1u);
    EXPECT_EQ(round.world.history.Steps, 3u);
    EXPECT_FALSE(round.world.battle.RoundTied);
    EXPECT_EQ(round.world.battle.ActiveWarrior, 1);  // the winner
    EXPECT_EQ(round.world.arena.Core[1002].B, 4);
  }
}

}  // namespace
}  // namespace skarmix
