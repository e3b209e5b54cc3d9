/*
 * Feeds typed lines to EnterInstruction and checks either the cell it writes or the reason it
 * gives for refusing. One string carries both directions: the typed text goes in and, on refusal,
 * the message comes back in its place. Accepted lines are compared with a cell built by ParseCell,
 * and a last test checks the wrapping of fields against plain numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/test_world.h"
#include "interact/evaluator.h"

namespace skarmix {
namespace {

struct EntryCase {
  const char* typed;
  const char* cell;     // the cell written, or nullptr when refused
  const char* message;  // the reason when refused
};

TEST(EnterInstruction, ParsesPlainInstructionsAndRefusesTheFirstFault) {
  // A field beyond the core wraps, so with 8000 cells 8001 becomes 1. A lone DAT operand goes to
  // the B-field and A becomes #0, while a lone JMP operand stays in A and B becomes 0. Text after
  // the second operand is ignored.
  const EntryCase cases[] = {
      {"mov 0,1", "MOV 0, 1", nullptr},
      {"MOV 0 1", "MOV 0, 1", nullptr},
      {"mov 0 , 1", "MOV 0, 1", nullptr},
      {"MOV #-1, @5", "MOV #-1, @5", nullptr},
      {"add 8001, -8001", "ADD 1, -1", nullptr},
      {"CMP #1, <2 3 4", "CMP #1, <2", nullptr},
      {"DJN 1, #2", "DJN 1, #2", nullptr},
      {"DAT #5", "DAT #0, #5", nullptr},
      {"DAT <3", "DAT #0, <3", nullptr},
      {"DAT #5, @", "DAT #0, #5", nullptr},
      {"DAT <1, #2", "DAT <1, #2", nullptr},
      {"JMP -1", "JMP -1, 0", nullptr},
      {"SPL 2, <", "SPL 2, 0", nullptr},
      {"MOV 0, @", "MOV 0, @0", nullptr},
      {"DAT 5", nullptr, "Bad addressing mode of DAT"},
      {"DAT #1, @2", nullptr, "Bad addressing mode of DAT"},
      {"JMP #3", nullptr, "Can't have immediate addressing mode on A-Field"},
      {"SPL #3, 1", nullptr, "Can't have immediate addressing mode on A-Field"},
      {"MOV 0", nullptr, "Unknown addressing mode in B-Field"},
      {"MOV 0,", nullptr, "Unknown addressing mode in B-Field"},
      {"MOV 0,,1", nullptr, "Unknown addressing mode in B-Field"},
      {"MOV 0, #", nullptr, "Can't have immediate addressing mode on B-Field"},
      {"SLT 1, #2", nullptr, "Can't have immediate addressing mode on B-Field"},
      {"MOV", nullptr, "Invalid value for A-Field"},
      {"MOV x, 2", nullptr, "Invalid value for A-Field"},
      {"MOV @x, 2", nullptr, "Invalid value for A-Field"},
      {"MOV x5, 2", nullptr, "Unknown addressing mode in A-Field"},
      {"MOV 0, @x", nullptr, "Invalid value for B-Field"},
      {"MOV 0, x-", nullptr, "Invalid value for B-Field"},
      {"EQU 5", nullptr, "Unknown command EQU"},
      {"END", nullptr, "Unknown command END"},
      {"ADDX 1, 2", nullptr, "Unknown command ADDX"},
      {"-mov 1, 2", nullptr, "Unknown command -MOV"},
      {"MOV 65535, 1", nullptr, "Invalid value for A-Field"},
      {"MOV 1, 65535", nullptr, "Unknown addressing mode in B-Field"},
  };
  Settings settings;  // a core of 8000
  // Starts out unlike the accepted results, so a refused line that had written even one field
  // would be noticed below.
  const CoreCell before{PackOp(SUB, Indirect, Predecrement), 11, 22};
  for (const EntryCase& c : cases) {
    std::string text = c.typed;
    CoreCell cell = before;
    const bool ok = EnterInstruction(text, cell, settings);
    EXPECT_EQ(ok, c.cell != nullptr) << c.typed;
    if (c.cell) {
      EXPECT_EQ(cell, test::ParseCell(c.cell, 8000)) << c.typed;
    } else {
      EXPECT_EQ(text, c.message) << c.typed;
      EXPECT_EQ(cell, before) << c.typed;
    }
  }
}

TEST(EnterInstruction, BringsFieldsIntoASmallCore) {
  Settings settings;
  // The highest address is 9, so the core has 10 cells: -1 becomes 9 and 25 becomes 5.
  settings.MaxAddress = 9;
  std::string text = "MOV -1, 25";
  CoreCell cell{};
  ASSERT_TRUE(EnterInstruction(text, cell, settings));
  EXPECT_EQ(cell, (CoreCell{PackOp(MOV, Direct, Direct), 9, 5}));
}

}  // namespace
}  // namespace skarmix
