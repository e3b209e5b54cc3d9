// The shared records of a battle: settings, core, warriors and battle state.
// One World is one independent simulator; nothing here is global.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cell.h"

namespace skarmix {

// Held forms: Cycles and Rounds as value - 1, MaxCoreSize as MaxAddress,
// Turn as 0/1 with 255 meaning random.
struct Settings {
  int16_t MaxAddress = 7999;
  int16_t MaxProc = 8000;
  uint8_t MaxInstr = 100;
  int32_t Cycles = 80000;
  uint8_t Rounds = 0;
  uint8_t Turn = RandomTurn;
  bool View = true;
  bool ViewExplicit = false;
  bool Debug = true;
  bool DebugOnStart = false;
  bool List = true;
  uint16_t Response = 800;
  uint8_t Display = 0;
  std::string Directory;
  std::string Extension;

  int CoreSize() const { return MaxAddress + 1; }
  // Field values above this are shown as negative numbers.
  int HalfAddress() const { return MaxAddress / 2; }
};

struct DisplayStyle {
  uint8_t ModifyChar;
  uint8_t BModChar;
  uint8_t ActiveChar;
  uint8_t DamageChar;
  uint8_t ModifyColor;
  uint8_t BModColor;
  uint8_t ActiveColor;
  uint8_t DamageColor;
};

// Warrior number n is 1 or 2.
constexpr DisplayStyle DefaultStyle(int n) {
  return DisplayStyle{249,
                      '-',
                      static_cast<uint8_t>('0' + n),
                      static_cast<uint8_t>('0' + n),
                      static_cast<uint8_t>(n),
                      static_cast<uint8_t>(n),
                      static_cast<uint8_t>(n * 16),
                      static_cast<uint8_t>(128 + n * 16 + 15)};
}

// A process queue entry: the ring of live processes and the free chain are
// both threaded through Next.
struct QueueEntry {
  uint16_t Address;
  uint16_t Next;
};

struct Warrior {
  std::string Name;
  std::string Author;
  std::string FileName;
  std::vector<QueueEntry> Queue;  // QueueEntries entries once a battle starts
  uint16_t Current = 0;
  uint16_t FreeHead = 0;
  DisplayStyle Style{};
  uint16_t Length = 0;
  uint16_t CodeStart = 0;
  uint16_t StartOffset = 0;
  uint16_t Location = 0;
  uint16_t RequestedLocation = RandomLocation;
  uint16_t PreviousLocation = 0;
  uint8_t Wins = 0;
  uint8_t Losses = 0;
  uint8_t Ties = 0;
};

// CellFlags bits.
inline constexpr uint8_t BreakFlag = 1;
inline constexpr uint8_t WatchFlag = 2;
inline constexpr uint8_t OwnerMask = 12;
inline constexpr std::array<uint8_t, 2> OwnerMarks = {4, 8};
inline constexpr uint8_t OwnerNobody = 12;

struct Arena {
  std::array<CoreCell, MaxCoreCells> Core{};
  std::array<CoreCell, CodeBufferCells> CodeBuffer{};
  uint16_t CodeCount = 0;
  std::vector<uint8_t> CellFlags;  // MaxCoreCells bytes once a battle starts
};

struct BattleState {
  uint8_t ActiveWarrior = 0;
  uint8_t FirstTurn = 0;
  uint8_t PreviousFirstTurn = 0;
  int32_t RemainingSteps = 0;
  uint16_t BatchLeft = 0;
  bool ViewActive = false;
  bool SpeedMode = false;
  bool RoundTied = false;
  // A warrior has lost its last process, the one not to move next: its
  // entry stays in the ring, but the round is decided. Set by the run loops
  // after the deciding step; going back in the round clears it.
  bool Decided = false;
  int RoundNumber = 0;
  uint8_t WarriorCount = 0;
  // The ring entry before each warrior's Current, kept by the run loop.
  std::array<uint16_t, 2> Previous{};
};

// What the debugger keeps: why it was entered (set by the run loops and the
// hot keys just before the call), the trace the full-debugging loop counts
// down, and the viewer state kept from one opening to the next.
struct DebuggerState {
  bool WatchHit = false;
  bool BreakHit = false;
  bool TraceExpired = false;
  bool ThreadTraceMode = false;
  bool ZoomEntry = false;
  uint16_t BreakAddress = 0;
  uint16_t WatchAddress = 0;
  uint16_t WatchPc = 0;
  CoreCell WatchBefore{};
  uint8_t WatchOwner = 0;

  uint16_t TraceCountdown = 0;
  uint16_t TraceRepeats = 0;

  bool MemoryViewer = true;
  std::array<bool, 2> MarkerSet{};
  std::array<bool, 2> MarkerInMemory{};
  std::array<uint16_t, 2> MarkerAddress{};
  std::array<uint16_t, 2> MarkerProcess{};
  std::array<int, 2> ProcessCounts{};

  // The core dump's file name, kept for the whole run once changed.
  std::string DumpFileName = "CORE.LST";

  // The screen position picker's cursor, kept for the whole run.
  uint8_t PickerColumn = 1;
  uint8_t PickerRow = 1;
};

// For going back in a round (engine/round_history.h): the battle as it
// stood after Step steps, before what the user did then.
struct RoundSnapshot {
  uint32_t Step = 0;
  std::vector<CoreCell> Core;
  std::array<std::vector<QueueEntry>, 2> Queues;
  std::array<uint16_t, 2> Current{}, FreeHead{}, Previous{};
  uint8_t ActiveWarrior = 0;
  std::vector<uint8_t> Owners;  // CellFlags' owner bits, in full debugging
  std::vector<uint8_t> View;
};

// What the user did to the battle after Step steps: typed Cell into the
// core at Address, or cleared the view.
struct RoundEvent {
  uint32_t Step = 0;
  bool ClearsView = false;
  uint16_t Address = 0;
  CoreCell Cell{};
};

struct RoundHistory {
  // Steps run in the round, counted by the run loops; at a watch point the
  // step under way is counted.
  uint32_t Steps = 0;
  // Goings back so far: a run loop holding the outcome of a step compares.
  uint32_t Rewinds = 0;
  int32_t StartBudget = 0;
  std::vector<RoundSnapshot> Snapshots;  // the start first, then by step
  std::vector<RoundEvent> Events;        // by step, in the order they happened
};

struct World {
  Settings settings;
  Arena arena;
  std::array<Warrior, 2> warriors;
  BattleState battle;
  DebuggerState debugger;
  RoundHistory history;
};

}  // namespace skarmix
