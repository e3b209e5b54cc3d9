// Small battles for the engine tests: cells written as text, a World with its
// queues allocated, and processes started by hand.
#pragma once

#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/cell.h"
#include "engine/state.h"

namespace skarmix {

// Lets failures print cells as text.
void PrintTo(const CoreCell& cell, std::ostream* out);

namespace test {

// "ADD #4, <-2": an operation name and two operands, each an optional mode
// character (# @ < $) and a signed number, stored as the core holds it.
CoreCell ParseCell(std::string_view text, int coreSize);

class TestWorld {
 public:
  explicit TestWorld(int coreSize = 8000, int maxProc = 8000);

  World& world() { return *world_; }
  CoreCell Cell(std::string_view text) const;
  CoreCell& At(unsigned address) { return world_->arena.Core[address]; }
  // Code cells from address on, wrapping round the core; "" leaves a cell.
  void Load(unsigned address, const std::vector<std::string_view>& code);
  // Warrior w's queue reset to one process at pc, as a run loop starts it.
  void Start(int w, unsigned pc);
  // One step of warrior w, whoever's turn it was.
  bool Step(int w);
  // Program counters of w's processes in the order they will run.
  std::vector<unsigned> TurnOrder(int w) const;
  // Entries of w's free chain from FreeHead up to entry MaxProc, where it
  // always ends. The end mark cannot tell the end: 10000 is also the number
  // of the last entry.
  std::vector<unsigned> FreeChain(int w) const;

 private:
  std::unique_ptr<World> world_;
};

}  // namespace test
}  // namespace skarmix
