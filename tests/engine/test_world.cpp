/*
 * Implements the helpers with which the engine tests set up a battle and look at it. Text becomes
 * cells through ParseCell, and failed comparisons turn cells back into text through PrintTo. A
 * TestWorld owns one World: its constructor prepares the queues and clears the core, Load and
 * Start put code and a process in place, and Step runs the engine once. TurnOrder and FreeChain
 * then follow the queue's links and report a broken chain as a test failure instead of looping
 * forever.
 */
#include "test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/queue.h"
#include "engine/step.h"

namespace skarmix {

// Fields are printed as stored, so a -2 in a core of 8000 shows as 7998. A code past the end of
// OpNames prints as "op" and its number.
void PrintTo(const CoreCell& cell, std::ostream* out) {
  const unsigned code = OpCode(cell.Op);
  *out << (code < OpNames.size() ? OpNames[code] : "op" + std::to_string(code)) << ' '
       << ModeChars[AMode(cell.Op)] << cell.A << ", " << ModeChars[BMode(cell.Op)] << cell.B;
}

namespace test {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

struct ParsedOperand {
  unsigned mode;
  uint16_t field;
};

ParsedOperand ParseOperand(std::string_view text, int coreSize) {
  text = Trim(text);
  unsigned mode = Direct;
  if (!text.empty()) {
    switch (text.front()) {
      case '#': mode = Immediate; break;
      case '@': mode = Indirect; break;
      case '<': mode = Predecrement; break;
    }
    // A '$' is dropped without changing the mode, as direct is also what an operand without a mode
    // character gets.
    if (mode != Direct || text.front() == '$') text.remove_prefix(1);
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole rest must be one number: an empty operand, a leading '+' or trailing characters all
  // throw.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("bad operand: " + std::string(text));
  }
  value %= coreSize;
  // The remainder keeps the sign of the value: -2 stays -2 and becomes 7998 here, while 8003 has
  // already become 3.
  if (value < 0) value += coreSize;
  return {mode, static_cast<uint16_t>(value)};
}

}  // namespace

CoreCell ParseCell(std::string_view text, int coreSize) {
  text = Trim(text);
  const std::string_view name = text.substr(0, 3);
  unsigned code = 0;
  while (code < OpNames.size() && OpNames[code] != name) ++code;
  const size_t comma = text.find(',');
  if (code == OpNames.size() || comma == std::string_view::npos) {
    throw std::invalid_argument("bad cell: " + std::string(text));
  }
  const ParsedOperand a = ParseOperand(text.substr(3, comma - 3), coreSize);
  const ParsedOperand b = ParseOperand(text.substr(comma + 1), coreSize);
  return {PackOp(code, a.mode, b.mode), a.field, b.field};
}

TestWorld::TestWorld(int coreSize, int maxProc) : world_(std::make_unique<World>()) {
  world_->settings.MaxAddress = static_cast<int16_t>(coreSize - 1);
  world_->settings.MaxProc = static_cast<int16_t>(maxProc);
  // The queues get their full QueueEntries whatever maxProc is, and get them before InitQueues
  // runs.
  for (Warrior& warrior : world_->warriors) warrior.Queue.assign(QueueEntries, {});
  InitQueues(*world_);
  std::fill_n(world_->arena.Core.begin(), coreSize, EmptyCell);
}

CoreCell TestWorld::Cell(std::string_view text) const {
  return ParseCell(text, world_->settings.CoreSize());
}

void TestWorld::Load(unsigned address, const std::vector<std::string_view>& code) {
  const unsigned coreSize = static_cast<unsigned>(world_->settings.CoreSize());
  for (std::string_view text : code) {
    // Wraps each address by itself: two cells loaded at 7999 go to 7999 and 0.
    if (!text.empty()) At(address % coreSize) = Cell(text);
    ++address;
  }
}

void TestWorld::Start(int w, unsigned pc) {
  ResetQueue(*world_, w);
  Warrior& warrior = world_->warriors[w];
  warrior.Queue[warrior.Current].Address = static_cast<uint16_t>(pc);
  // A lone process is its own predecessor in the ring.
  world_->battle.Previous[w] = warrior.Current;
}

bool TestWorld::Step(int w) {
  world_->battle.ActiveWarrior = static_cast<uint8_t>(w);
  NoHooks hooks;
  return ExecuteStep(*world_, hooks);
}

std::vector<unsigned> TestWorld::TurnOrder(int w) const {
  const Warrior& warrior = world_->warriors[w];
  std::vector<unsigned> order;
  unsigned entry = warrior.Current;
  do {
    order.push_back(warrior.Queue[entry].Address);
    entry = warrior.Queue[entry].Next;
    // Tested after the entry is added, so a full ring of MaxProc entries passes and only a longer
    // walk fails.
    if (order.size() > static_cast<size_t>(world_->settings.MaxProc)) {
      ADD_FAILURE() << "the ring of warrior " << w << " does not close";
      break;
    }
  } while (entry != warrior.Current);
  return order;
}

std::vector<unsigned> TestWorld::FreeChain(int w) const {
  const Warrior& warrior = world_->warriors[w];
  const unsigned last = static_cast<unsigned>(world_->settings.MaxProc);
  std::vector<unsigned> chain = {warrior.FreeHead};
  while (chain.back() != last) {
    // Entries 0 to last - 1 are only last in number, so a longer chain that has not met last
    // repeats an entry or has left the range.
    if (chain.size() > last) {
      ADD_FAILURE() << "the free chain of warrior " << w << " does not end at MaxProc";
      break;
    }
    chain.push_back(warrior.Queue[chain.back()].Next);
  }
  return chain;
}

}  // namespace test
}  // namespace skarmix
