// The debugger's panels: the memory viewer (core cells around an address)
// and the process viewer (a warrior's process ring around a selected
// process), the viewer line of a cell, and moves along a process ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/state.h"
#include "platform/screen_memory.h"

namespace skarmix {

// VALUE in decimal, right-aligned in WIDTH columns, as addresses are shown.
std::string RightAligned(int value, size_t width);

// The 27-character viewer line of the cell at ADDRESS, written from (X, Y).
void DrawCellLine(ScreenMemory& screen, const World& world, uint16_t address, int x, int y,
                  uint8_t attr);

// The rows Y1..Y2 of one panel over columns X1..X2, in the viewer that
// MemoryViewer chooses: centred on ADDRESS (memory) or on queue entry ENTRY
// of WARRIOR (processes). With HIGHLIGHT the middle row is drawn in
// HIGHLIGHTATTR and its address goes to HIGHLIGHTED.
void DrawPanel(const World& world, ScreenMemory& screen, uint16_t& highlighted, uint16_t address,
               uint16_t entry, int warrior, int x1, int y1, int x2, int y2, uint8_t attr,
               uint8_t highlightAttr, bool highlight);

// The queue entry DELTA links from ENTRY along WARRIOR's ring, counted on
// ProcessCounts: a move back by the ring's length or more stays put.
uint16_t StepProcess(const World& world, int warrior, uint16_t entry, int delta);

// ENTRY is one of WARRIOR's live processes (looked for over ProcessCounts
// links from Current).
bool InProcessRing(const World& world, int warrior, uint16_t entry);

}  // namespace skarmix
