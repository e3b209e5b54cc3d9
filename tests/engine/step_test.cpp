/*
 * Runs single instructions through the engine and checks everything they change. Most tests are
 * tables of cases handed to RunCases, which builds a new TestWorld for each one, loads a few
 * cells, starts one process and takes one step. The outcome is then compared with the case over
 * the whole core and the warrior's queue, so a stray write fails as surely as a missing one. The
 * last two tests build their cells by hand, to reach operation codes and a core size that the
 * tables do not cover.
 */
#include "engine/step.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_world.h"

namespace skarmix {
namespace {

using test::TestWorld;

// One instruction executed by a lone process of warrior 0 in a core of 8000.
struct StepCase {
  std::string name;
  unsigned pc;
  // Operands count from the instruction's own cell, so with pc 100 an operand of 1 means cell 101.
  std::vector<std::string_view> code;                         // loaded from pc on, "" skips a cell
  // Addresses here are absolute. A negative field is stored folded, so "DAT #10, #-2" expects a
  // B-field of 7998.
  std::vector<std::pair<unsigned, std::string_view>> writes;  // every cell the step changes
  // When the last process dies the queue still shows its one entry, moved on to the next cell,
  // which is why the DAT cases expect {101}.
  std::vector<unsigned> turns;  // the warrior's program counters afterwards
  bool lastDied = false;
};

void RunCases(const std::vector<StepCase>& cases) {
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    t.Load(c.pc, c.code);
    t.Start(0, c.pc);
    // Copied after Load and before Step, so the copy holds the core as the instruction meets it.
    // The listed writes then go on top, and any cell not listed must keep its old value.
    std::vector<CoreCell> expected(t.world().arena.Core.begin(),
                                   t.world().arena.Core.begin() + 8000);
    for (const auto& [address, text] : c.writes) expected[address] = t.Cell(text);

    EXPECT_EQ(t.Step(0), c.lastDied);

    for (unsigned address = 0; address < 8000; ++address) {
      EXPECT_EQ(t.At(address), expected[address]) << "at " << address;
    }
    EXPECT_EQ(t.TurnOrder(0), c.turns);
  }
}

// Fields are unsigned and fold at 8000, which decides several cases. SLT #-1 compares 7999 with 5
// and does not skip. ADD #-1 to 1 gives 8000, stored as 0. DJN on 0 leaves 7999, which is not
// zero, so it jumps. A jump with an immediate A goes to cell 0 itself in the core's terms plus
// nothing: JMP #5 lands on 5, not on 105.
TEST(Step, Operations) {
  RunCases({
      {"DAT kills its process", 100, {"DAT #1, #2"}, {}, {101}, true},
      {"MOV # writes the B-field only",
       100,
       {"MOV #7, 1", "JMP #1, #2"},
       {{101, "JMP #1, #7"}},
       {101}},
      {"MOV copies the whole cell", 100, {"MOV 1, 2", "ADD #3, @4"}, {{102, "ADD #3, @4"}}, {101}},
      {"MOV 0, 1 copies itself ahead of its process",
       100,
       {"MOV 0, 1"},
       {{101, "MOV 0, 1"}},
       {101}},
      {"ADD # adds to the B-field",
       100,
       {"ADD #4, 1", "DAT #10, #20"},
       {{101, "DAT #10, #24"}},
       {101}},
      {"ADD adds both fields, keeping the target's operation",
       100,
       {"ADD 1, 2", "DAT #3, #4", "JMP 10, 20"},
       {{102, "JMP 13, 24"}},
       {101}},
      {"ADD folds at the core size",
       100,
       {"ADD #-1, 1", "DAT #0, #1"},
       {{101, "DAT #0, #0"}},
       {101}},
      {"SUB # wraps below zero", 100, {"SUB #4, 1", "DAT #10, #2"}, {{101, "DAT #10, #-2"}}, {101}},
      {"SUB subtracts both fields",
       100,
       {"SUB 1, 2", "DAT #3, #30", "JMP 1, 40"},
       {{102, "JMP -2, 10"}},
       {101}},
      {"CMP # skips on an equal B-field", 100, {"CMP #5, 1", "DAT #9, #5"}, {}, {102}},
      {"CMP # ignores the A-field", 100, {"CMP #5, 1", "DAT #5, #9"}, {}, {101}},
      {"CMP skips on equal cells", 100, {"CMP 1, 2", "DAT #1, #2", "DAT #1, #2"}, {}, {102}},
      {"CMP tells modes apart", 100, {"CMP 1, 2", "DAT #1, #2", "DAT 1, 2"}, {}, {101}},
      {"CMP tells operations apart", 100, {"CMP 1, 2", "DAT #1, #2", "JMP #1, #2"}, {}, {101}},
      {"CMP tells A-fields apart", 100, {"CMP 1, 2", "DAT #1, #2", "DAT #3, #2"}, {}, {101}},
      {"CMP tells B-fields apart", 100, {"CMP 1, 2", "DAT #1, #2", "DAT #1, #3"}, {}, {101}},
      {"SLT # skips when less", 100, {"SLT #4, 1", "DAT #0, #5"}, {}, {102}},
      {"SLT # does not skip when equal", 100, {"SLT #5, 1", "DAT #0, #5"}, {}, {101}},
      {"SLT compares unsigned fields", 100, {"SLT #-1, 1", "DAT #0, #5"}, {}, {101}},
      {"SLT compares the B-fields", 100, {"SLT 1, 2", "DAT #9, #3", "DAT #0, #4"}, {}, {102}},
      {"SLT ignores the A-field", 100, {"SLT 1, 2", "DAT #0, #4", "DAT #9, #3"}, {}, {101}},
      {"JMP goes to its A address", 100, {"JMP -1, 0"}, {}, {99}},
      {"JMP # goes to the absolute address", 100, {"JMP #5, 0"}, {}, {5}},
      {"JMN jumps on a non-zero B-field", 100, {"JMN 5, 1", "DAT #0, #1"}, {}, {105}},
      {"JMN ignores the A-field", 100, {"JMN 5, 1", "DAT #1, #0"}, {}, {101}},
      {"JMN # jumps to the absolute address", 100, {"JMN #5, 1", "DAT #0, #1"}, {}, {5}},
      {"JMZ jumps on a zero B-field", 100, {"JMZ 5, 1", "DAT #1, #0"}, {}, {105}},
      {"JMZ stays on a non-zero B-field", 100, {"JMZ 5, 1", "DAT #0, #1"}, {}, {101}},
      {"JMZ # jumps to the absolute address", 100, {"JMZ #5, 1", "DAT #0, #0"}, {}, {5}},
      {"DJN counts down and jumps", 100, {"DJN 5, 1", "DAT #0, #2"}, {{101, "DAT #0, #1"}}, {105}},
      {"DJN reaching zero falls through",
       100,
       {"DJN 5, 1", "DAT #0, #1"},
       {{101, "DAT #0, #0"}},
       {101}},
      {"DJN from zero wraps and jumps",
       100,
       {"DJN 5, 1", "DAT #0, #0"},
       {{101, "DAT #0, #-1"}},
       {105}},
      {"DJN # jumps to the absolute address",
       100,
       {"DJN #5, 1", "DAT #0, #2"},
       {{101, "DAT #0, #1"}},
       {5}},
      {"SPL adds a process behind the splitter", 100, {"SPL 5, 0"}, {}, {101, 105}},
      {"SPL # starts it at the absolute address", 100, {"SPL #5, 0"}, {}, {101, 5}},
  });
}

// The order of operand evaluation shows in the results. With MOV <1, <1 and a pointer of 5 in cell
// 101, A lowers it to 4 and reads cell 105, then B lowers it to 3 and writes cell 104. In ADD <0,
// #5 the predecrement lowers the instruction's own B-field to 4, yet the sum starts from the
// fetched 5: 5 + 2 gives #7, where the lowered field would give #6.
TEST(Step, AddressModes) {
  RunCases({
      {"indirect A through the B-field",
       100,
       {"MOV @1, 5", "DAT #7, #1", "JMP 1, 2"},
       {{105, "JMP 1, 2"}},
       {101}},
      {"predecrement A writes the pointer first",
       100,
       {"MOV <1, 5", "DAT #0, #2", "JMP 1, 2"},
       {{101, "DAT #0, #1"}, {105, "JMP 1, 2"}},
       {101}},
      {"immediate B addresses the instruction itself",
       100,
       {"MOV 1, #9", "DAT #4, #4"},
       {{100, "DAT #4, #4"}},
       {101}},
      {"immediate B is the cell as fetched, before A's predecrement",
       100,
       {"ADD <0, #5", "", "", "", "DAT #1, #2"},
       {{100, "ADD <1, #7"}},
       {101}},
      {"indirect B", 100, {"MOV 0, @1", "DAT #0, #4"}, {{105, "MOV 0, @1"}}, {101}},
      {"predecrement B",
       100,
       {"MOV 0, <1", "DAT #0, #4"},
       {{101, "DAT #0, #3"}, {104, "MOV 0, <1"}},
       {101}},
      {"both predecrements through one pointer: A one above B",
       100,
       {"MOV <1, <1", "DAT #0, #5", "", "", "", "JMP 1, 2"},
       {{101, "DAT #0, #3"}, {104, "JMP 1, 2"}},
       {101}},
      {"B sees the pointer as A's predecrement left it",
       100,
       {"ADD <1, @1", "DAT #0, #5", "", "", "", "DAT #2, #3"},
       {{101, "DAT #0, #4"}, {105, "DAT #4, #6"}},
       {101}},
      {"A is copied before B's predecrement",
       100,
       {"MOV 1, <1", "DAT #0, #5"},
       {{101, "DAT #0, #4"}, {105, "DAT #0, #5"}},
       {101}},
      {"predecrement of 0 addresses the cell before the pointer",
       100,
       {"MOV <1, 3", "DAT #0, #0"},
       {{101, "DAT #0, #-1"}, {103, "MOV <1, 3"}},
       {101}},
      {"DAT predecrements both pointers before it dies",
       100,
       {"DAT <1, <2", "DAT #0, #5", "DAT #0, #0"},
       {{101, "DAT #0, #4"}, {102, "DAT #0, #-1"}},
       {101},
       true},
      {"an address equal to the core size folds to 0",
       100,
       {"MOV 0, @1", "DAT #0, #-101"},
       {{0, "MOV 0, @1"}},
       {101}},
      {"the last address wraps to 0", 7999, {"MOV 0, 1"}, {{0, "MOV 0, 1"}}, {0}},
      {"a jump to the last address stays there", 7999, {"JMP 0, 0"}, {}, {7999}},
      {"a skip at the end of the core wraps", 7999, {"CMP #0, 1"}, {}, {1}},
  });
}

// Both operands predecrement through cell 101, so its B-field goes from 5 to 4 for A and to 3 for
// B. Ending at 3 shows that each was evaluated once, and the process then moves on to 101 as after
// an ordinary instruction.
TEST(Step, UnusedCodesEvaluateOperandsAndDoNothingElse) {
  for (unsigned code = EQU; code < 16; ++code) {
    SCOPED_TRACE(code);
    TestWorld t;
    t.Load(101, {"DAT #0, #5"});
    t.At(100) = {PackOp(code, Predecrement, Predecrement), 1, 1};
    t.Start(0, 100);
    EXPECT_FALSE(t.Step(0));
    EXPECT_EQ(t.At(101), t.Cell("DAT #0, #3"));
    EXPECT_EQ(t.TurnOrder(0), std::vector<unsigned>{101});
  }
}

// With MaxCoreSize 1 every address and field is 0 whatever runs.
TEST(Step, OneCellCoreKeepsEverythingAtZero) {
  // Goes through every value the operation byte can hold, whether or not it has a name.
  for (unsigned op = 0; op < 256; ++op) {
    SCOPED_TRACE(op);
    TestWorld t(1);
    t.At(0) = {static_cast<uint8_t>(op), 0, 0};
    t.Start(0, 0);
    // The result is left unchecked because it depends on the operation: a DAT ends the process,
    // others do not.
    t.Step(0);
    EXPECT_EQ(t.At(0).A, 0);
    EXPECT_EQ(t.At(0).B, 0);
    for (unsigned pc : t.TurnOrder(0)) EXPECT_EQ(pc, 0u);
  }
}

}  // namespace
}  // namespace skarmix
