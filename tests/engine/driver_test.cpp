#include "engine/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/queue.h"

namespace skarmix {
namespace {

constexpr CoreCell Imp{PackOp(MOV, Direct, Direct), 0, 1};
constexpr CoreCell Bomb{PackOp(DAT, Immediate, Immediate), 0, 0};

// Records what the driver shows and counts the looks at the keyboard.
class RecordingUi final : public BattleUi {
 public:
  std::string text;
  std::vector<std::string> results;
  int polls = 0;

  void Write(std::string_view t) override { text += t; }
  void LineBreak() override { text += "\n"; }
  void ClearScreen() override {}
  void ShowResult(const World&, const std::string& t) override { results.push_back(t); }
  void FlushKeys() override {}
  bool KeyWaiting() override {
    ++polls;
    return false;
  }
  void HandleHotKey(World&) override {}
  void RunDebugger(World&) override {}
  void KeepRoundStart(World&) override {}
  void RunViewRound(World&) override {}
};

// A world with two warriors given as cells, loaded one after the other.
World MakeWorld(const std::vector<CoreCell>& first, const std::vector<CoreCell>& second,
                int coreSize = 8000) {
  World world;
  world.settings.MaxAddress = static_cast<int16_t>(coreSize - 1);
  world.settings.View = false;
  world.arena.CellFlags.assign(MaxCoreCells, 0);
  int w = 0;
  for (const auto* code : {&first, &second}) {
    Warrior& warrior = world.warriors[w];
    warrior.Name = w == 0 ? "First" : "Second";
    warrior.Author = "Tester";
    warrior.CodeStart = world.arena.CodeCount;
    warrior.Length = static_cast<uint16_t>(code->size());
    warrior.StartOffset = static_cast<uint16_t>(coreSize - code->size());
    for (const CoreCell& cell : *code) world.arena.CodeBuffer[world.arena.CodeCount++] = cell;
    warrior.Queue.assign(QueueEntries, QueueEntry{});
    ++w;
  }
  world.battle.WarriorCount = 2;
  InitQueues(world);
  return world;
}

TEST(PlaceWarriors, RequestedLocationsWrapAroundAndResetAfterUse) {
  const CoreCell a{PackOp(MOV, Direct, Direct), 1, 2};
  const CoreCell b{PackOp(ADD, Immediate, Direct), 3, 4};
  const CoreCell c{PackOp(JMP, Direct, Direct), 5, 6};
  World world = MakeWorld({a, b, c}, {Imp, Bomb});
  world.warriors[0].RequestedLocation = 7998;
  world.warriors[0].StartOffset = 7998;  // starts at its second cell
  world.warriors[1].RequestedLocation = 100;
  world.settings.Turn = 1;
  Random random(1);
  ResetRound(world);
  PlaceWarriors(world, random);

  EXPECT_EQ(world.arena.Core[7998], a);
  EXPECT_EQ(world.arena.Core[7999], b);
  EXPECT_EQ(world.arena.Core[0], c);
  EXPECT_EQ(world.arena.Core[100], Imp);
  EXPECT_EQ(world.arena.Core[101], Bomb);
  EXPECT_EQ(world.arena.Core[1], EmptyCell);
  EXPECT_EQ(world.warriors[0].Queue[0].Address, 7999);  // 7998 + 3 + 7998, folded
  EXPECT_EQ(world.warriors[1].Queue[0].Address, 100);
  EXPECT_EQ(world.arena.CellFlags[0], OwnerMarks[0]);
  EXPECT_EQ(world.arena.CellFlags[101], OwnerMarks[1]);
  EXPECT_EQ(world.arena.CellFlags[102], OwnerNobody);
  EXPECT_EQ(world.battle.ActiveWarrior, 1);
  EXPECT_EQ(world.battle.FirstTurn, 1);
  // The requests hold for one placement only.
  EXPECT_EQ(world.warriors[0].RequestedLocation, RandomLocation);
  EXPECT_EQ(world.warriors[1].RequestedLocation, RandomLocation);
  EXPECT_EQ(world.settings.Turn, RandomTurn);

  ResetRound(world);
  PlaceWarriors(world, random);
  EXPECT_EQ(world.warriors[0].PreviousLocation, 7998);
  EXPECT_EQ(world.warriors[1].PreviousLocation, 100);
  EXPECT_EQ(world.battle.PreviousFirstTurn, 1);
}

TEST(PlaceWarriors, OverlappingWarriorsLeaveTheSecondOnTop) {
  World world = MakeWorld({Bomb, Bomb, Bomb}, {Imp, Imp});
  world.warriors[0].RequestedLocation = 10;
  world.warriors[1].RequestedLocation = 11;
  Random random(2);
  ResetRound(world);
  PlaceWarriors(world, random);
  EXPECT_EQ(world.arena.Core[10], Bomb);
  EXPECT_EQ(world.arena.Core[11], Imp);
  EXPECT_EQ(world.arena.Core[12], Imp);
  EXPECT_EQ(world.arena.CellFlags[11], OwnerMarks[1]);
}

TEST(PlaceWarriors, RandomSecondWarriorKeepsItsGapsAroundTheCore) {
  std::vector<CoreCell> five(5, Imp), seven(7, Imp);
  for (int coreSize : {8000, 60, 43}) {  // 43: a random range of one
    World world = MakeWorld(five, seven, coreSize);
    Random random(static_cast<uint32_t>(coreSize));
    for (int round = 0; round < 500; ++round) {
      ResetRound(world);
      PlaceWarriors(world, random);
      int l1 = world.warriors[0].Location, l2 = world.warriors[1].Location;
      ASSERT_LT(l1, coreSize);
      int after = (l2 - (l1 + 5) + 2 * coreSize) % coreSize;   // empty cells after warrior 1
      int before = (l1 - (l2 + 7) + 2 * coreSize) % coreSize;  // empty cells before it
      EXPECT_GE(after, 10) << coreSize;
      EXPECT_GE(before, 21) << coreSize;
    }
  }
}

// A later -S can shrink the core below the one a warrior was assembled for,
// and below a location requested before it: the core still holds only
// addresses and fields inside it.
TEST(PlaceWarriors, CoreTooSmallForTheWarriorsKeepsEveryAddressAndFieldInside) {
  const CoreCell farMove{PackOp(MOV, Direct, Direct), 0, 9999};  // MOV 0, -1 in a core of 10000
  const CoreCell farJump{PackOp(JMP, Direct, Direct), 9998, 0};
  std::vector<CoreCell> many(40, Imp);
  many[0] = farMove;
  many[1] = farJump;
  for (int coreSize : {1, 7, 50, 100}) {
    World world = MakeWorld(many, many, coreSize);
    world.warriors[0].StartOffset = 9998;
    Random random(3);
    for (int round = 0; round < 50; ++round) {
      if (round == 0) world.warriors[1].RequestedLocation = 7000;
      ResetRound(world);
      PlaceWarriors(world, random);
      for (const Warrior& w : world.warriors) {
        EXPECT_LT(w.Location, coreSize);
        EXPECT_LT(w.Queue[w.Current].Address, coreSize);
      }
      for (int address = 0; address < coreSize; ++address) {
        ASSERT_LT(world.arena.Core[address].A, coreSize) << coreSize << " at " << address;
        ASSERT_LT(world.arena.Core[address].B, coreSize) << coreSize << " at " << address;
      }
    }
  }
}

struct BudgetCase {
  const char* name;
  int32_t cycles;  // held value
  uint16_t response;
  int firstMover;
  uint16_t loops;  // DJN count of the second warrior before it reaches its DAT
  bool tied;
  int polls;
};

TEST(RunConsole, BudgetBatchesAndTheTieRule) {
  const BudgetCase cases[] = {
      // Budget 20 in batches of 4: the second warrior, moving second, dies on
      // step 2 * (loops + 1).
      {"death at the last budgeted step", 9, 4, 0, 9, true, 5},
      {"death inside the last batch", 9, 4, 0, 8, false, 5},
      {"death ends a batch early", 9, 3, 0, 3, false, 3},
      {"budget spent, nobody died", 9, 4, 0, 50, true, 5},
      {"response above the budget", 9, 800, 0, 50, true, 1},
      {"uneven last batch", 9, 3, 0, 50, true, 7},
      {"second warrior moving first dies", 1, 800, 1, 1, false, 1},
  };
  for (const BudgetCase& c : cases) {
    const CoreCell loop{PackOp(DJN, Direct, Immediate), 0, c.loops};
    World world = MakeWorld({Imp}, {loop, Bomb});
    world.settings.Cycles = c.cycles;
    world.settings.Response = c.response;
    world.settings.Turn = static_cast<uint8_t>(c.firstMover);
    Random random(4);
    RecordingUi ui;
    ResetRound(world);
    PlaceWarriors(world, random);
    RunConsole(world, ui);
    EXPECT_EQ(world.battle.RoundTied, c.tied) << c.name;
    if (!c.tied) {
      EXPECT_EQ(world.battle.ActiveWarrior, 0) << c.name;
    }
    EXPECT_EQ(ui.polls, c.polls) << c.name;
  }
}

TEST(RunConsole, WritesTitleAndWarriors) {
  World world = MakeWorld({Imp}, {Imp});
  world.settings.Cycles = 0;
  Random random(5);
  RecordingUi ui;
  ResetRound(world);
  PlaceWarriors(world, random);
  RunConsole(world, ui);
  EXPECT_EQ(ui.text, "\nSkarmix 88 [Version 1.00]\n1: First by Tester\n2: Second by Tester\n");
}

TEST(RunBattle, CountsEveryRoundAndScores) {
  World world = MakeWorld({Imp}, {Imp});
  world.settings.Cycles = 0;
  world.settings.Rounds = 127;
  Random random(6);
  RecordingUi ui;
  RunBattle(world, ui, random);
  ASSERT_EQ(ui.results.size(), 128u);
  EXPECT_EQ(ui.results.front(), "Round 1: Tie");
  EXPECT_EQ(ui.results.back(), "Round 128: Tie");
  EXPECT_EQ(world.warriors[0].Ties, 128);
  EXPECT_EQ(world.warriors[1].Ties, 128);
}

TEST(RunBattle, OneRoundResultHasNoPrefixAndScoresTheWinner) {
  World world = MakeWorld({Imp}, {Bomb});
  Random random(7);
  RecordingUi ui;
  RunBattle(world, ui, random);
  ASSERT_EQ(ui.results.size(), 1u);
  EXPECT_EQ(ui.results[0], "First win");
  EXPECT_EQ(world.warriors[0].Wins, 1);
  EXPECT_EQ(world.warriors[1].Losses, 1);
  EXPECT_EQ(world.warriors[0].Losses + world.warriors[0].Ties + world.warriors[1].Wins, 0);
}

}  // namespace
}  // namespace skarmix
