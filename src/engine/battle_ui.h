// What the battle driver asks of the user interface between batches and
// around rounds. The step itself never sees this; only whole batches do.
#pragma once

#include <string>
#include <string_view>

#include "engine/state.h"

namespace skarmix {

class BattleUi {
 public:
  virtual ~BattleUi() = default;

  // Console text at the cursor.
  virtual void Write(std::string_view text) = 0;
  virtual void LineBreak() = 0;
  virtual void ClearScreen() = 0;
  // A round's result: the " Result " box in a view round, else a console line.
  virtual void ShowResult(const World& world, const std::string& text) = 0;

  virtual void FlushKeys() = 0;
  virtual bool KeyWaiting() = 0;
  virtual void HandleHotKey(World& world) = 0;
  virtual void RunDebugger(World& world) = 0;
  // Before the first step of a round without the view: keeps the round's
  // start if the user can go back in the round (the debugger's step back).
  virtual void KeepRoundStart(World& world) = 0;
  // Runs one round with the battle view (speed mode or full debugging).
  virtual void RunViewRound(World& world) = 0;
};

}  // namespace skarmix
