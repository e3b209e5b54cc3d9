/*
 * Draws the debugger's memory and process panels into a test screen and compares the cells read
 * back with expected text, marks and colours; the last tests step through a process ring directly.
 * Each drawing test fills warrior 0's ring with SetRing before DrawLeftPanel, because the panel
 * shows state held in the World. ShownAddress and Row then read the result.
 */
#include "interact/viewers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test_world.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

constexpr uint8_t Attr = 0x17;
constexpr uint8_t Highlight = 0x74;
constexpr int Middle = 13;  // of the rows 3..24 on a 25-row screen

// Warrior W runs one process at each of PCS, the first one next.
void SetRing(World& world, int w, const std::vector<uint16_t>& pcs) {
  std::vector<QueueEntry>& queue = world.warriors[w].Queue;
  const auto n = static_cast<uint16_t>(pcs.size());
  // Each entry links to the next and the last back to entry 0, so three pcs give the links 1, 2,
  // 0. The queue is indexed, not grown, and must already hold n entries. An empty list skips the
  // loop, so n is never a zero divisor.
  for (uint16_t i = 0; i < n; ++i) queue[i] = {pcs[i], static_cast<uint16_t>((i + 1) % n)};
  world.warriors[w].Current = 0;
  world.debugger.ProcessCounts[w] = n;
}

// The left panel of a 25-row debugger screen.
uint16_t DrawLeftPanel(test::ScreenSession& s, uint16_t address, uint16_t entry,
                       bool highlight = true) {
  uint16_t highlighted = 65535;
  DrawPanel(s.world(), s.screen().memory(), highlighted, address, entry, 0, 2, 3, 39, 24, Attr,
            Highlight, highlight);
  return highlighted;
}

// The address a panel row shows, or "" for a blank row.
std::string ShownAddress(const test::ScreenSession& s, int row) {
  // The blank test must come first: on a row of spaces find_first_not_of gives npos, and substr
  // would throw. An address is right-aligned in the four columns 8 to 11.
  if (s.Row(row, 2, 39) == std::string(38, ' ')) return "";
  std::string text = s.Row(row, 8, 11);
  return text.substr(text.find_first_not_of(' '));
}

TEST(MemoryViewer, CentresOnTheAddressAndWrapsAroundTheCore) {
  struct Case {
    int coreSize;
    uint16_t address;
    int firstShown;
  };
  // The first row lies ten lines before the address, modulo the core size: 5 - 10 + 8000 is 7995.
  // A core of 10 is shorter than the 22 rows, so its addresses repeat down the panel.
  const Case cases[] = {{8000, 5, 7995}, {8000, 7999, 7989}, {10, 5, 5}, {10, 0, 0}};
  for (const Case& c : cases) {
    test::ScreenSession s(25, c.coreSize);
    SetRing(s.world(), 0, {0});
    EXPECT_EQ(DrawLeftPanel(s, c.address, 0), c.address) << c.coreSize << " " << c.address;
    for (int k = 0; k < 22; ++k) {
      EXPECT_EQ(ShownAddress(s, 3 + k), std::to_string((c.firstShown + k) % c.coreSize))
          << c.coreSize << " " << c.address << " line " << k;
    }
    EXPECT_EQ(ShownAddress(s, Middle), std::to_string(c.address));
  }
}

TEST(MemoryViewer, HighlightsTheThirtyThreeColumnsOfTheMiddleLineOnly) {
  test::ScreenSession s;
  SetRing(s.world(), 0, {0});
  for (bool highlight : {true, false}) {
    const uint16_t highlighted = DrawLeftPanel(s, 40, 0, highlight);
    EXPECT_EQ(highlighted, highlight ? 40 : 65535);
    for (int x = 2; x <= 34; ++x) {
      EXPECT_EQ(s.At(x, Middle).Attr, highlight ? Highlight : Attr) << x;
      EXPECT_EQ(s.At(x, Middle - 1).Attr, Attr) << x;
    }
    EXPECT_EQ(s.At(35, Middle).Attr, BlankCell.Attr);  // beyond the line: untouched
  }
}

TEST(MemoryViewer, LineShowsMarksAndTheCellInSignedDisplay) {
  struct Case {
    const char* name;
    uint8_t flags;
    uint16_t pc;
    bool speedMode;
    const char* expected;
  };
  const std::string cell = "   5 MOV    #    0 , @   -1";
  // Marks fill columns 2 to 7: the pc mark in 2, the owner's digit in 4, B in 5 and W in 6. Flag
  // values 4 and 8 show as 0 and 1, and the value 3 sets both point letters.
  const Case cases[] = {
      {"warrior 1 with a break point at the pc", 4 | BreakFlag, 5, false, "\xFE 0B  "},
      {"warrior 2 with a watch point", 8 | WatchFlag, 6, false, "  1 W "},
      {"nobody's cell with both points", OwnerNobody | 3, 6, false, "   BW "},
      {"speed mode keeps the flags unseen", 4 | 3, 5, true, "\xFE     "},
  };
  for (const Case& c : cases) {
    test::ScreenSession s;
    World& world = s.world();
    world.arena.Core[5] = test::ParseCell("MOV #0, @-1", 8000);
    world.arena.CellFlags[5] = c.flags;
    world.battle.SpeedMode = c.speedMode;
    SetRing(world, 0, {c.pc});
    DrawLeftPanel(s, 5, 0);
    EXPECT_EQ(s.Row(Middle, 2, 34), c.expected + cell) << c.name;
  }
}

TEST(MemoryViewer, FieldsAboveHalfTheCoreAreNegative) {
  test::ScreenSession s;
  // In a core of 8000, 3999 stays positive while 4000 is shown as 4000 - 8000 = -4000.
  s.world().arena.Core[0] = {PackOp(JMP, Direct, Direct), 3999, 4000};
  SetRing(s.world(), 0, {1});
  DrawLeftPanel(s, 0, 0);
  EXPECT_EQ(s.Row(Middle, 8, 34), "   0 JMP      3999 ,  -4000");
}

TEST(ProcessViewer, ShortRingsAreCentredAndLongOnesFillThePanel) {
  struct Case {
    const char* name;
    int processes;
    uint16_t entry;
    std::vector<int> rowsToEntries;  // per row 3..24, -1 for a blank row
    int markedRow;                   // the warrior's next process, entry 0
  };
  std::vector<int> blank(22, -1);
  auto with = [&](std::vector<std::pair<int, int>> rows) {
    std::vector<int> r = blank;
    for (auto [row, entry] : rows) r[row - 3] = entry;
    return r;
  };
  std::vector<int> many;
  // Entry 0 is selected and belongs on row 13, ten rows down, so the panel starts at entry 0 - 10
  // + 30 = 20.
  for (int k = 0; k < 22; ++k) many.push_back((20 + k) % 30);
  const Case cases[] = {
      {"one process", 1, 0, with({{13, 0}}), 13},
      {"two: the other one above", 2, 0, with({{12, 1}, {13, 0}}), 13},
      {"three around the selected one", 3, 1, with({{12, 0}, {13, 1}, {14, 2}}), 12},
      {"more than a page", 30, 0, many, 13},
  };
  for (const Case& c : cases) {
    test::ScreenSession s;
    std::vector<uint16_t> pcs;
    for (int i = 0; i < c.processes; ++i) pcs.push_back(static_cast<uint16_t>(100 + 10 * i));
    SetRing(s.world(), 0, pcs);
    s.world().debugger.MemoryViewer = false;
    // Old text in another colour shows that the panel also wipes the rows it leaves blank, out to
    // column 39.
    PutString(s.screen().memory(), 1, 3, std::string(80 * 22, 'x'), 7);
    EXPECT_EQ(DrawLeftPanel(s, 0, c.entry), pcs[c.entry]) << c.name;
    for (int row = 3; row <= 24; ++row) {
      const int entry = c.rowsToEntries[row - 3];
      EXPECT_EQ(ShownAddress(s, row), entry < 0 ? "" : std::to_string(100 + 10 * entry))
          << c.name << " row " << row;
      EXPECT_EQ(s.At(2, row).Char, row == c.markedRow ? 254 : ' ') << c.name << " row " << row;
      if (entry < 0) {
        EXPECT_EQ(s.At(39, row).Attr, Attr) << c.name << " row " << row;
      }
    }
  }
}

TEST(StepProcess, MovesAlongTheRingAndNeverBackByARingOrMore) {
  struct Case {
    int processes;
    uint16_t entry;
    int delta;
    uint16_t expected;
  };
  // Forward steps wrap: 2 + 22 = 24, which is entry 4 in a ring of 5. Backward steps as long as
  // the ring or longer leave the entry alone, so -5 and -22 both keep 2, where plain wrapping of
  // -22 would give 0.
  const Case cases[] = {
      {1, 0, -1, 0},   {5, 0, -1, 4},   {5, 3, 1, 4},     {5, 4, 1, 0},
      {5, 2, 0, 2},    {5, 2, -5, 2},   {5, 2, -22, 2},   {5, 2, 22, 4},
      {30, 0, -22, 8}, {30, 0, 22, 22}, {30, 29, 22, 21}, {1, 0, 22, 0},
  };
  for (const Case& c : cases) {
    test::ScreenSession s;
    SetRing(s.world(), 1, std::vector<uint16_t>(c.processes, 7));
    EXPECT_EQ(StepProcess(s.world(), 1, c.entry, c.delta), c.expected)
        << c.processes << " " << c.entry << " " << c.delta;
  }
}

TEST(StepProcess, InProcessRingKnowsTheLiveEntries) {
  test::ScreenSession s;
  SetRing(s.world(), 0, {1, 2, 3});
  EXPECT_TRUE(InProcessRing(s.world(), 0, 2));
  EXPECT_FALSE(InProcessRing(s.world(), 0, 3));
  EXPECT_FALSE(InProcessRing(s.world(), 1, 1));
}

}  // namespace
}  // namespace skarmix
