/*
 * Opens the debugger directly, with no round running, feeds it scripted keys and checks both what
 * the user saw and what was left in the world. A test sets up cells, processes or debugger state,
 * then Run queues the keys and returns once the debugger is left. The reading helpers look at the
 * screen as it stood at the last key read, so a script usually ends in q to expose the effect of
 * the key before it. Keys still queued afterwards show that the debugger was left early. World and
 * terminal live through a whole test, so a table of cases must reset whatever a later case depends
 * on.
 */
#include "interact/debugger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test_world.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

constexpr int Middle = 13;  // the middle row of a panel on 25 rows

// A debugger over a 25-row screen and a core of 8000 (or COREsIZE) empty
// cells: warrior 1 runs one process at 100, warrior 2 one at 200, and
// warrior 1 moves next.
class DebuggerTest : public ::testing::Test {
 protected:
  explicit DebuggerTest(int coreSize = 8000) : s(25, coreSize), world(s.world()) {
    std::fill_n(world.arena.Core.begin(), coreSize, EmptyCell);
    world.warriors[0].Queue[0].Address = 100;
    world.warriors[1].Queue[0].Address = 200;
  }

  // Opens the debugger; KEYS are typed once it waits for the first one.
  void Run(std::string_view keys) {
    // Opening the debugger discards keys that are already waiting, so without Later the script
    // would be lost before its first key was read.
    s.terminal.Later();
    s.terminal.Type(keys);
    RunDebugger(s.session());
  }
  // For scripts with a 0 in them, the first half of an extended key: a string literal passed as a
  // string_view would end at it.
  void Run(std::initializer_list<int> keys) {
    s.terminal.Later();
    s.terminal.Type(keys);
    RunDebugger(s.session());
  }
  // Writes the instruction but not the cell's flags, so marks already on the cell stay.
  void Load(uint16_t address, std::string_view cell) {
    world.arena.Core[address] = test::ParseCell(cell, world.settings.CoreSize());
  }
  // What the user saw at the last key read.
  std::string Shown(int y, int x1 = 1, int x2 = ScreenColumns) const {
    std::string text;
    for (int x = x1; x <= x2; ++x)
      text.push_back(static_cast<char>(s.terminal.shown.At(x, y).Char));
    return text;
  }
  std::string CounterShown() const {
    const std::string text = Shown(1, 60);
    // On a blank bar find_last_not_of gives npos, and npos + 1 is 0, so the result is the empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The address on the middle line of a panel as last seen.
  int MiddleAddress(int panel) const {
    // The panels lie 40 columns apart. stoi skips leading blanks and stops at trailing ones; it
    // throws if the columns hold no number, which fails the test.
    return std::stoi(Shown(Middle, 8 + 40 * panel, 11 + 40 * panel));
  }

  // Must stay declared before world, which the constructor binds to a world owned by this session.
  test::ScreenSession s;
  World& world;
};

TEST_F(DebuggerTest, OpensWithTitlePanelsAndTheMoversPanelActive) {
  for (int mover : {0, 1}) {
    world.battle.ActiveWarrior = static_cast<uint8_t>(mover);
    PutString(s.screen().memory(), 1, 5, "battle view", 0x21);
    s.terminal.Type("5");  // typed before the debugger opened: discarded
    Run("q");
    EXPECT_EQ(Shown(1), "Debugger, S88 [Version 1.00] <Press ? for help>" + std::string(33, ' '));
    for (int x = 1; x <= 80; ++x) EXPECT_EQ(s.terminal.shown.At(x, 1).Attr, 0x50) << x;
    // Mover 0 gives columns 1 and 41, mover 1 gives 41 and 1. The active panel has the double-line
    // frame (0xC9, 0xC8), the other a single-line one (0xDA).
    const int active = 1 + 40 * mover, other = 41 - 40 * mover;
    EXPECT_EQ(s.terminal.shown.At(active, 2).Char, 0xC9);
    EXPECT_EQ(s.terminal.shown.At(other, 2).Char, 0xDA);
    EXPECT_EQ(s.terminal.shown.At(active, 25).Char, 0xC8);
    EXPECT_EQ(Shown(2, 18, 24), " Alpha ");
    EXPECT_EQ(Shown(2, 58, 63), " Beta ");
    EXPECT_EQ(s.terminal.shown.At(20, 10).Attr, 0x17);
    EXPECT_EQ(MiddleAddress(0), 100);
    EXPECT_EQ(MiddleAddress(1), 200);
    EXPECT_EQ(s.terminal.shown.At(active + 1, Middle).Attr, 0x74);
    EXPECT_EQ(s.terminal.shown.At(other + 1, Middle).Attr, 0x17);
    // Had the early 5 survived, this would read "Counter = 5".
    EXPECT_EQ(CounterShown(), "");
    // Leaving puts the screen back.
    EXPECT_EQ(s.Row(5, 1, 11), "battle view");
    EXPECT_EQ(s.screen().WindowDepth(), 0);
    EXPECT_EQ(world.debugger.ProcessCounts[0], 1);
  }
}

TEST_F(DebuggerTest, ReportsWhyItStoppedAndClearsTheEntryState) {
  struct Case {
    const char* name;
    bool breakHit, traceExpired, threadTrace;
    const char* report;
    const char* message;  // on row 12, "" for none
  };
  // The report overwrites only the start of the title bar. "Break point" and "Trace point" have 11
  // letters, so the twelfth column still shows the first 8 of S88; "Thread trace" covers it.
  const Case cases[] = {
      {"round start or hot key", false, false, false, "Debugger, S8", ""},
      {"break point", true, false, false, "Break point8", ""},
      {"trace", false, true, false, "Trace point8", ""},
      {"thread trace", false, true, true, "Thread trace", ""},
      {"break wins over trace", true, true, true, "Break point8", ""},
      {"thread removed", false, false, true, "Thread trace", "Thread removed from queue"},
  };
  for (const Case& c : cases) {
    DebuggerState& d = world.debugger;
    d.BreakHit = c.breakHit;
    d.BreakAddress = 100;
    d.TraceExpired = c.traceExpired;
    d.ThreadTraceMode = c.threadTrace;
    // A leftover countdown, which opening the debugger must set to 0 whatever the reason for the
    // stop.
    d.TraceCountdown = 9;
    world.settings.DebugOnStart = true;
    std::vector<std::string> rows;
    s.terminal.onRead = [&](const ScreenMemory& m) {
      std::string row;
      for (int x = 1; x <= 80; ++x) row.push_back(static_cast<char>(m.At(x, 12).Char));
      rows.push_back(row);
    };
    // In the last case x closes the message window; in the others it is a key without effect.
    // Either way there are two reads, the first with the message still up.
    Run("xq");
    ASSERT_EQ(rows.size(), 2u) << c.name;
    EXPECT_EQ(Shown(1, 1, 12), c.report) << c.name;
    if (*c.message) {
      EXPECT_NE(rows[0].find(c.message), std::string::npos) << c.name;
    }
    EXPECT_FALSE(d.BreakHit || d.TraceExpired || d.ThreadTraceMode || d.WatchHit) << c.name;
    EXPECT_FALSE(world.settings.DebugOnStart) << c.name;
    EXPECT_EQ(d.TraceCountdown, 0) << c.name;
  }
}

TEST_F(DebuggerTest, CounterTakesDigitsWithinTheCoreAndShowsThePendingAt) {
  struct Case {
    std::string keys;
    const char* shown;
  };
  // A digit that would bring the size to 8000 is refused, so 8000 stops at 800 and -1800 takes no
  // further 0. Backspace removes a pending @ before any digit, and then the last digit: 57 negated
  // is -57, then -5. A zero counter is not shown unless an @ is pending. Each opening starts with
  // an empty counter.
  const Case cases[] = {
      {"7999", "Counter = 7999"},
      {"8000", "Counter = 800"},
      {"0", ""},
      {"57-\b", "Counter = -5"},
      {"1-8000", "Counter = -1800"},
      {"-", ""},
      {"5@", "Counter = 5 + @"},
      {"5.\b", "Counter = 5"},
      {"@", "Counter = 0 + @"},
      {"12\x1b", ""},
      {"12@\x1b", ""},
      {"3\b\b", ""},
  };
  for (const Case& c : cases) {
    Run(c.keys + "q");
    EXPECT_EQ(CounterShown(), c.shown) << c.keys;
  }
}

TEST_F(DebuggerTest, EscClearsACounterFirstAndLeavesOnTheSecond) {
  Run("12\x1b\x1b"
      "5");
  EXPECT_EQ(CounterShown(), "");
  // The second Esc has left the debugger, so the 5 is never read.
  EXPECT_EQ(s.terminal.keys, std::deque<int>{'5'});
  EXPECT_EQ(s.screen().WindowDepth(), 0);
}

class SmallCoreDebuggerTest : public DebuggerTest {
 protected:
  SmallCoreDebuggerTest() : DebuggerTest(10) {
    // The base constructor put the processes at 100 and 200, outside a core of 10 cells.
    world.warriors[0].Queue[0].Address = 1;
    world.warriors[1].Queue[0].Address = 2;
  }
};

TEST_F(SmallCoreDebuggerTest, CounterDigitsStopAtTheCoreSize) {
  // 5 fits, but 56 is not below 10, so the 6 is dropped.
  Run("56q");
  EXPECT_EQ(CounterShown(), "Counter = 5");
}

TEST_F(DebuggerTest, GoAndFieldsOfTheHighlightedCellWrapAroundTheCore) {
  struct Case {
    const char* keys;
    const char* cell;  // at the pc 7995
    const char* counter;
    int middle;
  };
  // Sums are taken modulo 8000: 7995 + 10 goes to 5, and 11 plus a B field of -1 gives 10. 11 plus
  // an A field of 7990 is 8001, shown as 1. Without a pending @, a adds nothing.
  const Case cases[] = {
      {"10g", "DAT 0, 0", "", 5},
      {"10-g", "DAT 0, 0", "", 7985},
      {"11@b", "DAT 0, -1", "Counter = 10", 7995},
      {"11.a", "JMP 7990, 0", "Counter = 1", 7995},
      {"a", "JMP 1, 1", "", 7995},
      {"@bg", "DAT 0, 9", "", 4},
      {"@a.", "MOV 3, 1", "Counter = 3 + @", 7995},
  };
  for (const Case& c : cases) {
    world.warriors[0].Queue[0].Address = 7995;
    Load(7995, c.cell);
    Run(std::string(c.keys) + "q");
    EXPECT_EQ(CounterShown(), c.counter) << c.keys;
    EXPECT_EQ(MiddleAddress(0), c.middle) << c.keys;
    // With an @ pending, b reads the B field instead of toggling a break point, so the flags stay
    // clear.
    EXPECT_EQ(world.arena.CellFlags[7995], OwnerNobody) << c.keys;
  }
}

TEST_F(DebuggerTest, BreakAndWatchTogglesMarkTheHighlightedCell) {
  struct Case {
    const char* keys;
    uint8_t flags;
    const char* marks;
  };
  // The two bits together make 3. After P the highlight is on 101: the break point lands there,
  // cell 100 keeps its flags, and the row lacks the \xFE that marks the next process.
  const Case cases[] = {
      {"b", OwnerNobody | BreakFlag, "\xFE  B  "},
      {"bb", OwnerNobody, "\xFE     "},
      {"W", OwnerNobody | WatchFlag, "\xFE   W "},
      {"bw", OwnerNobody | 3, "\xFE  BW "},
      {"Pb", OwnerNobody, "   B  "},
  };
  for (const Case& c : cases) {
    world.arena.CellFlags.assign(MaxCoreCells, OwnerNobody);
    Run(std::string(c.keys) + "q");
    EXPECT_EQ(world.arena.CellFlags[100], c.flags) << c.keys;
    EXPECT_EQ(Shown(Middle, 2, 7), c.marks) << c.keys;
  }
}

TEST_F(DebuggerTest, SpeedModeHidesTheMarksAndIgnoresTraces) {
  world.battle.SpeedMode = true;
  // b and w still set their bits although the marks are hidden. t and T neither use up the counter
  // nor leave, so the debugger goes on to read the q.
  Run("bw5tTq");
  EXPECT_EQ(world.arena.CellFlags[100], OwnerNobody | 3);
  EXPECT_EQ(Shown(Middle, 2, 7), "\xFE     ");
  EXPECT_EQ(CounterShown(), "Counter = 5");
  EXPECT_EQ(world.debugger.TraceCountdown, 0);
  EXPECT_TRUE(s.terminal.keys.empty());
}

TEST_F(DebuggerTest, CursorKeysMoveThroughMemoryAsLettersAndAsScanCodes) {
  struct Case {
    std::vector<int> keys;
    int left, right;
  };
  const Case cases[] = {
      {{'H'}, 99, 200},
      {{0, 72}, 99, 200},
      {{'P', 'P'}, 102, 200},
      {{'I'}, 78, 200},
      {{'Q'}, 122, 200},
      {{0, 81}, 122, 200},
      {{'M', 'H', 'K', 'P'}, 101, 199},
      {{0, 77, 0, 73}, 100, 178},
      {{'P', 'P', 'G'}, 100, 200},
      {{'P', ' '}, 100, 200},
      {{'5', 0, 'O'}, 100, 200},
      {{0, 59, 'H'}, 99, 200},
  };
  for (const Case& c : cases) {
    s.terminal.Later();
    // A vector cannot be passed as the initializer_list Run takes, so the codes are queued by
    // hand, behind a Later of their own; Run then adds the q.
    s.terminal.keys.insert(s.terminal.keys.end(), c.keys.begin(), c.keys.end());
    Run("q");
    EXPECT_EQ(MiddleAddress(0), c.left) << c.keys.size() << " keys, first " << c.keys[0];
    EXPECT_EQ(MiddleAddress(1), c.right) << c.keys.size() << " keys, first " << c.keys[0];
    EXPECT_TRUE(s.terminal.keys.empty());
  }
}

TEST_F(DebuggerTest, CursorKeysWrapAtTheEndsOfTheCore) {
  world.warriors[0].Queue[0].Address = 0;
  // One up from 0 is 7999; below, a page down from 7990 is 8012, which wraps to 12.
  Run("Hq");
  EXPECT_EQ(MiddleAddress(0), 7999);
  world.warriors[0].Queue[0].Address = 7990;
  Run("Qq");
  EXPECT_EQ(MiddleAddress(0), 12);
}

TEST_F(DebuggerTest, TabSwitchesTheViewerAndNamesIt) {
  Run("\tq");
  EXPECT_FALSE(world.debugger.MemoryViewer);
  EXPECT_EQ(Shown(1, 1, 16), " Process Viewer ");
  // With a single process there is nothing to list above the middle row, where the memory viewer
  // would show address 99.
  EXPECT_EQ(Shown(12, 2, 39), std::string(38, ' '));
  EXPECT_EQ(MiddleAddress(0), 100);
  // The viewer choice outlasts the debugger's closing, so this opening starts in the process
  // viewer and Tab leads back.
  Run("\tq");
  EXPECT_TRUE(world.debugger.MemoryViewer);
  EXPECT_EQ(Shown(1, 1, 16), " Memory Viewer  ");
  EXPECT_EQ(MiddleAddress(0), 100);
}

TEST_F(DebuggerTest, MarkersReturnOnlyInTheViewerTheyWereSetIn) {
  struct Case {
    const char* keys;  // the key after s closes " Marker is set"
    int panel;
    int middle;
  };
  // A marker belongs to its panel as well as its viewer. In the last case it is set at 201 on the
  // right, so r on the left does nothing and the panel stays at 101.
  const Case cases[] = {
      {"PPs Pr", 0, 102},   {"s PPPR", 0, 100},  {"Ps \tPr\tr", 0, 101},
      {"s \t\tMr", 1, 200}, {"MPs KPr", 0, 101},
  };
  for (const Case& c : cases) {
    // Drops the markers and viewer of the case before.
    world.debugger = DebuggerState{};
    std::string message;
    s.terminal.onRead = [&](const ScreenMemory& m) {
      if (message.empty() && m.At(34, 12).Char == 'M') {
        for (int x = 33; x <= 47; ++x) message.push_back(static_cast<char>(m.At(x, 12).Char));
      }
    };
    Run(std::string(c.keys) + "q");
    EXPECT_EQ(message, " Marker is set ") << c.keys;
    EXPECT_EQ(MiddleAddress(c.panel), c.middle) << c.keys;
  }
}

TEST_F(DebuggerTest, TraceKeysArmTheCountdownAndLeave) {
  struct Case {
    const char* keys;
    int mover;
    uint16_t countdown, repeats;
    bool thread;
  };
  // The mover's panel needs one step, the other two. A negative count wraps in 16 bits, so -1
  // becomes 65535. A lone process comes round every 2 steps; if the other warrior moves first, one
  // more step is needed, hence 3 for KT. 3T stores the 2 repeats that follow the first pass.
  const Case cases[] = {
      {"t", 0, 1, 0, false},       {"Mt", 0, 2, 0, false}, {"5t", 1, 5, 0, false},
      {"1-t", 0, 65535, 0, false}, {"T", 0, 2, 0, true},   {"3T", 0, 2, 2, true},
      {"KT", 1, 3, 0, true},
  };
  for (const Case& c : cases) {
    world.battle.ActiveWarrior = static_cast<uint8_t>(c.mover);
    world.debugger.ThreadTraceMode = false;  // as the run loop leaves it
    Run(std::string(c.keys) + "q");
    EXPECT_EQ(world.debugger.TraceCountdown, c.countdown) << c.keys;
    EXPECT_EQ(world.debugger.TraceRepeats, c.repeats) << c.keys;
    EXPECT_EQ(world.debugger.ThreadTraceMode, c.thread) << c.keys;
    // The unread q shows that the trace key itself left the debugger.
    EXPECT_EQ(s.terminal.keys, std::deque<int>{'q'}) << c.keys;
    s.terminal.keys.clear();
  }
}

TEST_F(DebuggerTest, NextRoundKeysEndTheRoundAsATie) {
  for (char key : {'n', 'N'}) {
    world.battle.RemainingSteps = 50;
    world.battle.BatchLeft = 7;
    world.battle.RoundTied = false;
    Run(std::string(1, key) + "q");
    EXPECT_EQ(world.battle.RemainingSteps, 0);
    EXPECT_EQ(world.battle.BatchLeft, 0);
    EXPECT_TRUE(world.battle.RoundTied);
    EXPECT_EQ(world.settings.DebugOnStart, key == 'N');
    EXPECT_EQ(s.terminal.keys, std::deque<int>{'q'});
    s.terminal.keys.clear();
  }
}

TEST_F(DebuggerTest, HelpKeyShowsNotAvailable) {
  std::vector<std::string> rows;
  s.terminal.onRead = [&](const ScreenMemory& m) {
    std::string row;
    for (int x = 25; x <= 53; ++x) row.push_back(static_cast<char>(m.At(x, 12).Char));
    rows.push_back(row);
  };
  Run("?xq");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "Not available on this version");
  // The row is as it was before the window opened.
  EXPECT_EQ(rows[2], rows[0]);
}

TEST_F(DebuggerTest, ZoomEntryCentresBothMemoryPanelsOnThePickedCell) {
  world.debugger.MemoryViewer = false;
  world.debugger.ZoomEntry = true;
  world.debugger.PickerColumn = 1;
  // The 25 rows of 80 columns give 2000 positions of 4 cells each in a core of 8000, so position
  // 80 starts at 80 * 4 = 320.
  world.debugger.PickerRow = 2;  // position 80 of 2000: address 320
  Run("q");
  EXPECT_TRUE(world.debugger.MemoryViewer);
  EXPECT_FALSE(world.debugger.ZoomEntry);
  EXPECT_EQ(MiddleAddress(0), 320);
  EXPECT_EQ(MiddleAddress(1), 320);
}

TEST_F(DebuggerTest, PickerInsideShowsTheScreenBeneathAndMovesTheActivePanel) {
  struct Case {
    const char* keys;
    int left, right;
  };
  // Unlike the entry by zoom, z moves one panel only, and Esc moves none.
  const Case cases[] = {{"z\r", 320, 200}, {"Mz\r", 100, 320}, {"z\x1b", 100, 200}};
  for (const Case& c : cases) {
    world.debugger.PickerColumn = 1;
    world.debugger.PickerRow = 2;
    PutString(s.screen().memory(), 1, 5, "battle view", 0x21);
    std::vector<std::string> rows;
    s.terminal.onRead = [&](const ScreenMemory& m) {
      std::string row;
      for (int x = 1; x <= 11; ++x) row.push_back(static_cast<char>(m.At(x, 5).Char));
      rows.push_back(row);
    };
    Run(std::string(c.keys) + "q");
    EXPECT_EQ(rows.at(rows.size() - 2), "battle view") << c.keys;  // at the picker's last key
    EXPECT_EQ(MiddleAddress(0), c.left) << c.keys;
    EXPECT_EQ(MiddleAddress(1), c.right) << c.keys;
  }
}

TEST_F(DebuggerTest, StatusWindowIsClosedByAWholeKey) {
  std::vector<uint8_t> corners;  // of the status window's frame
  s.terminal.onRead = [&](const ScreenMemory& m) { corners.push_back(m.At(5, 5).Char); };
  Run({'i', 0, 72, 'q'});
  // One sample for each code read. The window is up when the 0 is read and gone by the 72, which
  // is still taken as part of the same key. Read alone, 72 is H and would move the panel to 99.
  EXPECT_EQ(corners, (std::vector<uint8_t>{' ', 0xC9, ' ', ' '}));
  EXPECT_EQ(MiddleAddress(0), 100);  // Up closed the window and did not move
  EXPECT_TRUE(s.terminal.keys.empty());
}

TEST_F(DebuggerTest, ControlPanelEndingTheRoundLeavesTheDebugger) {
  struct Case {
    const char* keys;
    bool left;  // the debugger was left
  };
  // n and N end the round from inside the control panel, and the debugger must then leave without
  // reading the q. x leaves the round its 10 steps.
  const Case cases[] = {{"cn", true}, {"cN", true}, {"cx", false}};
  for (const Case& c : cases) {
    world.battle.RemainingSteps = 10;
    Run(std::string(c.keys) + "q");
    EXPECT_EQ(s.terminal.keys.empty(), !c.left) << c.keys;
    EXPECT_EQ(world.battle.RemainingSteps == 0, c.left) << c.keys;
    s.terminal.keys.clear();
  }
}

TEST_F(DebuggerTest, DumpDialogStartsAtTheActivePanelAndEndsJustBeforeIt) {
  struct Case {
    uint16_t pc;
    const char* start;
    const char* end;
  };
  // The end is one cell before the start, wrapping from 0 to 7999, so the proposed range covers
  // the whole core.
  const Case cases[] = {{100, "100 ", "99  "}, {0, "0   ", "7999"}};
  for (const Case& c : cases) {
    world.warriors[0].Queue[0].Address = c.pc;
    std::string dialog;
    s.terminal.onRead = [&](const ScreenMemory& m) {
      if (dialog.empty() && m.At(18, 10).Char == 'S') {
        for (int x = 36; x <= 39; ++x) dialog.push_back(static_cast<char>(m.At(x, 10).Char));
        for (int x = 36; x <= 39; ++x) dialog.push_back(static_cast<char>(m.At(x, 11).Char));
      }
    };
    Run("dxq");
    EXPECT_EQ(dialog, std::string(c.start) + c.end) << c.pc;
  }
}

TEST_F(DebuggerTest, EvaluatorCanSetTheCounter) {
  // The evaluator hands over -1 reduced to the core, 7999, whereas a minus typed at the counter is
  // kept as a sign.
  Run("e-1\rcq");
  EXPECT_EQ(CounterShown(), "Counter = 7999");
}

TEST_F(DebuggerTest, InstructionEntryWritesConsecutiveCellsUntilAnEmptyLine) {
  world.arena.CellFlags[101] = 4 | BreakFlag;
  bool fieldSeen = false;
  s.terminal.onRead = [&](const ScreenMemory& m) {
    if (m.At(13, Middle).Attr == 0x71 && m.At(34, Middle).Attr == 0x71) fieldSeen = true;
  };
  // Each Enter writes the line and moves on one cell, so three lines fill 100 to 102 and the empty
  // one ends at 103. A lone operand goes to the A field of JMP but to the B field of DAT.
  Run("\rmov 0,1\rJMP -1\rdat #5\r\rq");
  EXPECT_TRUE(fieldSeen);
  EXPECT_EQ(world.arena.Core[100], test::ParseCell("MOV 0, 1", 8000));
  EXPECT_EQ(world.arena.Core[101], test::ParseCell("JMP -1, 0", 8000));
  EXPECT_EQ(world.arena.Core[102], test::ParseCell("DAT #0, #5", 8000));
  EXPECT_EQ(world.arena.Core[103], EmptyCell);
  // Entry replaces the instruction only; the marks on the cell survive.
  EXPECT_EQ(world.arena.CellFlags[101], 4 | BreakFlag);
  EXPECT_EQ(MiddleAddress(0), 103);
}

TEST_F(DebuggerTest, InstructionEntryFollowsTheProcessesAndTheActivePanel) {
  std::vector<QueueEntry>& queue = world.warriors[0].Queue;
  // The two entries link to each other, so warrior 1's processes at 100 and 150 form a ring.
  queue[0] = {100, 1};
  queue[1] = {150, 0};
  // In the process viewer the entry goes on to the next process, not the next address: 100, then
  // 150, then round to 100. Warrior 2 has one process, so its panel comes back to 200.
  Run("\t\rjmp 0\rspl 0\r\rM\rmov 0, 1\r\rq");
  EXPECT_EQ(world.arena.Core[100], test::ParseCell("JMP 0, 0", 8000));
  EXPECT_EQ(world.arena.Core[150], test::ParseCell("SPL 0, 0", 8000));
  EXPECT_EQ(world.arena.Core[200], test::ParseCell("MOV 0, 1", 8000));
  EXPECT_EQ(MiddleAddress(0), 100);
  EXPECT_EQ(MiddleAddress(1), 200);
}

TEST_F(DebuggerTest, RefusedInstructionShowsWhyAndEndsTheEntry) {
  std::string message;
  s.terminal.onRead = [&](const ScreenMemory& m) {
    if (message.empty() && m.At(27, 12).Char == 'B') {
      for (int x = 27; x <= 52; ++x) message.push_back(static_cast<char>(m.At(x, 12).Char));
      EXPECT_EQ(m.At(27, 12).Attr, 0x4E);
    }
  };
  // DAT refuses the plain operand 5, where #5 is accepted. x closes the message, and q must then
  // reach the debugger rather than an entry field.
  Run("\rDAT 5\rxq");
  EXPECT_EQ(message, "Bad addressing mode of DAT");
  EXPECT_EQ(world.arena.Core[100], EmptyCell);
  EXPECT_TRUE(s.terminal.keys.empty());
}

}  // namespace
}  // namespace skarmix
