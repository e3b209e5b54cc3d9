// The benchmark's baseline: a plain switch interpreter, one switch on the
// operation, one on each addressing mode, cells read field by field and the
// queue state read and written where it lives in the World, as conventional
// simulators do. Frozen: the step's speed is stated as a ratio to this code,
// so it must not change, nor lean on helpers that might; it carries its own
// folds and decoding.
#pragma once

#include <cstdint>

#include "engine/cell.h"
#include "engine/state.h"
#include "engine/step.h"

namespace skarmix::bench {

namespace plain_detail {

// Both terms must be below coreSize; the sum is then under twice that, so one subtraction folds
// it: 7999 + 3 in a core of 8000 gives 2.
constexpr unsigned FoldSum(unsigned p, unsigned f, unsigned coreSize) {
  unsigned s = p + f;
  return s >= coreSize ? s - coreSize : s;
}
// Adding coreSize first keeps the unsigned value from going below zero: 2 - 5 in a core of 8000 is
// 7997.
constexpr unsigned FoldDifference(unsigned x, unsigned y, unsigned coreSize) {
  unsigned d = x + coreSize - y;
  return d >= coreSize ? d - coreSize : d;
}
constexpr unsigned Decrement(unsigned v, unsigned maxAddress) {
  return v == 0 ? maxAddress : v - 1;
}
constexpr unsigned Advance(unsigned pc, unsigned maxAddress) {
  return pc == maxAddress ? 0 : pc + 1;
}
// The operation sits in the high four bits, the A mode in the next two, the B mode in the lowest
// two: 0x16 is operation 1, A mode 1, B mode 2.
constexpr unsigned OpCode(uint8_t op) {
  return op >> 4;
}
constexpr unsigned AMode(uint8_t op) {
  return (op >> 2) & 3;
}
constexpr unsigned BMode(uint8_t op) {
  return op & 3;
}

// The first hook runs while the cell still holds its old contents, the second once the change is
// in place.
template <class Hooks, class Cell, class Change>
void WriteCell(Hooks& hooks, Cell* core, unsigned w, unsigned pc, unsigned address, WriteMark mark,
               Change change) {
  hooks.BeforeCoreWrite(static_cast<int>(w), static_cast<uint16_t>(pc),
                        static_cast<uint16_t>(address));
  change(core[address]);
  hooks.AfterCoreWrite(static_cast<int>(w), static_cast<uint16_t>(address), mark);
}

// An immediate operand yields the address the caller passes. The default mode changes the core as
// a side effect, so the order of calls matters.
template <class Hooks, class Cell>
unsigned OperandAddress(Cell* core, World& world, Hooks& hooks, unsigned pc, unsigned mode,
                        unsigned field, unsigned immediateAddress) {
  const unsigned coreSize = static_cast<unsigned>(world.settings.CoreSize());
  const unsigned pointer = FoldSum(pc, field, coreSize);
  switch (mode) {
    case Immediate: return immediateAddress;
    case Direct: return pointer;
    case Indirect: return FoldSum(pointer, core[pointer].B, coreSize);
    default: {
      // The lowered field is stored first and then used as the offset: pointer 13 with B = 0 in a
      // core of 8000 stores 7999 and yields 12.
      const uint16_t decremented = Decrement(core[pointer].B, coreSize - 1);
      WriteCell(hooks, core, world.battle.ActiveWarrior, pc, pointer, WriteMark::Modify,
                [decremented](Cell& c) { c.B = decremented; });
      return FoldSum(pointer, decremented, coreSize);
    }
  }
}

}  // namespace plain_detail

// One step of battle.ActiveWarrior over the given core, with ExecuteStep's
// contract: true when that warrior lost its last process.
template <class Hooks, class Cell>
bool PlainSwitchStep(Cell* core, World& world, Hooks& hooks) {
  using namespace plain_detail;
  const unsigned coreSize = static_cast<unsigned>(world.settings.CoreSize());
  const unsigned maxAddress = coreSize - 1;
  const unsigned w = world.battle.ActiveWarrior;
  Warrior& warrior = world.warriors[w];
  // The queue is a ring of slots linked by Next; this is the slot that links to the current one,
  // needed to unlink it.
  uint16_t& previous = world.battle.Previous[w];
  QueueEntry* const queue = warrior.Queue.data();
  const unsigned cur = warrior.Current;
  QueueEntry& process = queue[cur];
  const unsigned nxt = process.Next;
  const unsigned pc = process.Address;
  const uint16_t following = Advance(pc, maxAddress);
  // Set before the operation runs, so jump and skip need only overwrite it.
  process.Address = following;

  // A copy, so a decrement that hits this very cell can't alter the instruction being executed.
  const Cell ir = core[pc];
  const bool aImmediate = AMode(ir.Op) == Immediate;
  const unsigned aAddress = OperandAddress(core, world, hooks, pc, AMode(ir.Op), ir.A, ir.A);
  // Copied before the B operand is worked out, whose decrement could change this cell; B's own
  // lookup does see A's decrement.
  const Cell ac = core[aAddress];
  const unsigned bAddress = OperandAddress(core, world, hooks, pc, BMode(ir.Op), ir.B, pc);
  Cell bc = core[bAddress];
  // An immediate B reads the instruction as fetched, since A's decrement may have changed the cell
  // at pc.
  if (BMode(ir.Op) == Immediate) bc = ir;
  const auto jump = [&] { process.Address = static_cast<uint16_t>(aAddress); };
  const auto skip = [&] { process.Address = Advance(following, maxAddress); };
  const auto write = [&](WriteMark mark, auto change) {
    WriteCell(hooks, core, w, pc, bAddress, mark, change);
  };
  // An immediate A touches the B field alone; otherwise A and B are folded pairwise and the target
  // keeps its operation and modes.
  const auto arithmetic = [&](auto fold) {
    write(WriteMark::BModify, [&](Cell& c) {
      if (aImmediate) {
        c.B = fold(bc.B, ir.A, coreSize);
      } else {
        c.A = fold(bc.A, ac.A, coreSize);
        c.B = fold(bc.B, ac.B, coreSize);
      }
    });
  };

  bool died = false;
  bool lastDied = false;
  switch (OpCode(ir.Op)) {
    case DAT:
      died = true;
      // A slot that is its own predecessor is the last process, and the ring is left as it is.
      if (previous == cur) {
        lastDied = true;
      } else {
        queue[previous].Next = static_cast<uint16_t>(nxt);
        process.Next = warrior.FreeHead;
        warrior.FreeHead = static_cast<uint16_t>(cur);
        // The freed slot must not become the predecessor when previous is set from Current below.
        warrior.Current = previous;
      }
      break;
    case MOV:
      if (aImmediate) {
        write(WriteMark::Modify, [&](Cell& c) { c.B = ir.A; });
      } else {
        write(WriteMark::Modify, [&](Cell& c) { c = ac; });
        hooks.AfterCellCopy(static_cast<int>(w), static_cast<uint16_t>(bAddress));
      }
      break;
    case ADD: arithmetic(FoldSum); break;
    case SUB: arithmetic(FoldDifference); break;
    case CMP:
      // Without an immediate A the whole cells are compared, operation and modes included.
      if (aImmediate ? ir.A == bc.B : ac == bc) skip();
      break;
    case SLT:
      if ((aImmediate ? ir.A : ac.B) < bc.B) skip();
      break;
    case JMP: jump(); break;
    case JMN:
      if (bc.B != 0) jump();
      break;
    case JMZ:
      if (bc.B == 0) jump();
      break;
    case DJN: {
      // A count of 1 drops to 0 and falls through; a count of 0 wraps to maxAddress and jumps.
      const uint16_t count = Decrement(bc.B, maxAddress);
      write(WriteMark::BModify, [count](Cell& c) { c.B = count; });
      if (count != 0) jump();
      break;
    }
    case SPL:
      // With no slot free under the limit, the process just goes on to the following instruction.
      if (warrior.FreeHead < static_cast<unsigned>(world.settings.MaxProc)) {
        const uint16_t fresh = warrior.FreeHead;
        process.Next = fresh;
        // Read before the slot's Next is overwritten with its place in the ring.
        warrior.FreeHead = queue[fresh].Next;
        queue[fresh].Address = static_cast<uint16_t>(aAddress);
        queue[fresh].Next = static_cast<uint16_t>(nxt);
        // The new slot sits between this one and nxt, so it becomes nxt's predecessor and runs
        // after the other processes have had their turn.
        warrior.Current = fresh;
      }
      break;
    default: break;
  }
  hooks.AfterInstruction(static_cast<int>(w), static_cast<uint16_t>(pc), died);

  // Current is by now the slot before nxt: cur as a rule, the new slot after a split, the old
  // predecessor after a death.
  previous = warrior.Current;
  warrior.Current = static_cast<uint16_t>(nxt);
  world.battle.ActiveWarrior = static_cast<uint8_t>(1 - w);
  return lastDied;
}

}  // namespace skarmix::bench
