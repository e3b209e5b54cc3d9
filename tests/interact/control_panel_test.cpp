/*
 * Drives ControlPanel with typed keys on a fake terminal and checks the rows it drew and the state
 * it left in the world. Keys are queued before the call, because the panel handles them all before
 * it returns; once the queue is empty, the next read closes it. The terminal's shown frame still
 * holds the panel afterwards, while the screen's own memory is already restored. The last test
 * goes one step further and places a round from the requests the panel wrote.
 */
#include "interact/control_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/driver.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

// On 25 rows the panel's frame is (24, 7)-(56, 18): interior row n is
// screen row 7 + n, from column 25 to 55.
constexpr int FrameTop = 7;

// Interior row N as the user saw it last, padded to the 31 columns.
std::string PanelRow(const test::FakeTerminal& t, int n) {
  std::string text;
  for (int x = 25; x <= 55; ++x)
    text.push_back(static_cast<char>(t.shown.At(x, FrameTop + n).Char));
  return text;
}

// Padding to the full interior makes leftovers visible: when location 1 goes from 5555 to 9, the
// row must read 9 followed by blanks, or the comparison fails.
std::string Padded(std::string text) {
  text.resize(31, ' ');
  return text;
}

// A battle under way: the current round placed 100 and 4000 with warrior 1
// first, the one before 200 and 5000 with warrior 2 first.
void SetRound(World& world, int round) {
  // Rounds count from 0 here, so 0 is the "round 1" of the case names and 1 is "round 2". The
  // previous values are set in both, which lets the round 1 cases prove that the panel goes by the
  // round number and not by what is stored.
  world.battle.RoundNumber = round;
  world.battle.FirstTurn = 0;
  world.battle.PreviousFirstTurn = 1;
  world.warriors[0].Location = 100;
  world.warriors[1].Location = 4000;
  world.warriors[0].PreviousLocation = 200;
  world.warriors[1].PreviousLocation = 5000;
}

// Only the rows listed in a case are compared; a case leaves out those it has no interest in.
struct PanelCase {
  const char* name;
  int round;
  std::string keys;
  std::vector<std::pair<int, std::string>> rows;  // interior rows shown after the keys
};

TEST(ControlPanel, RowsAfterTheKeys) {
  // The first character of an entry picks the field and the rest is its text: "1123\r" is key 1,
  // then 123, then Enter. Cases that test a return to random first enter a value, so that Random
  // on the row cannot be the untouched default. The extended key begins with a zero byte, so its
  // string is built with an explicit length; otherwise it would end at once.
  const PanelCase cases[] = {
      {"opens with the settings",
       0,
       "",
       {{1, "System Control"},
        {2, "View battle: TRUE "},
        {3, "Debug mode : FULL   "},
        {4, "Response   : 800"},
        {5, ""},
        {6, "Battle Control"},
        {7, "Battle init: All random     "},
        {8, " Turn      : Random     "},
        {9, " Location 1: Random"},
        {10, " Location 2: Random"}}},
      {"B once in round 1",
       0,
       "B",
       {{7, "Battle init: Replay current "},
        {8, " Turn      : 1st warrior"},
        {9, " Location 1: 100"},
        {10, " Location 2: 4000"}}},
      {"B twice in round 1 skips the previous round",
       0,
       "Bb",
       {{7, "Battle init: All random     "},
        {8, " Turn      : Random     "},
        {9, " Location 1: Random"},
        {10, " Location 2: Random"}}},
      {"B three times in round 1", 0, "BBB", {{7, "Battle init: Replay current "}}},
      {"B once in round 2", 1, "B", {{7, "Battle init: Replay current "}}},
      {"B twice in round 2",
       1,
       "BB",
       {{7, "Battle init: Replay previous"},
        {8, " Turn      : 2nd warrior"},
        {9, " Location 1: 200"},
        {10, " Location 2: 5000"}}},
      {"B three times in round 2",
       1,
       "BBB",
       {{7, "Battle init: All random     "}, {8, " Turn      : Random     "}}},
      {"T 2 after Replay current",
       1,
       "Bt2\r",
       {{7, "Battle init: Manual         "},
        {8, " Turn      : 2nd warrior"},
        {9, " Location 1: 100"},
        {10, " Location 2: 4000"}}},
      {"T random",
       0,
       "T1\rTrandom\r",
       {{7, "Battle init: Manual         "}, {8, " Turn      : Random     "}}},
      {"T 3 refused",
       0,
       "T3\r",
       {{7, "Battle init: All random     "}, {8, " Turn      : Random     "}}},
      {"T after Esc", 0, "T1\x1b", {{8, " Turn      : Random     "}}},
      {"location 1", 0, "1123\r", {{7, "Battle init: Manual         "}, {9, " Location 1: 123"}}},
      {"location below MaxAddress", 0, "27998\r", {{10, " Location 2: 7998"}}},
      {"location at MaxAddress refused",
       0,
       "27999\r",
       {{7, "Battle init: All random     "}, {10, " Location 2: Random"}}},
      {"location in letters refused", 0, "1ABC\r", {{9, " Location 1: Random"}}},
      {"location random",
       0,
       "1123\r1R\r",
       {{7, "Battle init: Manual         "}, {9, " Location 1: Random"}}},
      {"location random in lower case", 0, "2123\r2random\r", {{10, " Location 2: Random"}}},
      {"location shorter clears the rest", 0, "15555\r19\r", {{9, " Location 1: 9"}}},
      {"response", 0, "R12345\r", {{4, "Response   : 12345"}}},
      {"response takes five digits", 0, "R123456\r", {{4, "Response   : 12345"}}},
      {"response takes no letters", 0, "R1a2\r", {{4, "Response   : 12"}}},
      {"response shorter clears the rest", 0, "r5\r", {{4, "Response   : 5"}}},
      {"response 0 refused", 0, "R0\r", {{4, "Response   : 800"}}},
      {"V switches Debug off too",
       0,
       "V",
       {{2, "View battle: FALSE"}, {3, "Debug mode : PARTIAL"}}},
      {"V back on leaves Debug off",
       0,
       "Vv",
       {{2, "View battle: TRUE "}, {3, "Debug mode : PARTIAL"}}},
      {"D on switches View on", 0, "VD", {{2, "View battle: TRUE "}, {3, "Debug mode : FULL   "}}},
      {"D off leaves View on", 0, "d", {{2, "View battle: TRUE "}, {3, "Debug mode : PARTIAL"}}},
      {"an extended key leaves it open",
       0,
       std::string("\0\x48", 2) + "B",
       {{7, "Battle init: Replay current "}}},
  };
  for (const PanelCase& c : cases) {
    // A fresh session for each case keeps requests and switches made by one case out of the next.
    test::ScreenSession s;
    SetRound(s.world(), c.round);
    s.terminal.Type(c.keys);
    ControlPanel(s.session());
    // An empty queue proves that the panel stayed open to the last key; had one of them closed it,
    // the rest would still be waiting.
    EXPECT_TRUE(s.terminal.keys.empty()) << c.name;
    EXPECT_EQ(s.screen().WindowDepth(), 0) << c.name;
    for (const auto& [row, text] : c.rows)
      EXPECT_EQ(PanelRow(s.terminal, row), Padded(text)) << c.name << ", row " << row;
  }
}

TEST(ControlPanel, WindowAndColours) {
  test::ScreenSession s;
  // A visible pattern in every cell, instead of a blank screen, shows at the end whether the
  // window put back everything it covered.
  s.screen().memory().Cells.fill({'x', 0x21});
  const ScreenMemory before = s.screen().memory();
  // Requests made before opening. Turn counts from 0, so 1 must appear as the 2nd warrior.
  s.world().warriors[0].RequestedLocation = 42;
  s.world().settings.Turn = 1;
  ControlPanel(s.session());
  const ScreenMemory& panel = s.terminal.shown;
  EXPECT_EQ(panel.At(24, 7).Char, 0xC9);
  EXPECT_EQ(panel.At(56, 18).Char, 0xBC);
  EXPECT_EQ(panel.At(24, 7).Attr, 0x78);
  std::string title;
  // The title takes 15 columns, 33 to 47, centred on column 40 like the frame from 24 to 56.
  for (int x = 33; x <= 47; ++x) title.push_back(static_cast<char>(panel.At(x, 7).Char));
  EXPECT_EQ(title, " Control Panel ");
  // Always "All random" on opening; the pending requests show on their rows.
  EXPECT_EQ(PanelRow(s.terminal, 7), Padded("Battle init: All random     "));
  EXPECT_EQ(PanelRow(s.terminal, 8), Padded(" Turn      : 2nd warrior"));
  EXPECT_EQ(PanelRow(s.terminal, 9), Padded(" Location 1: 42"));
  // Interior column 1 is screen column 25. In " Location 1" the digit is the 11th character, hence
  // column 35 for its key colour.
  EXPECT_EQ(panel.At(25, 8).Attr, 0x71);   // heading
  EXPECT_EQ(panel.At(25, 9).Attr, 0x75);   // key letter V
  EXPECT_EQ(panel.At(26, 9).Attr, 0x79);   // its text
  EXPECT_EQ(panel.At(25, 15).Attr, 0x79);  // the blank before T
  EXPECT_EQ(panel.At(26, 15).Attr, 0x75);  // T
  EXPECT_EQ(panel.At(35, 16).Attr, 0x75);  // 1
  EXPECT_EQ(panel.At(55, 11).Attr, 0x79);  // the cleared end of the response row
  EXPECT_EQ(panel.At(55, 12).Attr, 0x78);  // the empty row
  EXPECT_EQ(s.screen().memory().Cells, before.Cells);
}

TEST(ControlPanel, EntryFieldIsYellowOnBlackAtColumn14) {
  test::ScreenSession s;
  std::vector<ScreenMemory> waits;
  // The callback gets the frame as it stands at each wait for a key. Copies are kept because the
  // field can only be seen during entry, not after the panel has returned.
  s.terminal.onRead = [&](const ScreenMemory& shown) { waits.push_back(shown); };
  s.terminal.Type("R7\r");
  ControlPanel(s.session());
  // This must be an ASSERT, since waits[2] is read below. Only three keys are typed; the fourth
  // wait finds none left and closes the panel.
  ASSERT_EQ(waits.size(), 4u);  // R, 7, Enter, the closing key
  // While Enter was awaited: the 5-digit field from interior column 14.
  const ScreenMemory& field = waits[2];
  // "Response   : " is 13 characters long, so the value starts at interior column 14, which is
  // screen column 25 + 13 = 38. Five digits reach to 42, and columns 37 and 43 check that the
  // field colour does not spill over.
  EXPECT_EQ(field.At(38, 11).Char, '7');
  for (int x = 38; x <= 42; ++x) EXPECT_EQ(field.At(x, 11).Attr, 0x0E) << x;
  EXPECT_EQ(field.At(37, 11).Attr, 0x79);
  EXPECT_EQ(field.At(43, 11).Attr, 0x79);
}

// The keys hold one that should close the panel, then a B that must stay unread.
struct CloseCase {
  const char* name;
  std::string keys;
  bool ended;
  bool debugBefore, debugAfter;  // DebugOnStart
};

TEST(ControlPanel, KeysThatCloseIt) {
  const CloseCase cases[] = {
      {"N ends the round and asks for the debugger", "NB", true, false, true},
      {"n ends the round and leaves the request", "nB", true, true, true},
      {"n without a request", "nB", true, false, false},
      {"another key changes nothing", "xB", false, false, false},
      {"Esc changes nothing",
       "\x1b"
       "B",
       false, true, true},
  };
  for (const CloseCase& c : cases) {
    test::ScreenSession s;
    World& world = s.world();
    world.settings.DebugOnStart = c.debugBefore;
    // Both counters start above zero, so their sum tells the outcomes apart: 1000 + 100 = 1100 if
    // the round goes on, 0 if it was ended.
    world.battle.RemainingSteps = 1000;
    world.battle.BatchLeft = 100;
    s.terminal.Type(c.keys);
    ControlPanel(s.session());
    EXPECT_EQ(s.terminal.keys.size(), 1u) << c.name;  // the B after it is left
    EXPECT_EQ(world.battle.RoundTied, c.ended) << c.name;
    EXPECT_EQ(world.battle.RemainingSteps + world.battle.BatchLeft, c.ended ? 0 : 1100) << c.name;
    // N turns the request on, while n leaves it as it was; that is why n is tried with both
    // starting values.
    EXPECT_EQ(world.settings.DebugOnStart, c.debugAfter) << c.name;
    EXPECT_EQ(world.settings.Turn, RandomTurn) << c.name;
  }
}

struct ReplayCase {
  const char* name;
  std::string keys;
  uint16_t location1, location2;
  uint8_t firstTurn;
};

TEST(ControlPanel, ReplaysPlaceTheNextRound) {
  const ReplayCase cases[] = {
      {"Replay current", "B", 500, 6000, 1},
      {"Replay previous", "BB", 100, 3000, 0},
  };
  for (const ReplayCase& c : cases) {
    test::ScreenSession s;
    World& world = s.world();
    for (Warrior& warrior : world.warriors) warrior.Length = 1;
    // The fixed seed makes each run repeat the same placement.
    Random random(7);
    // Sets up a round from explicit requests. They have to be written before PlaceWarriors, which
    // acts on them.
    const auto place = [&](uint16_t l1, uint16_t l2, uint8_t turn) {
      world.warriors[0].RequestedLocation = l1;
      world.warriors[1].RequestedLocation = l2;
      world.settings.Turn = turn;
      ResetRound(world);
      PlaceWarriors(world, random);
    };
    // Two rounds are placed so that there is something to replay: 100 and 3000 become the previous
    // round when 500 and 6000 are placed. RoundNumber must be above 0 by then, because in round 1
    // the panel skips Replay previous.
    place(100, 3000, 0);
    world.battle.RoundNumber = 1;
    place(500, 6000, 1);
    s.terminal.Type(c.keys);
    ControlPanel(s.session());
    // The next round is placed without the helper, which would overwrite the requests the panel
    // has just written.
    ResetRound(world);
    PlaceWarriors(world, random);
    EXPECT_EQ(world.warriors[0].Location, c.location1) << c.name;
    EXPECT_EQ(world.warriors[1].Location, c.location2) << c.name;
    EXPECT_EQ(world.battle.ActiveWarrior, c.firstTurn) << c.name;
  }
}

}  // namespace
}  // namespace skarmix
