/*
 * Opens a window over the current screen, fills it from the top with lines about the battle, waits
 * for a key and puts the old screen back. Each line leaves its colour as the current attribute;
 * CloseWindow restores the caller's attribute, text window and cursor.
 */
#include "screen/status.h"

#include <string>

#include "engine/queue.h"
#include "engine/version.h"
#include "platform/memory.h"
#include "screen/palette.h"

namespace skarmix {

namespace {

void Line(TextScreen& screen, uint8_t attr, const std::string& text) {
  screen.TextAttr = attr;
  screen.Write(text);
  screen.LineBreak();
}

std::string Pair(long first, long second) {
  return std::to_string(first) + "/" + std::to_string(second);
}

}  // namespace

uint8_t ShowStatus(const World& world, TextScreen& screen) {
  const int rows = screen.Rows();
  // With 25 rows the frame takes rows 5 to 20, which leaves 14 rows inside.
  screen.OpenWindow(5, rows / 2 - 7, 75, rows / 2 + 8, StatusFrameAttr, DoubleBorder, "");
  const BattleState& battle = world.battle;
  Line(screen, StatusHeadingAttr, std::string(Title) + std::string(VersionTag));
  screen.LineBreak();
  Line(screen, StatusHeadingAttr, "Warrior");
  for (int i = 0; i < battle.WarriorCount; ++i) {
    const Warrior& w = world.warriors[i];
    Line(screen, StatusLineAttr,
         std::string(1, static_cast<char>(w.Style.ActiveChar)) + ": " + w.Name + " by " + w.Author);
  }
  screen.LineBreak();
  Line(screen, StatusHeadingAttr, "Status");
  Line(screen, StatusLineAttr, "Current round: " + std::to_string(battle.RoundNumber + 1));
  // Two steps make a cycle: 900 remaining steps and 100 left in the batch show as 500, and an odd
  // step is dropped.
  Line(screen, StatusLineAttr,
       "Remaining cycles: " + std::to_string((long{battle.RemainingSteps} + battle.BatchLeft) / 2));
  Line(screen, StatusLineAttr,
       "Active processes: " + Pair(LiveProcesses(world, 0), LiveProcesses(world, 1)));
  Line(screen, StatusLineAttr,
       "Starting location: " + Pair(world.warriors[0].Location, world.warriors[1].Location));
  Line(screen, StatusLineAttr,
       std::string("First turn: ") + (battle.FirstTurn == 0 ? "1st warrior" : "2nd warrior"));
  const Warrior& first = world.warriors[0];
  Line(screen, StatusLineAttr,
       "Current result: " + Pair(first.Wins, first.Losses) + "/" + std::to_string(first.Ties));
  const FreeMemory memory = AvailableMemory();
  screen.TextAttr = StatusLineAttr;
  // With two warriors this is the fourteenth and last inner row, so a line break after it would
  // scroll the title away.
  screen.Write("Available memory: " + std::to_string(memory.Total) +
               "b, heap: " + std::to_string(memory.LargestBlock) + "b");
  // An extended key leaves its second code waiting for the caller.
  const uint8_t key = screen.WaitKey();
  screen.CloseWindow();
  return key;
}

}  // namespace skarmix
