// The step written plainly, the way the rules tell it: one switch on the
// operation, one on each addressing mode, cells read field by field and the
// queue state read and written where it lives in the World. The engine's
// specialised step is checked against it. It shares nothing with the engine
// but the records: it folds with a remainder and decodes the operation byte
// itself, so that a fault in the engine's helpers cannot hide from the
// comparison.
#pragma once

#include <cstdint>

#include "engine/cell.h"
#include "engine/state.h"
#include "engine/step.h"

namespace skarmix::test {

namespace reference_detail {

// Addresses and fields wrap round the core: modulo CoreSize.
inline unsigned Wrap(long value, unsigned coreSize) {
  const long size = coreSize;
  return static_cast<unsigned>((value % size + size) % size);
}

// The operation byte: code in the high four bits, then the A and B modes.
struct Decoded {
  explicit Decoded(uint8_t op) : code(op / 16), aMode(op / 4 % 4), bMode(op % 4) {}
  unsigned code, aMode, bMode;
};

// Everything a core write does besides the write itself.
template <class Hooks, class Change>
void WriteCell(Hooks& hooks, CoreCell* core, unsigned w, unsigned pc, unsigned address, WriteMark mark,
               Change change) {
  hooks.BeforeCoreWrite(static_cast<int>(w), static_cast<uint16_t>(pc),
                        static_cast<uint16_t>(address));
  change(core[address]);
  hooks.AfterCoreWrite(static_cast<int>(w), static_cast<uint16_t>(address), mark);
}

// The address an operand names; a predecrement writes its pointer cell on
// the way. An immediate operand's address is given by the caller: the A-field
// itself for the A operand, the executing instruction for the B operand.
template <class Hooks>
unsigned OperandAddress(CoreCell* core, World& world, Hooks& hooks, unsigned pc, unsigned mode,
                        unsigned field, unsigned immediateAddress) {
  const unsigned coreSize = static_cast<unsigned>(world.settings.CoreSize());
  const unsigned pointer = Wrap(long{pc} + field, coreSize);
  switch (mode) {
    case Immediate: return immediateAddress;
    case Direct: return pointer;
    case Indirect: return Wrap(long{pointer} + core[pointer].B, coreSize);
    default: {
      const auto decremented = static_cast<uint16_t>(Wrap(long{core[pointer].B} - 1, coreSize));
      WriteCell(hooks, core, world.battle.ActiveWarrior, pc, pointer, WriteMark::Modify,
                [decremented](CoreCell& c) { c.B = decremented; });
      return Wrap(long{pointer} + decremented, coreSize);
    }
  }
}

}  // namespace reference_detail

// One step of battle.ActiveWarrior, with ExecuteStep's contract.
template <class Hooks>
bool ReferenceStep(World& world, Hooks& hooks) {
  using Cell = CoreCell;
  Cell* const core = world.arena.Core.data();
  using reference_detail::OperandAddress;
  using reference_detail::Wrap;
  const unsigned coreSize = static_cast<unsigned>(world.settings.CoreSize());
  const unsigned w = world.battle.ActiveWarrior;
  Warrior& warrior = world.warriors[w];
  uint16_t& previous = world.battle.Previous[w];
  QueueEntry* const queue = warrior.Queue.data();
  const unsigned cur = warrior.Current;
  QueueEntry& process = queue[cur];
  const unsigned nxt = process.Next;
  const unsigned pc = process.Address;
  const auto following = static_cast<uint16_t>(Wrap(long{pc} + 1, coreSize));
  process.Address = following;

  const Cell ir = core[pc];
  const reference_detail::Decoded op(ir.Op);
  const bool aImmediate = op.aMode == Immediate;
  const unsigned aAddress = OperandAddress(core, world, hooks, pc, op.aMode, ir.A, ir.A);
  const Cell ac = core[aAddress];
  const unsigned bAddress = OperandAddress(core, world, hooks, pc, op.bMode, ir.B, pc);
  Cell bc = core[bAddress];
  if (op.bMode == Immediate) bc = ir;
  const auto jump = [&] { process.Address = static_cast<uint16_t>(aAddress); };
  const auto skip = [&] {
    process.Address = static_cast<uint16_t>(Wrap(long{following} + 1, coreSize));
  };
  const auto write = [&](WriteMark mark, auto change) {
    reference_detail::WriteCell(hooks, core, w, pc, bAddress, mark, change);
  };
  // ADD and SUB: sign +1 or -1 for the A operand's fields.
  const auto arithmetic = [&](long sign) {
    const auto fold = [&](unsigned x, unsigned y) {
      return static_cast<uint16_t>(Wrap(x + sign * y, coreSize));
    };
    write(WriteMark::BModify, [&](Cell& c) {
      if (aImmediate) {
        c.B = fold(bc.B, ir.A);
      } else {
        c.A = fold(bc.A, ac.A);
        c.B = fold(bc.B, ac.B);
      }
    });
  };

  bool died = false;
  bool lastDied = false;
  switch (op.code) {
    case DAT:
      died = true;
      if (previous == cur) {
        lastDied = true;
      } else {
        queue[previous].Next = static_cast<uint16_t>(nxt);
        process.Next = warrior.FreeHead;
        warrior.FreeHead = static_cast<uint16_t>(cur);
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
    case ADD: arithmetic(1); break;
    case SUB: arithmetic(-1); break;
    case CMP:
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
      const auto count = static_cast<uint16_t>(Wrap(long{bc.B} - 1, coreSize));
      write(WriteMark::BModify, [count](Cell& c) { c.B = count; });
      if (count != 0) jump();
      break;
    }
    case SPL:
      if (warrior.FreeHead < static_cast<unsigned>(world.settings.MaxProc)) {
        const uint16_t fresh = warrior.FreeHead;
        process.Next = fresh;
        warrior.FreeHead = queue[fresh].Next;
        queue[fresh].Address = static_cast<uint16_t>(aAddress);
        queue[fresh].Next = static_cast<uint16_t>(nxt);
        warrior.Current = fresh;
      }
      break;
    default: break;
  }
  hooks.AfterInstruction(static_cast<int>(w), static_cast<uint16_t>(pc), died);

  previous = warrior.Current;
  warrior.Current = static_cast<uint16_t>(nxt);
  world.battle.ActiveWarrior = static_cast<uint8_t>(1 - w);
  return lastDied;
}

}  // namespace skarmix::test
