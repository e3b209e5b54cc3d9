// The sample warriors shipped in warriors/ assemble to the cells intended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_fixture.h"

namespace skarmix {
namespace {

TEST(SampleWarriors, AssembleToTheirCells) {
  struct Case {
    const char* file;
    const char* name;
    std::vector<CoreCell> cells;
    uint16_t startOffset;
  } cases[] = {
      {"imp.red", "Imp", {{0x15, 0, 1}}, 7999},
      {"dwarf.red",
       "Dwarf",
       {
           {0x00, 0, 0},        // bomb  DAT #0
           {0x21, 4, 7999},     // start ADD #4, bomb
           {0x16, 7998, 7998},  //       MOV bomb, @bomb
           {0x65, 7998, 0},     //       JMP start
       },
       7997},
      {"scanner.red",
       "Lookout",
       {
           {0x21, 7, 8},     // scan ADD #7, a
           {0x21, 7, 8},     //      ADD #7, b
           {0x4A, 6, 7},     //      CMP @a, @b
           {0x65, 2, 0},     //      JMP hit
           {0x65, 7996, 0},  //      JMP scan
           {0x16, 5, 3},     // hit  MOV bomb, @a
           {0x16, 4, 3},     //      MOV bomb, @b
           {0x65, 7993, 0},  //      JMP scan
           {0x00, 0, 12},    // a    DAT #0, #12
           {0x00, 0, 24},    // b    DAT #0, #24
           {0x00, 0, 0},     // bomb DAT #0, #0
       },
       7989},
      {"replicator.red",
       "Budding",
       {
           {0x00, 0, 0},        // ctr   DAT #0, #0
           {0x00, 0, 1009},     // dst   DAT #0, #1009
           {0x11, 10, 7998},    // start MOV #10, ctr
           {0x21, 10, 7998},    //       ADD #10, dst
           {0x1F, 7996, 7997},  // copy  MOV <ctr, <dst
           {0x75, 7999, 7995},  //       JMN copy, ctr
           {0x21, 2, 7995},     //       ADD #2, dst
           {0xA9, 7994, 0},     //       SPL @dst
           {0x21, 1007, 7993},  //       ADD #1007, dst
           {0x65, 7993, 0},     // last  JMP start
       },
       7992},
      {"equ.red",
       "Stepper",
       {
           {0x00, 0, 7973},     // ptr   DAT #0, #-27
           {0x21, 14, 7999},    // start ADD #14, ptr
           {0x16, 7998, 7998},  //       MOV ptr, @ptr
           {0x65, 7998, 0},     //       JMP start
       },
       7997},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::AsmRun run(dir);
    run.world->settings.List = false;
    ASSERT_EQ(run.LoadArg(std::string(SKARMIX_SOURCE_DIR) + "/warriors/" + c.file), -1)
        << run.console.err;
    const Warrior& w = run.world->warriors[0];
    EXPECT_EQ(w.Name, c.name);
    EXPECT_EQ(w.Author, "Skarmix team");
    EXPECT_EQ(run.Cells(), c.cells);
    EXPECT_EQ(w.StartOffset, c.startOffset);
    EXPECT_EQ(run.console.err, "");
  }
}

}  // namespace
}  // namespace skarmix
