#include "engine/driver.h"

#include <algorithm>
#include <string>

#include "engine/queue.h"
#include "engine/step.h"
#include "engine/version.h"

namespace skarmix {

namespace {

// Folds an address built from a location and offsets back into the core.
// Placement is not the hot path, and with a core smaller than the warriors
// one correction would not be enough.
uint16_t FoldPlacement(long address, int coreSize) {
  long folded = address % coreSize;
  return static_cast<uint16_t>(folded < 0 ? folded + coreSize : folded);
}

// A warrior assembled before a later -S shrank the core can hold fields
// beyond it, which the step's single corrections cannot bring back inside.
CoreCell FitCell(CoreCell cell, int coreSize) {
  cell.A = FoldPlacement(cell.A, coreSize);
  cell.B = FoldPlacement(cell.B, coreSize);
  return cell;
}

void CopyCode(World& world, int w) {
  Warrior& warrior = world.warriors[w];
  const int coreSize = world.settings.CoreSize();
  const bool ownership = !world.battle.SpeedMode;
  for (int j = 0; j < warrior.Length; ++j) {
    uint16_t e = FoldPlacement(long{warrior.Location} + j, coreSize);
    world.arena.Core[e] = FitCell(world.arena.CodeBuffer[warrior.CodeStart + j], coreSize);
    if (ownership) world.arena.CellFlags[e] = OwnerMarks[w];
  }
  long start = long{warrior.Location} + warrior.Length + warrior.StartOffset;
  warrior.Queue[warrior.Current].Address = FoldPlacement(start, coreSize);
}

// A location requested before a later -S shrank the core is folded into it.
void SetLocation(Warrior& warrior, uint16_t location, int coreSize) {
  warrior.PreviousLocation = warrior.Location;
  warrior.Location = FoldPlacement(location, coreSize);
  warrior.RequestedLocation = RandomLocation;
  warrior.Queue[warrior.Current].Address = warrior.Location;
}

// Word by word, to a bound held apart: cell by cell the compiler stores each
// field apart, and with the bound in the World it reloads it after every
// store, which may have changed it.
void ClearCore(World& world, int coreSize) {
  const CellWord empty = LoadCellWord(EmptyCell);
  CoreCell* const core = world.arena.Core.data();
  for (int address = 0; address < coreSize; ++address) StoreCellWord(core[address], empty);
}

}  // namespace

int32_t StepBudget(const Settings& settings) {
  return 2 * (settings.Cycles + 1);
}

void ResetRound(World& world) {
  world.battle.Decided = false;
  ResetQueue(world, 0);
  ResetQueue(world, 1);
  if (!world.battle.SpeedMode)
    std::fill_n(world.arena.CellFlags.begin(), world.settings.CoreSize(), OwnerNobody);
}

void PlaceWarriors(World& world, Random& random) {
  const int coreSize = world.settings.CoreSize();
  ClearCore(world, coreSize);

  Warrior& first = world.warriors[0];
  Warrior& second = world.warriors[1];
  uint16_t l1 = first.RequestedLocation != RandomLocation
                    ? first.RequestedLocation
                    : static_cast<uint16_t>(random.R(coreSize));
  SetLocation(first, l1, coreSize);

  // A random second warrior keeps at least 10 empty cells after the first
  // and 21 before it, counting around the core; a core too small for that
  // gets no random gap at all.
  int gap = random.R(coreSize - first.Length - second.Length - 30);
  uint16_t p = FoldPlacement(long{first.Location} + first.Length + 10 + gap, coreSize);
  uint16_t l2 = second.RequestedLocation != RandomLocation ? second.RequestedLocation : p;
  SetLocation(second, l2, coreSize);

  CopyCode(world, 0);
  CopyCode(world, 1);

  Settings& settings = world.settings;
  uint8_t t = settings.Turn != RandomTurn ? settings.Turn : static_cast<uint8_t>(random.R(2));
  world.battle.ActiveWarrior = t;
  world.battle.PreviousFirstTurn = world.battle.FirstTurn;
  world.battle.FirstTurn = t;
  settings.Turn = RandomTurn;
}

void RunConsole(World& world, BattleUi& ui) {
  ui.LineBreak();
  ui.Write(std::string(Title) + std::string(VersionTag));
  ui.LineBreak();
  for (int i = 0; i < 2; ++i) {
    const Warrior& warrior = world.warriors[i];
    ui.Write(std::to_string(i + 1) + ": " + warrior.Name + " by " + warrior.Author);
    ui.LineBreak();
    world.battle.Previous[i] = warrior.Current;
  }
  world.battle.RemainingSteps = StepBudget(world.settings);
  ui.KeepRoundStart(world);
  if (world.settings.DebugOnStart) ui.RunDebugger(world);
  NoHooks hooks;
  RunBatches(world, hooks, [&] {
    if (ui.KeyWaiting()) ui.HandleHotKey(world);
  });
}

std::string ResultText(const World& world) {
  std::string text;
  if (world.settings.Rounds > 0)
    text = "Round " + std::to_string(world.battle.RoundNumber + 1) + ": ";
  if (world.battle.RoundTied)
    text += "Tie";
  else
    text += world.warriors[world.battle.ActiveWarrior].Name + " win";
  return text;
}

void RunBattle(World& world, BattleUi& ui, Random& random) {
  for (Warrior& warrior : world.warriors) warrior.Queue.assign(QueueEntries, QueueEntry{});
  InitQueues(world);
  BattleState& battle = world.battle;
  for (battle.RoundNumber = 0; battle.RoundNumber <= world.settings.Rounds; ++battle.RoundNumber) {
    if (battle.ViewActive && !world.settings.View) ui.ClearScreen();
    battle.ViewActive = world.settings.View;
    battle.SpeedMode = !world.settings.Debug;
    ResetRound(world);
    PlaceWarriors(world, random);
    ui.LineBreak();
    ui.FlushKeys();
    if (battle.ViewActive)
      ui.RunViewRound(world);
    else
      RunConsole(world, ui);

    std::string text = ResultText(world);
    int winner = battle.ActiveWarrior;
    if (battle.RoundTied) {
      ++world.warriors[0].Ties;
      ++world.warriors[1].Ties;
    } else {
      ++world.warriors[winner].Wins;
      ++world.warriors[1 - winner].Losses;
    }
    ui.ShowResult(world, text);
  }
}

}  // namespace skarmix
