#include "interact/hot_keys.h"

#include "screen/finish.h"
#include "screen/status.h"

namespace skarmix {

void HandleHotKey(Session& s) {
  const uint8_t key = s.screen.WaitKey();
  if (key == 0) {
    s.screen.WaitKey();  // an extended key does nothing
  } else if (key == 27) {
    FinishProgram(s.world, s.screen, s.transcript, ExitHalted);
  } else {
    ShowStatus(s.world, s.screen);
  }
}

}  // namespace skarmix
