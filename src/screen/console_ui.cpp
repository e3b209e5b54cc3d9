#include "screen/console_ui.h"

#include "engine/driver.h"
#include "screen/result_box.h"

namespace skarmix {

void ConsoleUi::ShowResult(const World& world, const std::string& text) {
  // A view round shows its result in a box on the map; the transcript keeps
  // every round's result either way.
  if (world.battle.ViewActive) DrawResultBox(screen_, text, world.settings.Display);
  transcript_.ResultLine(text);
}

// One whole key: an extended key is a 0 and its scan code.
int ConsoleUi::ReadKey() {
  int key = console_.WaitKey();
  if (key == 0) console_.WaitKey();
  return key;
}

void ConsoleUi::FlushKeys() {
  while (console_.KeyWaiting()) ReadKey();
}

void ConsoleUi::HandleHotKey(World&) {
  // No key acts on the battle yet: the key is taken so that it cannot pile up.
  ReadKey();
}

void ConsoleUi::RunDebugger(World&) {}

void ConsoleUi::RunViewRound(World& world) {
  // Until the map is drawn, a view round runs its steps unseen in batches,
  // with the budget and result rules every run loop shares.
  for (int w = 0; w < 2; ++w) world.battle.Previous[w] = world.warriors[w].Current;
  world.battle.RemainingSteps = StepBudget(world.settings);
  if (world.settings.DebugOnStart) RunDebugger(world);
  RunBatches(world, *this);
}

}  // namespace skarmix
