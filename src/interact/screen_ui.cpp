#include "interact/screen_ui.h"

#include <string>

#include "interact/debugger.h"
#include "interact/hot_keys.h"
#include "platform/exit.h"
#include "screen/battle_view.h"
#include "screen/result_box.h"

namespace skarmix {

namespace {

// How long a view round's result stays up before the next round clears it.
constexpr int ResultHoldMs = 1000;

}  // namespace

ScreenUi::ScreenUi(World& world, Console& console)
    : console_(console),
      screen_(console.Screen()),
      transcript_(console),
      session_{world, screen_, transcript_} {}

ScreenUi::~ScreenUi() {
  screen_.device().Stop();
}

void ScreenUi::InitScreen() {
  ScreenDevice& device = screen_.device();
  uint8_t& display = session_.world.settings.Display;
  if (!device.Interactive()) {
    if (display == 0) display = 25;
  } else {
    if (!device.CursorAddressing()) {
      console_.Err(
          "The battle screen needs a terminal that can place its cursor; TERM=dumb "
          "cannot.\n");
      throw ProgramExit{1};
    }
    const int rows = device.TerminalRows();
    const int columns = device.TerminalColumns();
    if (display == 0) display = rows >= 50 ? 50 : 25;
    if (columns < ScreenColumns || rows < display) {
      console_.Err("The battle screen needs a terminal of 80x" + std::to_string(display) +
                   "; this terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
                   ".\n");
      throw ProgramExit{1};
    }
  }
  screen_.SetRows(display);
  device.Start(display);
  screen_.TextAttr = 7;
  uint8_t start = 6, end = 7;
  screen_.SetCursorShape(false, start, end);
}

void ScreenUi::Write(std::string_view text) {
  screen_.Write(text);
  transcript_.Write(text);
}

void ScreenUi::LineBreak() {
  screen_.LineBreak();
  transcript_.LineBreak();
}

void ScreenUi::ClearScreen() {
  screen_.ClearScreen();
  transcript_.ClearScreen();
}

void ScreenUi::ShowResult(const World& world, const std::string& text) {
  transcript_.ResultLine(text);
  if (world.battle.ViewActive) {
    DrawResultBox(screen_.memory(), text, world.settings.Display);
    // Shown long enough to be read; a key cuts it short. While rounds are
    // to come, that key is taken now: the next round starts by flushing the
    // keyboard, which would lose an Esc typed to stop the battle.
    screen_.Present(true);
    screen_.device().Hold(ResultHoldMs);
    if (world.battle.RoundNumber < world.settings.Rounds && screen_.KeyWaiting())
      HandleKeyAfterRound(session_);
    return;
  }
  // The result stays on its line; the next round's first line break steps
  // below it.
  screen_.Write(text);
  screen_.ClearToEndOfLine();
  screen_.LineBreak();
  screen_.ClearToEndOfLine();
  screen_.GotoXY(1, screen_.WhereY() - 1);
  screen_.Present(false);
}

bool ScreenUi::KeyWaiting() {
  // Between the console loop's batches: the console text reaches the
  // terminal at the frame rate.
  screen_.Present(false);
  return screen_.KeyWaiting();
}

void ScreenUi::HandleHotKey(World&) {
  skarmix::HandleHotKey(session_);
}

void ScreenUi::RunDebugger(World&) {
  skarmix::RunDebugger(session_);
}

void ScreenUi::RunViewRound(World& world) {
  if (world.battle.SpeedMode)
    RunSpeedView(world, *this, screen_);
  else
    RunFullDebug(world, *this, screen_);
}

}  // namespace skarmix
