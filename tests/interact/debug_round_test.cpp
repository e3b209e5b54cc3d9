// The debugger inside real rounds of the full-debugging view loop: break
// points, watch points, traces and the next-round keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/test_world.h"
#include "interact/debugger.h"
#include "interact/hot_keys.h"
#include "screen/battle_view.h"
#include "support/quiet_ui.h"
#include "support/screen_session.h"

namespace skarmix {
namespace {

constexpr int Budget = 20;

// The battle's side of the screen: the hot keys and the debugger, each
// opening of which records the steps run before it and what it showed at
// every key it read.
class RoundUi final : public test::QuietUi {
 public:
  struct Stop {
    int steps;
    std::vector<ScreenMemory> reads;
    std::vector<ScreenMemory> beneath;  // the map under the debugger, at each read
  };

  explicit RoundUi(Session& session) : session_(session) {}

  std::vector<Stop> stops;

  void FlushKeys() override { session_.screen.FlushKeys(); }
  bool KeyWaiting() override { return session_.screen.KeyWaiting(); }
  void HandleHotKey(World&) override { skarmix::HandleHotKey(session_); }
  void RunDebugger(World& world) override {
    stops.push_back({Budget - world.battle.RemainingSteps, {}, {}});
    skarmix::RunDebugger(session_);
  }
  void RunViewRound(World& world) override { RunFullDebug(world, *this, session_.screen); }

 private:
  Session& session_;
};

// A round of Budget steps: warrior 1's code from 100, warrior 2's from 200
// (JMP 0 unless given), warrior 1 moving first.
class DebugRound {
 public:
  explicit DebugRound(const std::vector<std::string_view>& code1,
                      const std::vector<std::string_view>& code2 = {"JMP 0, 0"})
      : world(s.world()), ui(s.session()) {
    std::fill_n(world.arena.Core.begin(), 8000, EmptyCell);
    world.settings.Cycles = Budget / 2 - 1;
    world.battle.ViewActive = true;
    Load(0, 100, code1);
    Load(1, 200, code2);
    s.terminal.onRead = [this](const ScreenMemory& m) {
      if (ui.stops.empty()) return;
      ui.stops.back().reads.push_back(m);
      ScreenMemory map;
      if (s.screen().WindowDepth() > 0)
        std::copy_n(s.screen().Window(0).Saved.get(), 25 * ScreenColumns, map.Cells.begin());
      ui.stops.back().beneath.push_back(map);
    };
  }

  // The keys of the next opening of the debugger, typed once it waits.
  void Keys(std::string_view keys) {
    s.terminal.Later();
    s.terminal.Type(keys);
  }
  void Run() { ui.RunViewRound(world); }

  // Columns X1..X2 of row Y as the user saw them at READ of STOP.
  std::string Seen(size_t stop, size_t read, int y, int x1, int x2) const {
    std::string text;
    const ScreenMemory& m = ui.stops.at(stop).reads.at(read);
    for (int x = x1; x <= x2; ++x) text.push_back(static_cast<char>(m.At(x, y).Char));
    return text;
  }

  test::ScreenSession s;
  World& world;
  RoundUi ui;

 private:
  void Load(int w, uint16_t at, const std::vector<std::string_view>& code) {
    for (size_t i = 0; i < code.size(); ++i) {
      world.arena.Core[at + i] = test::ParseCell(code[i], 8000);
      world.arena.CellFlags[at + i] = OwnerMarks[w];
    }
    world.warriors[w].Queue[0].Address = at;
  }
};

TEST(DebugRound, TracesStopWhereTheirCountEnds) {
  struct Stop {
    int steps;
    const char* report;  // the start of the title bar
  };
  struct Case {
    const char* name;
    std::vector<std::string_view> code;
    int breakAt;  // -1: the debugger opens at the round start instead
    std::vector<std::string_view> keys;
    std::vector<Stop> stops;
    int middle;  // the left panel's middle line at the last stop
  };
  const std::vector<std::string_view> loop = {"JMP 0, 0"};
  const std::vector<std::string_view> pair = {"JMP 1, 0", "JMP -1, 0"};
  const std::vector<std::string_view> split = {"SPL 2, 0", "JMP 0, 0", "JMP 0, 0"};
  const Case cases[] = {
      {"the mover's panel: one step",
       loop,
       100,
       {"bt", "q"},
       {{0, "Break point"}, {1, "Trace point"}},
       100},
      {"the other panel: two steps",
       loop,
       100,
       {"bMt", "q"},
       {{0, "Break point"}, {2, "Trace point"}},
       100},
      {"a counted trace", loop, 100, {"b3t", "q"}, {{0, "Break point"}, {3, "Trace point"}}, 100},
      {"from the round start", loop, -1, {"t", "q"}, {{0, "Debugger, S"}, {1, "Trace point"}}, 100},
      {"thread: the next process",
       pair,
       100,
       {"bT", "q"},
       {{0, "Break point"}, {2, "Thread trace"}},
       101},
      {"thread: let through twice more",
       pair,
       100,
       {"b3T", "q"},
       {{0, "Break point"}, {6, "Thread trace"}},
       101},
      {"thread: the other process",
       split,
       101,
       {"b\tPT", "q"},
       {{2, "Break point"}, {4, "Thread trace"}},
       102},
      {"thread: the whole ring",
       split,
       101,
       {"bT", "q"},
       {{2, "Break point"}, {6, "Thread trace"}},
       101},
      {"a break point ends the trace",
       loop,
       100,
       {"5t", "bq"},
       {{0, "Break point"}, {2, "Break point"}},
       100},
  };
  for (const Case& c : cases) {
    DebugRound round(c.code);
    if (c.breakAt < 0)
      round.world.settings.DebugOnStart = true;
    else
      round.world.arena.CellFlags[c.breakAt] |= BreakFlag;
    for (std::string_view keys : c.keys) round.Keys(keys);
    round.Run();
    ASSERT_EQ(round.ui.stops.size(), c.stops.size()) << c.name;
    for (size_t i = 0; i < c.stops.size(); ++i) {
      const std::string report = c.stops[i].report;
      EXPECT_EQ(round.ui.stops[i].steps, c.stops[i].steps) << c.name << " stop " << i;
      EXPECT_EQ(round.Seen(i, 0, 1, 1, static_cast<int>(report.size())), report)
          << c.name << " stop " << i;
    }
    EXPECT_EQ(std::stoi(round.Seen(c.stops.size() - 1, 0, 13, 8, 11)), c.middle) << c.name;
    EXPECT_TRUE(round.s.terminal.keys.empty()) << c.name;
    EXPECT_EQ(round.world.battle.RemainingSteps, 0) << c.name;
  }
}

TEST(DebugRound, ThreadTraceReportsAProcessAboutToDie) {
  DebugRound round({"JMP 1, 0", "JMP 1, 0", "DAT 0, 0"});
  round.world.settings.DebugOnStart = true;
  round.Keys("3T");
  round.Keys("xq");
  round.Run();
  ASSERT_EQ(round.ui.stops.size(), 2u);
  EXPECT_EQ(round.ui.stops[1].steps, 4);
  EXPECT_EQ(round.Seen(1, 0, 1, 1, 12), "Thread trace");
  EXPECT_EQ(round.Seen(1, 0, 12, 27, 51), "Thread removed from queue");
  EXPECT_EQ(round.Seen(1, 1, 12, 27, 51).find("Thread"), std::string::npos);
  // The process then runs its DAT, and warrior 1 has lost.
  EXPECT_FALSE(round.world.battle.RoundTied);
  EXPECT_EQ(round.world.battle.ActiveWarrior, 1);
}

TEST(DebugRound, WatchPointStopShowsTheWriteAndTheOwnersPanel) {
  struct Case {
    const char* name;
    const char* code;
    uint16_t watched;
    int activePanel;
    int left, right;     // middle lines
    const char* marks;   // of the active panel's middle line
    const char* before;  // the cell before the write
  };
  const Case cases[] = {
      {"warrior 2's cell", "MOV 0, 100", 200, 1, 101, 200, "\xFE 0 W ", "JMP      0 ,     0"},
      {"nobody's cell", "MOV 0, 200", 300, 0, 300, 200, "  0 W ", "DAT      0 ,     0"},
  };
  for (const Case& c : cases) {
    DebugRound round({c.code});
    round.world.arena.CellFlags[c.watched] |= WatchFlag;
    round.Keys("xq");
    round.Run();
    ASSERT_GE(round.ui.stops.size(), 1u) << c.name;
    EXPECT_EQ(round.ui.stops[0].steps, 0) << c.name;
    ASSERT_EQ(round.ui.stops[0].reads.size(), 2u) << c.name;
    const std::string watched = std::to_string(c.watched);
    const std::string after = "MOV      0 ,   " + std::string(c.code).substr(7);
    EXPECT_EQ(round.Seen(0, 0, 1, 1, 11), "Watch point") << c.name;
    EXPECT_EQ(round.Seen(0, 0, 9, 19, 61), "\xDA" + std::string(11, '\xC4') +
                                               " Watch point status " + std::string(10, '\xC4') +
                                               "\xBF")
        << c.name;
    EXPECT_EQ(round.Seen(0, 0, 10, 20, 60), " Line:  " + watched + std::string(30, ' ')) << c.name;
    EXPECT_EQ(round.Seen(0, 0, 11, 20, 60), "  Before replacement: " + std::string(c.before) + " ")
        << c.name;
    EXPECT_EQ(round.Seen(0, 0, 12, 20, 60), "  After  replacement: " + after + " ") << c.name;
    EXPECT_EQ(round.Seen(0, 0, 13, 20, 60), std::string(41, ' ')) << c.name;
    EXPECT_EQ(round.Seen(0, 0, 14, 20, 60), " Executing proc:  100 " + after + " ") << c.name;
    const ScreenMemory& status = round.ui.stops[0].reads[0];
    EXPECT_EQ(status.At(26, 10).Attr, 0x70) << c.name;
    EXPECT_EQ(status.At(27, 10).Attr, 0x78) << c.name;
    EXPECT_EQ(status.At(36, 14).Attr, 0x70) << c.name;
    EXPECT_EQ(status.At(37, 14).Attr, 0x78) << c.name;
    // Then the debugger itself.
    const ScreenMemory& panels = round.ui.stops[0].reads[1];
    EXPECT_EQ(panels.At(1 + 40 * c.activePanel, 2).Char, 0xC9) << c.name;
    EXPECT_EQ(panels.At(41 - 40 * c.activePanel, 2).Char, 0xDA) << c.name;
    EXPECT_EQ(std::stoi(round.Seen(0, 1, 13, 8, 11)), c.left) << c.name;
    EXPECT_EQ(std::stoi(round.Seen(0, 1, 13, 48, 51)), c.right) << c.name;
    EXPECT_EQ(round.Seen(0, 1, 13, 2 + 40 * c.activePanel, 7 + 40 * c.activePanel), c.marks)
        << c.name;
    EXPECT_TRUE(round.world.debugger.MemoryViewer) << c.name;
  }
}

TEST(DebugRound, NextRoundKeyAtABreakPointLetsTheStepRunAndTies) {
  struct Case {
    const char* code;
    const char* key;
    bool debugOnStart;
    const char* written;  // at 101 by the step
  };
  const Case cases[] = {{"MOV 0, 1", "n", false, "MOV 0, 1"}, {"DAT 0, 0", "N", true, "DAT 0, 0"}};
  for (const Case& c : cases) {
    DebugRound round({c.code});
    round.world.arena.CellFlags[100] |= BreakFlag;
    round.Keys(c.key);
    round.Run();
    EXPECT_EQ(round.ui.stops.size(), 1u) << c.key;
    EXPECT_EQ(round.world.arena.Core[101], test::ParseCell(c.written, 8000)) << c.key;
    EXPECT_EQ(round.world.warriors[0].Queue[0].Address, 101) << c.key;  // the step ran
    EXPECT_TRUE(round.world.battle.RoundTied) << c.key;
    EXPECT_EQ(round.world.battle.RemainingSteps, 0) << c.key;
    EXPECT_EQ(round.world.settings.DebugOnStart, c.debugOnStart) << c.key;
  }
}

const std::vector<std::string_view> Dwarf = {"ADD #4, 3", "MOV 2, @2", "JMP -2, 0", "DAT #0, #0"};

TEST(DebugRound, StepBackShowsTheBattleAsItStoodThen) {
  // Five steps, then back three: the dwarf has added once and not bombed.
  DebugRound round(Dwarf);
  round.world.settings.DebugOnStart = true;
  round.Keys("5t");
  round.Keys("U3.uq");
  round.Run();
  ASSERT_EQ(round.ui.stops.size(), 2u);
  const RoundUi::Stop& stop = round.ui.stops[1];
  ASSERT_EQ(stop.reads.size(), 5u);
  // U has no command.
  EXPECT_EQ(stop.reads[1].Cells, stop.reads[0].Cells);
  EXPECT_EQ(round.Seen(1, 3, 1, 60, 74), "Counter = 3 + @");
  // After u: the reason, the counter and the pending @ cleared, warrior 1 to
  // move (its panel active) and both panels on the next processes.
  EXPECT_EQ(round.Seen(1, 4, 1, 1, 15), "Step back S88 [");
  EXPECT_EQ(stop.reads[4].At(1, 1).Attr, 0x70);
  EXPECT_EQ(stop.reads[4].At(10, 1).Attr, 0x50);
  EXPECT_EQ(round.Seen(1, 4, 1, 60, 80), std::string(21, ' '));
  EXPECT_EQ(stop.reads[4].At(1, 2).Char, 0xC9);
  EXPECT_EQ(std::stoi(round.Seen(1, 4, 13, 8, 11)), 101);
  EXPECT_EQ(round.Seen(1, 4, 13, 13, 15), "MOV");
  EXPECT_EQ(std::stoi(round.Seen(1, 4, 13, 48, 51)), 200);
  EXPECT_EQ(round.world.history.Steps, static_cast<uint32_t>(Budget));

  // The map beneath, against a round traced to the same step.
  DebugRound fresh(Dwarf);
  fresh.world.settings.DebugOnStart = true;
  fresh.Keys("2t");
  fresh.Keys("q");
  fresh.Run();
  ASSERT_EQ(fresh.ui.stops.size(), 2u);
  EXPECT_EQ(stop.beneath[4].Cells, fresh.ui.stops[1].beneath[0].Cells);
  EXPECT_NE(stop.beneath[0].Cells, fresh.ui.stops[1].beneath[0].Cells);
  // Then the round went on as it went before.
  EXPECT_EQ(round.world.arena.Core, fresh.world.arena.Core);
  EXPECT_EQ(round.world.warriors[0].Queue[0].Address, fresh.world.warriors[0].Queue[0].Address);
  EXPECT_EQ(round.s.screen().memory().Cells, fresh.s.screen().memory().Cells);
}

TEST(DebugRound, StepBackCountsAsTheTraceKeysDo) {
  // After five steps the imp, moving first, has run three.
  struct Case {
    const char* keys;
    int left;            // the left panel's middle line afterwards
    int active;          // the panel of the warrior to move
    const char* reason;  // the start of the title bar afterwards
  };
  const Case cases[] = {
      {"u", 102, 0, "Step back"},   {"0u", 102, 0, "Step back"},  // an empty count is one
      {"1u", 102, 0, "Step back"},  {"3u", 101, 0, "Step back"},  {"4u", 101, 1, "Step back"},
      {"5u", 100, 0, "Step back"},  {"9u", 100, 0, "Step back"},   // beyond the start: to it
      {"1-u", 103, 1, "Trace poi"}, {"5-u", 103, 1, "Trace poi"},  // negative: nothing
      {"uu", 102, 1, "Step back"},                                 // one step, twice
  };
  for (const Case& c : cases) {
    DebugRound round({"MOV 0, 1"});
    round.world.settings.DebugOnStart = true;
    round.Keys("5t");
    round.Keys(std::string(c.keys) + "q");
    round.Run();
    ASSERT_EQ(round.ui.stops.size(), 2u) << c.keys;
    const int last = static_cast<int>(round.ui.stops[1].reads.size()) - 1;
    EXPECT_EQ(round.Seen(1, last, 1, 1, 9), c.reason) << c.keys;
    EXPECT_EQ(std::stoi(round.Seen(1, last, 13, 8, 11)), c.left) << c.keys;
    EXPECT_EQ(round.ui.stops[1].reads[last].At(1 + 40 * c.active, 2).Char, 0xC9) << c.keys;
    // The imp then ran its share of the budget, counted from the start.
    EXPECT_EQ(round.world.warriors[0].Queue[0].Address, 100 + Budget / 2) << c.keys;
    EXPECT_EQ(round.world.arena.Core[100 + Budget / 2 + 1], EmptyCell) << c.keys;
  }
}

TEST(DebugRound, StepBackAtAWatchPointUndoesTheStepUnderWay) {
  // The imp's fourth step, the round's seventh, writes the watched 104.
  DebugRound round({"MOV 0, 1"});
  round.world.arena.CellFlags[104] |= WatchFlag;
  round.Keys("xuq");  // closes the status window, back one step, leave
  round.Keys("xq");   // the same write stops it again
  round.Run();
  ASSERT_EQ(round.ui.stops.size(), 2u);
  EXPECT_EQ(round.ui.stops[0].steps, 6);
  EXPECT_EQ(round.ui.stops[1].steps, 6);
  const int last = static_cast<int>(round.ui.stops[0].reads.size()) - 1;
  EXPECT_EQ(round.Seen(0, last, 1, 1, 9), "Step back");
  EXPECT_EQ(std::stoi(round.Seen(0, last, 13, 8, 11)), 103);
  EXPECT_EQ(round.Seen(0, last, 14, 13, 15), "DAT");
  // The round then ran its whole budget once: every imp step, one each.
  EXPECT_EQ(round.world.warriors[0].Queue[0].Address, 100 + Budget / 2);
  EXPECT_EQ(round.world.arena.Core[100 + Budget / 2 + 1], EmptyCell);
  EXPECT_EQ(round.world.history.Steps, static_cast<uint32_t>(Budget));
  EXPECT_EQ(round.world.battle.RemainingSteps, 0);
  EXPECT_TRUE(round.world.battle.RoundTied);
}

TEST(DebugRound, StepBackForgetsWhatWasTypedSinceAndKeepsWhatTheUserSet) {
  // JMP 0 typed at 300 at the start, MOV 0, 1 at 400 after three steps,
  // then a marker, and back two steps.
  DebugRound round({"MOV 0, 1"});
  round.world.settings.DebugOnStart = true;
  round.world.arena.CellFlags[250] |= BreakFlag;
  round.Keys("200g\rJMP 0\r\r3t");
  round.Keys("200g\rMOV 0, 1\r\rsx2uq");
  round.Run();
  ASSERT_EQ(round.ui.stops.size(), 2u);
  EXPECT_EQ(round.world.arena.Core[300], test::ParseCell("JMP 0, 0", 8000));
  EXPECT_EQ(round.world.arena.Core[400], EmptyCell);
  EXPECT_TRUE(round.world.debugger.MarkerSet[1]);
  EXPECT_EQ(round.world.debugger.MarkerAddress[1], 401);
  EXPECT_EQ(round.world.arena.CellFlags[250] & BreakFlag, BreakFlag);
}

// A Response typed on the control panel sets the pace of the round under
// way, in both view loops: the steps between two looks at the keyboard.
TEST(DebugRound, AResponseTypedOnTheControlPanelAppliesAtOnce) {
  constexpr int Steps = 2000;
  for (bool fullDebug : {true, false}) {
    SCOPED_TRACE(fullDebug ? "full debugging" : "speed mode");
    DebugRound round({"JMP 0, 0"});
    World& world = round.world;
    world.settings.Cycles = Steps / 2 - 1;
    world.settings.Response = 1;
    std::vector<int> looks;  // steps run at each look that follows steps
    size_t typedAt = 0;      // looks before the panel's keys were typed
    round.s.terminal.onPoll = [&] {
      const int ran = Steps - world.battle.RemainingSteps - world.battle.BatchLeft;
      if (!looks.empty() && looks.back() == ran) return;
      looks.push_back(ran);
      if (looks.size() == 10) {
        typedAt = looks.size();
        round.s.terminal.Type("CR100\r\x1b");
      }
    };
    if (fullDebug)
      RunFullDebug(world, round.ui, round.s.screen());
    else
      RunSpeedView(world, round.ui, round.s.screen());
    EXPECT_EQ(world.settings.Response, 100);
    EXPECT_TRUE(round.s.terminal.keys.empty());
    ASSERT_EQ(typedAt, 10u);
    std::vector<int> gaps;
    for (size_t i = 1; i < looks.size(); ++i) gaps.push_back(looks[i] - looks[i - 1]);
    // Before: one step a look. After the step whose look opened the panel,
    // a hundred steps a look up to the round's last, shorter batch.
    ASSERT_GE(gaps.size(), typedAt + 15);
    const std::vector<int> before(gaps.begin(), gaps.begin() + typedAt - 1);
    const std::vector<int> after(gaps.begin() + typedAt + 1, gaps.end() - 1);
    EXPECT_EQ(before, std::vector<int>(before.size(), 1));
    EXPECT_EQ(after, std::vector<int>(after.size(), 100));
  }
}

}  // namespace
}  // namespace skarmix
