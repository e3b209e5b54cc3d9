#include "screen/battle_view.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/driver.h"
#include "engine/round_history.h"
#include "screen/view_loop.h"

namespace skarmix {

int AddressesPerPosition(int maxAddress, int display) {
  return maxAddress / (display * ScreenColumns) + 1;
}

MapMarks::MapMarks(const World& world, ScreenCell* map, int display) : cells_(map) {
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
  const MapCanvas canvas(screen.memory().Cells.data(), screen.Rows());
  StartHistory(world, &canvas);
  return attr;
}

MapCanvas::MapCanvas(ScreenCell* map, int display)
    : map_(map), cells_(static_cast<size_t>(display) * ScreenColumns) {}

void MapCanvas::Save(std::vector<uint8_t>& bytes) const {
  const auto* first = reinterpret_cast<const uint8_t*>(map_);
  bytes.assign(first, first + cells_ * sizeof(ScreenCell));
}

void MapCanvas::Restore(const std::vector<uint8_t>& bytes) {
  std::memcpy(map_, bytes.data(), bytes.size());
}

void MapCanvas::Clear() {
  ClearMap(map_, static_cast<int>(cells_ / ScreenColumns));
}

void ClearMap(ScreenCell* map, int display) {
  std::fill_n(map, display * ScreenColumns, BlankCell);
}

void StepBackTo(World& world, uint32_t step, ScreenCell* map, int display) {
  if (!world.battle.ViewActive) {
    NoHooks hooks;
    ReturnToStep(world, step, hooks, nullptr);
    return;
  }
  MapCanvas canvas(map, display);
  if (world.battle.SpeedMode) {
    MapMarks marks(world, map, display);
    ReturnToStep(world, step, marks, &canvas);
  } else {
    StepBackOwning(world, step, map, display, &canvas);
  }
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
