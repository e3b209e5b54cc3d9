// The battle view: a live map of the core over the whole screen while a
// round runs, in speed mode or with full debugging.
#pragma once

#include <array>
#include <cstdint>

#include "engine/battle_ui.h"
#include "engine/state.h"
#include "engine/step.h"
#include "platform/screen_memory.h"
#include "screen/text_screen.h"

namespace skarmix {

// Addresses per screen position: the fewest that put the whole core on a
// screen of DISPLAY rows.
int AddressesPerPosition(int maxAddress, int display);

// Step hooks that draw each warrior's marks: at the position of every cell
// a step writes, then at the executed instruction's own position.
class MapMarks {
 public:
  MapMarks(const World& world, ScreenMemory& screen, int display);

  void BeforeCoreWrite(int, uint16_t, uint16_t) {}
  void AfterCoreWrite(int w, uint16_t address, WriteMark mark) {
    Mark(address, mark == WriteMark::Modify ? modify_[w] : bModify_[w]);
  }
  void AfterCellCopy(int, uint16_t) {}
  void AfterInstruction(int w, uint16_t pc, bool died) { Mark(pc, died ? damage_[w] : active_[w]); }

 private:
  void Mark(uint16_t address, ScreenCell mark) { cells_[position_[address]] = mark; }

  ScreenCell* cells_;
  std::array<uint16_t, MaxCoreCells> position_;
  std::array<ScreenCell, 2> modify_, bModify_, active_, damage_;
};

// Runs one round with the view in speed mode: batches of Response steps as
// the console loop runs them, paced to the frame rate, keys between batches.
void RunSpeedView(World& world, BattleUi& ui, TextScreen& screen);

// Runs one round with the view and full debugging: keys, traces, break and
// watch points looked at around every step, and ownership kept in CellFlags.
void RunFullDebug(World& world, BattleUi& ui, TextScreen& screen);

}  // namespace skarmix
