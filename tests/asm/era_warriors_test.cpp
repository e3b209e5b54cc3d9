// Warriors written the way people wrote them in the late eighties: lower-case
// or mixed-case mnemonics, tabs, labels with colons, comments after
// statements, EQU constants, negative numbers, blank lines, DOS line ends and
// the Ctrl-Z a DOS editor leaves at the end. Cells worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_fixture.h"

namespace skarmix {
namespace {

using Lines = std::vector<std::string>;

// Operands are stored relative to their own cell, modulo 8000. In Pebble hole is cell 0 and go is
// cell 1, so hole seen from go is 0 - 1 = -1, stored as 7999. A lone DAT operand goes to the
// second field: Backstep's "DAT #-1" gives {0x00, 0, 7999}.
TEST(EraWarriors, AssembleToTheCellsWorkedOutByHand) {
  struct Case {
    const char* name;
    std::string text;
    const char* author;
    Lines listing;
    std::vector<CoreCell> cells;
    // Counted from the cell just past the code: Pebble has 4 cells and starts at cell 1, so 1 - 4
    // = -3 gives 7997. An END without operand starts at the first cell, as in Twin Imps: 0 - 4 =
    // -4 gives 7996.
    uint16_t startOffset;
  } cases[] = {
      {"Pebble",
       ";redcode\r\n"
       ";name Pebble\r\n"
       ";author review\r\n"
       "; drops a bomb every fifth cell\r\n"
       "\r\n"
       "dist\tequ\t5\t\t; gap between bombs\r\n"
       "hole:\tdat\t#0,\t#0\r\n"
       "go:\tadd\t#dist,\thole\r\n"
       "\tmov\thole,\t@hole\r\n"
       "\tjmz\tgo,\thole\t\r\n"
       "\tend\tgo\t\t; start at go\r\n"
       "\x1a",
       "review",
       {"DAT #0 #0", "ADD #5 $7999", "MOV $7998 @7998", "JMZ $7998 $7997", "END $7997 $0"},
       {{0x00, 0, 0}, {0x21, 5, 7999}, {0x16, 7998, 7998}, {0x85, 7998, 7997}},
       7997},
      {"Backstep",
       "; name Backstep\n"
       "; Author: review\n"
       "    ; bombs backwards through a predecrement pointer\n"
       "STEP\tEQU\t-3\n"
       "SPAN\tEQU\tSTEP*STEP\t; 9, one level deeper\n"
       "\n"
       "\tSpl\trun\n"
       "run\n"
       "\tMOV\tbomb,\t<bomb   \n"
       "\tSub\t#STEP, bomb\n"
       "\tdjn\trun,\t#SPAN\n"
       "\tJMP\trun\n"
       "bomb\tDAT\t#-1\n"
       "\tEND\trun+1\n",
       "review",
       {"SPL $1 $0", "MOV $4 <4", "SUB #7997 $3", "DJN $7998 #9", "JMP $7997 $0", "DAT #0 #7999",
        "END $7996 $0"},
       {{0xA5, 1, 0},
        {0x17, 4, 4},
        {0x31, 7997, 3},
        {0x94, 7998, 9},
        {0x65, 7997, 0},
        {0x00, 0, 7999}},
       7996},
      {"Twin Imps",
       ";redcode\r\n"
       ";name Twin Imps\r\n"
       ";author review\r\n"
       ";strategy two imps, the second a cell ahead\r\n"
       "\r\n"
       "\tspl\tsecond\t\t; one process each\r\n"
       "first:\tmov\t0,\t1\r\n"
       "second:\tmov\t0,\t1\r\n"
       "\tjmp\tfirst\r\n"
       "fin\tend\r\n",
       "review",
       {"SPL $2 $0", "MOV $0 $1", "MOV $0 $1", "JMP $7998 $0", "END $7996 $0"},
       {{0xA5, 2, 0}, {0x15, 0, 1}, {0x15, 0, 1}, {0x65, 7998, 0}},
       7996},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run for each case, as a World refuses a third warrior and the checks below read
    // warriors[0].
    test::AsmRun run(dir);
    // Written directly, since Load ends its lines with "\n" and these texts bring their own line
    // ends and, in Pebble, a final 0x1A byte.
    run.path = dir.Write("era.red", c.text);
    ASSERT_EQ(run.LoadArg(run.path), -1) << run.console.err;
    const Warrior& w = run.world->warriors[0];
    EXPECT_EQ(w.Name, c.name);
    EXPECT_EQ(w.Author, c.author);
    // The listing has one entry more than the cells: END is printed but takes no cell.
    EXPECT_EQ(run.Listing(), c.listing);
    EXPECT_EQ(run.Cells(), c.cells);
    EXPECT_EQ(w.StartOffset, c.startOffset);
    EXPECT_EQ(run.console.err, "");
  }
}

}  // namespace
}  // namespace skarmix
