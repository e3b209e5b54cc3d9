#include "interact/hot_keys.h"

#include "engine/round_history.h"
#include "interact/control_panel.h"
#include "interact/debugger.h"
#include "interact/picker.h"
#include "platform/key_codes.h"
#include "screen/battle_view.h"
#include "screen/finish.h"
#include "screen/palette.h"
#include "screen/status.h"

namespace skarmix {

namespace {

// Point at a place on the battle view and open the debugger there.
void PointAndOpen(Session& s) {
  s.screen.OpenWindow(1, 1, ScreenColumns, s.screen.Rows(), PlainAttr, BlankBorder, "");
  const bool accepted = PickScreenPosition(s, s.screen.WindowDepth() - 1);
  s.screen.CloseWindow();
  if (!accepted) return;
  s.world.debugger.ZoomEntry = true;
  RunDebugger(s);
}

}  // namespace

void EndRound(World& world) {
  world.battle.RemainingSteps = 0;
  world.battle.BatchLeft = 0;
  world.battle.RoundTied = true;
}

void HandleKeyAfterRound(Session& s) {
  const uint8_t key = s.screen.WaitKey();
  if (key == KeyEsc || key == KeyCtrlC) FinishProgram(s.world, s.screen, s.transcript, ExitHalted);
}

void HandleHotKey(Session& s) {
  const uint8_t key = s.screen.WaitKey();
  const bool view = s.world.battle.ViewActive;
  switch (key) {
    case KeyExtended:
      s.screen.WaitKey();  // an extended key does nothing
      break;
    case 'R':
    case 'r':
      if (view) {
        // The battle view builds up again from a blank screen.
        ClearMap(s.screen.memory().Cells.data(), s.screen.Rows());
        RecordViewClear(s.world);
      }
      break;
    case KeyEsc:
    case KeyCtrlC: FinishProgram(s.world, s.screen, s.transcript, ExitHalted);
    case 'D':
    case 'd': RunDebugger(s); break;
    case 'C':
    case 'c': ControlPanel(s); break;
    case 'N':
    case 'n':
      EndRound(s.world);
      s.world.settings.DebugOnStart = key == 'N';
      break;
    case 'Z':
    case 'z':
      if (view) PointAndOpen(s);
      break;
    default: ShowStatus(s.world, s.screen);  // the key that closes it does nothing more
  }
}

}  // namespace skarmix
