// Arbitrary bytes as the debugger's entry state, a small core with a process
// ring, and the keys the user types. Any keys must end in a closed debugger
// with the window stack empty: never a crash or a hang.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "interact/debugger.h"
#include "support/screen_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace skarmix;
  if (size < 8) return 0;
  fuzz::ScratchFolder::Enter();
  const int rows = data[0] & 1 ? 50 : 25;
  const int coreSize = 1 + (data[1] << 8 | data[2]) % 10000;
  test::ScreenSession s(rows, coreSize);
  World& world = s.world();
  std::fill_n(world.arena.Core.begin(), coreSize, EmptyCell);
  // A ring of up to 64 processes for warrior 1, one process for warrior 2.
  const int processes = 1 + data[3] % 64;
  std::vector<QueueEntry>& queue = world.warriors[0].Queue;
  for (int i = 0; i < processes; ++i)
    queue[i] = {static_cast<uint16_t>((data[4] * 37 + i) % coreSize),
                static_cast<uint16_t>((i + 1) % processes)};
  world.warriors[1].Queue[0].Address = static_cast<uint16_t>(data[5] % coreSize);
  const uint8_t entry = data[6];
  DebuggerState& d = world.debugger;
  world.battle.ActiveWarrior = entry & 1;
  world.battle.SpeedMode = entry & 2;
  d.WatchHit = entry & 4;
  d.BreakHit = entry & 8;
  d.ZoomEntry = entry & 16;
  d.ThreadTraceMode = entry & 32;
  d.MemoryViewer = entry & 64;
  d.WatchOwner = static_cast<uint8_t>(4 * (1 + data[7] % 3));
  d.WatchAddress = d.WatchPc = d.BreakAddress = static_cast<uint16_t>(data[7] % coreSize);
  d.PickerColumn = static_cast<uint8_t>(1 + data[7] % ScreenColumns);
  d.PickerRow = static_cast<uint8_t>(1 + data[7] % rows);
  d.MarkerSet = {true, true};
  d.MarkerProcess = {static_cast<uint16_t>(data[7] * 40), 0};
  world.battle.RemainingSteps = 100;
  s.terminal.Later();
  fuzz::TypeKeys(s.terminal, std::string_view(reinterpret_cast<const char*>(data + 8), size - 8));
  RunDebugger(s.session());
  if (s.screen().WindowDepth() != 0) abort();
  fuzz::ScratchFolder::Clear();
  return 0;
}
