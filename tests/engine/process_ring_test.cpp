// How SPL and DAT change a warrior's ring of processes, followed step by step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/queue.h"
#include "test_world.h"

namespace skarmix {
namespace {

using test::TestWorld;

struct Turn {
  std::vector<unsigned> order;  // program counters in turn order after the step
  bool lastDied = false;
};

struct RingCase {
  std::string name;
  int maxProc;
  std::vector<std::pair<unsigned, std::string_view>> code;  // the warrior starts at 100
  std::vector<Turn> turns;
  unsigned freeHead;  // at the end
};

TEST(ProcessRing, SplitsAndDeaths) {
  const RingCase cases[] = {
      {"each new process runs right after its splitter",
       8000,
       {{100, "SPL 10, 0"},
        {101, "SPL 20, 0"},
        {102, "JMP 0, 0"},
        {110, "SPL 20, 0"},
        {111, "JMP 0, 0"},
        {121, "JMP 0, 0"},
        {130, "JMP 0, 0"}},
       {{{101, 110}}, {{110, 102, 121}}, {{102, 121, 111, 130}}, {{121, 111, 130, 102}}},
       4},
      {"a death in the middle closes the ring; the next split reuses the entry",
       8000,
       {{100, "SPL 10, 0"},
        {101, "SPL 20, 0"},
        {102, "JMP 0, 0"},
        {110, "DAT #0, #0"},
        {121, "SPL 5, 0"}},
       {{{101, 110}}, {{110, 102, 121}}, {{102, 121}}, {{121, 102}}, {{102, 122, 126}}},
       3},
      {"the first process dies and its entry goes to the next split",
       8000,
       {{100, "SPL 10, 0"},
        {101, "DAT #0, #0"},
        {110, "SPL 10, 0"},
        {111, "JMP 0, 0"},
        {120, "JMP 0, 0"}},
       {{{101, 110}}, {{110}}, {{111, 120}}},
       2},
      {"MaxProc 1 never splits", 1, {{100, "SPL 10, 0"}}, {{{101}}}, 1},
      {"a full queue ignores SPL",
       3,
       {{100, "SPL 0, 0"}, {101, "JMP -1, 0"}},
       {{{101, 100}}, {{100, 100}}, {{100, 101, 100}}, {{101, 100, 101}}},
       3},
      {"the last process dies and keeps its entry in the ring",
       8000,
       {{100, "SPL 10, 0"}, {101, "DAT #0, #0"}, {110, "DAT #0, #0"}},
       {{{101, 110}}, {{110}}, {{111}, true}},
       0},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t(8000, c.maxProc);
    for (const auto& [address, text] : c.code) t.At(address) = t.Cell(text);
    t.Start(0, 100);
    const Warrior& warrior = t.world().warriors[0];
    for (size_t step = 0; step < c.turns.size(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step + 1));
      EXPECT_EQ(t.Step(0), c.turns[step].lastDied);
      EXPECT_EQ(t.TurnOrder(0), c.turns[step].order);
      EXPECT_EQ(CountProcesses(t.world(), 0, warrior.Current, warrior.Current),
                static_cast<int>(c.turns[step].order.size()));
      // The run loops rely on Previous standing right before Current.
      EXPECT_EQ(warrior.Queue[t.world().battle.Previous[0]].Next, warrior.Current);
    }
    EXPECT_EQ(warrior.FreeHead, c.freeHead);
  }
}

}  // namespace
}  // namespace skarmix
