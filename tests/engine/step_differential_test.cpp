// The engine's step, run in batches and one step at a time, against the
// plain reference step from identical random states: every cell a random
// operation byte with random fields, each warrior a ring of several
// processes whose entries, like those of the free chain, lie in random order.
#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/queue.h"
#include "engine/step.h"
#include "recording_hooks.h"
#include "reference_step.h"
#include "test_world.h"

namespace skarmix {
namespace {

using test::RecordingHooks;
using test::TestWorld;

#ifdef NDEBUG
constexpr long StepsPerConfig = 150'000;
#else
// Unoptimised and sanitised builds run the same cases, fewer steps of them.
constexpr long StepsPerConfig = 6'000;
#endif

struct Config {
  int coreSize;
  int maxProc;
};

// 8000 runs the handlers with that size built in; 7999 and 8001, a cell to
// either side, would fold wrongly if they were given them.
std::vector<Config> AllConfigs() {
  std::vector<Config> configs;
  for (int coreSize : {1, 2, 7, 800, 7999, 8000, 8001, 10000}) {
    for (int maxProc : {1, 2, 8, 8000}) configs.push_back({coreSize, maxProc});
  }
  return configs;
}

std::string Describe(const Config& c) {
  return std::to_string(c.coreSize) + " cells, MaxProc " + std::to_string(c.maxProc);
}

// Warrior w's queue as a ring of `processes` entries at random addresses,
// the entries of the ring and of the free chain taken in random order.
void RandomRing(World& world, int w, int processes, std::mt19937& random) {
  const int maxProc = world.settings.MaxProc;
  std::uniform_int_distribution<unsigned> anywhere(0, world.settings.MaxAddress);
  std::vector<uint16_t> entries(maxProc);
  std::iota(entries.begin(), entries.end(), 0);
  std::shuffle(entries.begin(), entries.end(), random);
  Warrior& warrior = world.warriors[w];
  std::vector<QueueEntry>& queue = warrior.Queue;
  for (int i = 0; i < processes; ++i) {
    queue[entries[i]] = {static_cast<uint16_t>(anywhere(random)), entries[(i + 1) % processes]};
  }
  entries.push_back(static_cast<uint16_t>(maxProc));
  for (int i = processes; i < maxProc; ++i) {
    queue[entries[i]] = {static_cast<uint16_t>(anywhere(random)), entries[i + 1]};
  }
  queue[maxProc].Next = QueueEndMark;
  warrior.Current = entries[0];
  warrior.FreeHead = entries[processes];
  world.battle.Previous[w] = entries[processes - 1];
}

// Fields anywhere in the core, or near their cell so that processes meet.
void RandomCore(World& world, std::mt19937& random, bool nearFields) {
  const int coreSize = world.settings.CoreSize();
  std::uniform_int_distribution<unsigned> byte(0, 255);
  std::uniform_int_distribution<int> anywhere(0, coreSize - 1);
  std::uniform_int_distribution<int> near(-8, 8);
  const auto field = [&] {
    const int value = nearFields ? near(random) : anywhere(random);
    return static_cast<uint16_t>((value % coreSize + coreSize) % coreSize);
  };
  for (int address = 0; address < coreSize; ++address) {
    world.arena.Core[address] = {static_cast<uint8_t>(byte(random)), field(), field()};
  }
}

// A random core, random rings and a random warrior to move.
void RandomState(World& world, std::mt19937& random, bool nearFields) {
  RandomCore(world, random, nearFields);
  std::uniform_int_distribution<unsigned> byte(0, 255);
  std::uniform_int_distribution<int> processes(1, std::min<int>(world.settings.MaxProc, 12));
  for (int w = 0; w < 2; ++w) RandomRing(world, w, processes(random), random);
  world.battle.ActiveWarrior = static_cast<uint8_t>(byte(random) % 2);
}

// Everything a step may change: the core, both queues whole (rings, free
// chains and the counters they hold), and the battle state.
::testing::AssertionResult SameState(const World& expected, const World& actual) {
  const int coreSize = expected.settings.CoreSize();
  for (int address = 0; address < coreSize; ++address) {
    if (!(expected.arena.Core[address] == actual.arena.Core[address])) {
      return ::testing::AssertionFailure() << "core differs at " << address;
    }
  }
  for (int w = 0; w < 2; ++w) {
    const Warrior& e = expected.warriors[w];
    const Warrior& a = actual.warriors[w];
    if (e.Current != a.Current || e.FreeHead != a.FreeHead ||
        expected.battle.Previous[w] != actual.battle.Previous[w]) {
      return ::testing::AssertionFailure()
             << "warrior " << w << ": Current " << a.Current << " for " << e.Current
             << ", FreeHead " << a.FreeHead << " for " << e.FreeHead << ", Previous "
             << actual.battle.Previous[w] << " for " << expected.battle.Previous[w];
    }
    for (int entry = 0; entry <= expected.settings.MaxProc; ++entry) {
      if (e.Queue[entry].Address != a.Queue[entry].Address ||
          e.Queue[entry].Next != a.Queue[entry].Next) {
        return ::testing::AssertionFailure()
               << "warrior " << w << ": entry " << entry << " is " << a.Queue[entry].Address << "/"
               << a.Queue[entry].Next << " for " << e.Queue[entry].Address << "/"
               << e.Queue[entry].Next;
      }
    }
  }
  if (expected.battle.ActiveWarrior != actual.battle.ActiveWarrior ||
      expected.battle.BatchLeft != actual.battle.BatchLeft) {
    return ::testing::AssertionFailure() << "ActiveWarrior or BatchLeft differs";
  }
  return ::testing::AssertionSuccess();
}

// A batch's size: mostly short ones, to meet batch ends in every state,
// some long (up to `longest`, across many chain ends).
uint16_t RandomBatch(std::mt19937& random, int longest) {
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> shortBatch(0, 12);
  std::uniform_int_distribution<int> longBatch(0, longest);
  return static_cast<uint16_t>(kind(random) == 0 ? shortBatch(random) : longBatch(random));
}

// The reference stepping through a batch as RunBatch does.
template <class Hooks>
bool ReferenceBatch(World& world, Hooks& hooks) {
  while (world.battle.BatchLeft > 0) {
    --world.battle.BatchLeft;
    if (test::ReferenceStep(world, hooks)) return true;
  }
  return false;
}

// ExecuteStep through a batch in the same way.
template <class Hooks>
bool StepByStepBatch(World& world, Hooks& hooks) {
  while (world.battle.BatchLeft > 0) {
    --world.battle.BatchLeft;
    if (ExecuteStep(world, hooks)) return true;
  }
  return false;
}

// What RandomState sets, copied from one World of the same settings into
// another: the core, both queues up to entry MaxProc, the queue state.
void CopyState(const World& from, World& to) {
  std::copy_n(from.arena.Core.begin(), from.settings.CoreSize(), to.arena.Core.begin());
  for (int w = 0; w < 2; ++w) {
    const Warrior& source = from.warriors[w];
    Warrior& target = to.warriors[w];
    std::copy_n(source.Queue.begin(), from.settings.MaxProc + 1, target.Queue.begin());
    target.Current = source.Current;
    target.FreeHead = source.FreeHead;
  }
  to.battle = from.battle;
}

// The same World run by the reference, by RunBatch and by ExecuteStep, each
// with its hooks, made by makeHooks(world) at each round.
template <class MakeHooks>
struct ThreeWorlds {
  ThreeWorlds(const Config& c, MakeHooks makeHooks)
      : reference(c.coreSize, c.maxProc),
        batched(c.coreSize, c.maxProc),
        single(c.coreSize, c.maxProc),
        makeHooks(makeHooks) {}

  // Runs a round of at most roundSteps steps in batches of random sizes,
  // comparing states and hooks after each batch; adds the steps it ran to
  // total.
  void RunRound(long roundSteps, int longestBatch, std::mt19937& random, long& total) {
    auto referenceHooks = makeHooks(reference.world());
    auto batchedHooks = makeHooks(batched.world());
    auto singleHooks = makeHooks(single.world());
    for (long roundTotal = 0; roundTotal < roundSteps;) {
      const uint16_t size = RandomBatch(random, longestBatch);
      for (TestWorld* t : {&reference, &batched, &single}) t->world().battle.BatchLeft = size;
      const bool died = ReferenceBatch(reference.world(), referenceHooks);
      ASSERT_EQ(RunBatch(batched.world(), batchedHooks), died) << "after " << roundTotal;
      ASSERT_EQ(StepByStepBatch(single.world(), singleHooks), died) << "after " << roundTotal;
      ASSERT_TRUE(SameState(reference.world(), batched.world())) << "RunBatch after " << roundTotal;
      ASSERT_TRUE(SameState(reference.world(), single.world()))
          << "ExecuteStep after " << roundTotal;
      if constexpr (std::equality_comparable<decltype(referenceHooks)>) {
        ASSERT_EQ(batchedHooks, referenceHooks) << "RunBatch after " << roundTotal;
        ASSERT_EQ(singleHooks, referenceHooks) << "ExecuteStep after " << roundTotal;
      }
      const long ran = size - reference.world().battle.BatchLeft;
      roundTotal += ran;
      total += ran;
      if (died) return;
    }
  }

  TestWorld reference, batched, single;
  MakeHooks makeHooks;
};

// Runs rounds from random states until `steps` steps have run in each
// World; a round ends when a warrior loses its last process or after
// `roundSteps`. The Worlds are made once and given a new random state each
// round.
template <class MakeHooks>
void RunDifferential(const Config& c, long steps, long roundSteps, std::mt19937& random,
                     MakeHooks makeHooks) {
  ThreeWorlds<MakeHooks> worlds(c, makeHooks);
  long total = 0;
  for (int round = 0; total < steps; ++round) {
    SCOPED_TRACE(Describe(c) + ", round " + std::to_string(round));
    RandomState(worlds.reference.world(), random, round % 2 == 0);
    CopyState(worlds.reference.world(), worlds.batched.world());
    CopyState(worlds.reference.world(), worlds.single.world());
    worlds.RunRound(roundSteps, 3000, random, total);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(StepDifferential, AgreesWithTheReferenceOnRandomStates) {
  std::mt19937 random(1988);
  for (const Config& c : AllConfigs()) {
    RunDifferential(c, StepsPerConfig, 20'000, random, [](const World&) { return NoHooks{}; });
    if (HasFatalFailure()) return;
  }
}

TEST(StepDifferential, HooksSeeTheSameCallsAsTheReference) {
  std::mt19937 random(8);
  for (const Config& c : AllConfigs()) {
    RunDifferential(c, StepsPerConfig / 20, 2'000, random,
                    [](const World& world) { return RecordingHooks(world); });
    if (HasFatalFailure()) return;
  }
}

// Rounds in a row on the same three Worlds, as a battle runs them: each
// round starts from what the last one left (its queues reset as the run
// loop resets them, a fresh random core, one process each) and runs in
// batches up to the longest a batch can be, many chains each. Every third
// round both warriors start on a SPL 0, which fills their queues. The queues
// a round starts with must be those of a battle's first round: the reset
// redoes only what the last round handed out.
TEST(StepDifferential, AgreesAcrossRoundsOnTheSameWorlds) {
  std::mt19937 random(88);
  for (const Config& c : AllConfigs()) {
    ThreeWorlds worlds(c, [](const World&) { return NoHooks{}; });
    TestWorld fresh(c.coreSize, c.maxProc);
    std::uniform_int_distribution<unsigned> anywhere(0, c.coreSize - 1);
    long total = 0;
    // Random cores end most rounds soon: at least 12 rounds, more until
    // the steps add up.
    for (int round = 0; round < 12 || (total < StepsPerConfig && round < 1000); ++round) {
      SCOPED_TRACE(Describe(c) + ", round " + std::to_string(round));
      World& reference = worlds.reference.world();
      RandomCore(reference, random, round % 2 == 0);
      const std::array<unsigned, 2> starts = {anywhere(random), anywhere(random)};
      if (round % 3 == 2) {
        for (unsigned start : starts)
          reference.arena.Core[start] = worlds.reference.Cell("SPL 0,0");
      }
      InitQueues(fresh.world());
      for (TestWorld* t : {&worlds.reference, &worlds.batched, &worlds.single, &fresh}) {
        if (t != &worlds.reference) {
          std::copy_n(reference.arena.Core.begin(), c.coreSize, t->world().arena.Core.begin());
        }
        for (int w = 0; w < 2; ++w) t->Start(w, starts[w]);
        t->world().battle.ActiveWarrior = static_cast<uint8_t>(round % 2);
        t->world().battle.BatchLeft = 0;
      }
      ASSERT_TRUE(SameState(fresh.world(), reference)) << "reset after the last round";
      worlds.RunRound(StepsPerConfig, 65535, random, total);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace skarmix
