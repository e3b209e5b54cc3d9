#include "screen/battle_view.h"

#include "engine/driver.h"
#include "screen/view_loop.h"

namespace skarmix {

int AddressesPerPosition(int maxAddress, int display) {
  return maxAddress / (display * ScreenColumns) + 1;
}

MapMarks::MapMarks(const World& world, ScreenMemory& screen, int display)
    : cells_(screen.Cells.data()) {
  const int k = AddressesPerPosition(world.settings.MaxAddress, display);
  for (int a = 0; a < MaxCoreCells; ++a) position_[a] = static_cast<uint16_t>(a / k);
  for (int w = 0; w < 2; ++w) {
    const DisplayStyle& s = world.warriors[w].Style;
    modify_[w] = {s.ModifyChar, s.ModifyColor};
    bModify_[w] = {s.BModChar, s.BModColor};
    active_[w] = {s.ActiveChar, s.ActiveColor};
    damage_[w] = {s.DamageChar, s.DamageColor};
  }
}

uint8_t StartViewRound(World& world, TextScreen& screen) {
  const uint8_t attr = screen.TextAttr;
  screen.ClearScreen();
  for (int w = 0; w < 2; ++w) world.battle.Previous[w] = world.warriors[w].Current;
  world.battle.RemainingSteps = StepBudget(world.settings);
  return attr;
}

void RunSpeedView(World& world, BattleUi& ui, TextScreen& screen) {
  const uint8_t attr = StartViewRound(world, screen);
  if (world.settings.DebugOnStart) ui.RunDebugger(world);
  MapMarks marks(world, screen.memory(), screen.Rows());
  RunBatches(world, marks, [&] {
    screen.WaitFrameTick();
    if (screen.KeyWaiting()) ui.HandleHotKey(world);
  });
  screen.TextAttr = attr;
}

}  // namespace skarmix
