// One step of a battle: one instruction of the current process of the
// warrior whose turn it is, and the batch loop that runs steps back to back.
//
// Hooks. The step tells the caller what it does through an object whose
// inline member functions it calls at fixed points (NoHooks shows them):
//   BeforeCoreWrite(warrior, pc, address)  before every cell the step writes:
//       the pointer cell of a predecrement, the B target of MOV, ADD, SUB
//       and DJN. The cell still holds its old contents.
//   AfterCoreWrite(warrior, address, mark) right after that write.
//   AfterCellCopy(warrior, address)        after a MOV copied a whole cell.
//   AfterInstruction(warrior, pc, died)    last, for the executed
//       instruction; died means it was a DAT.
// In one step they come in this order: A predecrement, B predecrement, the
// operation's write, the instruction.
//
// ExecuteStep keeps the World current throughout, so its hooks may read the
// warrior records and battle state; at AfterInstruction they stand as just
// before the end of the step, with the executing warrior still active.
// RunBatch holds them in registers until the batch ends: its hooks may rely
// only on the core and their arguments.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/cell.h"
#include "engine/fold.h"
#include "engine/state.h"

namespace skarmix {

// Which view mark a write earns.
enum class WriteMark : uint8_t {
  Modify,  // MOV and predecrements
  BModify  // ADD, SUB and DJN
};

struct NoHooks {
  void BeforeCoreWrite(int /*warrior*/, uint16_t /*pc*/, uint16_t /*address*/) {}
  void AfterCoreWrite(int /*warrior*/, uint16_t /*address*/, WriteMark /*mark*/) {}
  void AfterCellCopy(int /*warrior*/, uint16_t /*address*/) {}
  void AfterInstruction(int /*warrior*/, uint16_t /*pc*/, bool /*died*/) {}
};

namespace step_detail {

// What a step reads but never changes during a battle.
struct CoreBounds {
  explicit CoreBounds(World& world)
      : core(world.arena.Core.data()),
        coreSize(static_cast<unsigned>(world.settings.CoreSize())),
        maxAddress(static_cast<unsigned>(world.settings.MaxAddress)),
        maxProc(static_cast<unsigned>(world.settings.MaxProc)) {}
  CoreCell* core;
  unsigned coreSize;
  unsigned maxAddress;
  unsigned maxProc;
};

// The queue state of the warrior whose turn it is, read and written where it
// lives in the World.
class InPlace : public CoreBounds {
 public:
  explicit InPlace(World& world) : CoreBounds(world), world_(world) {}
  unsigned Active() const { return world_.battle.ActiveWarrior; }
  uint16_t& Current() { return Mover().Current; }
  uint16_t& FreeHead() { return Mover().FreeHead; }
  uint16_t& Previous() { return world_.battle.Previous[Active()]; }
  QueueEntry* Queue() { return Mover().Queue.data(); }
  void PassTurn() { world_.battle.ActiveWarrior = static_cast<uint8_t>(1 - Active()); }

 private:
  Warrior& Mover() { return world_.warriors[Active()]; }
  World& world_;
};

// The same state copied into locals for a batch: the mover's and the other
// warrior's, swapped at every turn so that neither is indexed by warrior.
// A store into a core field may alias any 16-bit or byte member of the
// World and would force a reload of each after every write; these copies
// live outside it, so the compiler can keep them in registers.
class InRegisters : public CoreBounds {
 public:
  explicit InRegisters(World& world)
      : CoreBounds(world),
        active_(world.battle.ActiveWarrior),
        mover_(Load(world, active_)),
        waiting_(Load(world, 1 - active_)) {}
  void Store(World& world) const {
    world.battle.ActiveWarrior = static_cast<uint8_t>(active_);
    Store(world, active_, mover_);
    Store(world, 1 - active_, waiting_);
  }
  unsigned Active() const { return active_; }
  unsigned& Current() { return mover_.current; }
  unsigned& FreeHead() { return mover_.freeHead; }
  unsigned& Previous() { return mover_.previous; }
  QueueEntry* Queue() { return mover_.queue; }
  void PassTurn() {
    active_ ^= 1;
    std::swap(mover_, waiting_);
  }

 private:
  struct Side {
    QueueEntry* queue;
    unsigned current;
    unsigned freeHead;
    unsigned previous;
  };
  static Side Load(World& world, unsigned w) {
    Warrior& warrior = world.warriors[w];
    return {warrior.Queue.data(), warrior.Current, warrior.FreeHead, world.battle.Previous[w]};
  }
  static void Store(World& world, unsigned w, const Side& side) {
    world.warriors[w].Current = static_cast<uint16_t>(side.current);
    world.warriors[w].FreeHead = static_cast<uint16_t>(side.freeHead);
    world.battle.Previous[w] = static_cast<uint16_t>(side.previous);
  }
  unsigned active_;
  Side mover_;
  Side waiting_;
};

// Everything a core write does besides the write itself.
template <class Hooks, class Change>
inline void WriteCell(Hooks& hooks, CoreCell* core, unsigned w, unsigned pc, unsigned address,
                      WriteMark mark, Change change) {
  hooks.BeforeCoreWrite(static_cast<int>(w), static_cast<uint16_t>(pc),
                        static_cast<uint16_t>(address));
  change(core[address]);
  hooks.AfterCoreWrite(static_cast<int>(w), static_cast<uint16_t>(address), mark);
}

// The address an operand names; a predecrement writes its pointer cell on
// the way. An immediate operand's address is given by the caller: the A-field
// itself for the A operand, the executing instruction for the B operand.
template <class State, class Hooks>
inline unsigned OperandAddress(State& s, Hooks& hooks, unsigned pc, unsigned mode, unsigned field,
                               unsigned immediateAddress) {
  CoreCell* const core = s.core;
  const unsigned pointer = FoldSum(pc, field, s.coreSize);
  switch (mode) {
    case Immediate: return immediateAddress;
    case Direct: return pointer;
    case Indirect: return FoldSum(pointer, core[pointer].B, s.coreSize);
    default: {
      const uint16_t decremented = Decrement(core[pointer].B, s.maxAddress);
      WriteCell(hooks, core, s.Active(), pc, pointer, WriteMark::Modify,
                [decremented](CoreCell& c) { c.B = decremented; });
      return FoldSum(pointer, decremented, s.coreSize);
    }
  }
}

// One step of the warrior whose turn it is; true when it lost its last
// process. Forced inline: only inside the batch loop can the compiler keep
// InRegisters in registers, and some compilers find the step too big.
template <class State, class Hooks>
[[gnu::always_inline]] inline bool Step(State& s, Hooks& hooks) {
  CoreCell* const core = s.core;
  const unsigned w = s.Active();
  QueueEntry* const queue = s.Queue();
  const unsigned cur = s.Current();
  QueueEntry& process = queue[cur];
  // Taken now: a DAT or SPL relinks process.Next before the step ends.
  const unsigned nxt = process.Next;
  const unsigned pc = process.Address;
  const uint16_t following = Advance(pc, s.maxAddress);
  process.Address = following;

  const CoreCell ir = core[pc];
  const bool aImmediate = AMode(ir.Op) == Immediate;
  const unsigned aAddress = OperandAddress(s, hooks, pc, AMode(ir.Op), ir.A, ir.A);
  // Copied before the B operand, whose predecrement may write this cell. An
  // immediate A operand's cell is IR, but the operations then use IR.A alone.
  const CoreCell ac = core[aAddress];
  const unsigned bAddress = OperandAddress(s, hooks, pc, BMode(ir.Op), ir.B, pc);
  CoreCell bc = core[bAddress];
  // An immediate B operand's cell is IR, which the A operand's predecrement
  // may have changed in the core.
  if (BMode(ir.Op) == Immediate) bc = ir;
  const unsigned coreSize = s.coreSize;
  const auto jump = [&] { process.Address = static_cast<uint16_t>(aAddress); };
  const auto skip = [&] { process.Address = Advance(following, s.maxAddress); };
  const auto write = [&](WriteMark mark, auto change) {
    WriteCell(hooks, core, w, pc, bAddress, mark, change);
  };

  // ADD and SUB: the B-field, or both fields when the A operand is a cell.
  const auto arithmetic = [&](auto fold) {
    write(WriteMark::BModify, [&](CoreCell& c) {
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
      if (s.Previous() == cur) {
        // The ring keeps its only entry; the round is over.
        lastDied = true;
      } else {
        queue[s.Previous()].Next = static_cast<uint16_t>(nxt);
        process.Next = static_cast<uint16_t>(s.FreeHead());
        s.FreeHead() = cur;
        s.Current() = s.Previous();
      }
      break;
    case MOV:
      if (aImmediate) {
        write(WriteMark::Modify, [&](CoreCell& c) { c.B = ir.A; });
      } else {
        write(WriteMark::Modify, [&](CoreCell& c) { c = ac; });
        hooks.AfterCellCopy(static_cast<int>(w), static_cast<uint16_t>(bAddress));
      }
      break;
    case ADD: arithmetic(FoldSum); break;
    case SUB: arithmetic(FoldDifference); break;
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
      const uint16_t count = Decrement(bc.B, s.maxAddress);
      write(WriteMark::BModify, [count](CoreCell& c) { c.B = count; });
      if (count != 0) jump();
      break;
    }
    case SPL:
      // The new process goes right behind the splitting one, so both run
      // after every other process of the warrior, the splitter first.
      if (s.FreeHead() < s.maxProc) {
        const unsigned fresh = s.FreeHead();
        process.Next = static_cast<uint16_t>(fresh);
        s.FreeHead() = queue[fresh].Next;
        queue[fresh].Address = static_cast<uint16_t>(aAddress);
        queue[fresh].Next = static_cast<uint16_t>(nxt);
        s.Current() = fresh;
      }
      break;
    default: break;  // codes that are no operation
  }
  hooks.AfterInstruction(static_cast<int>(w), static_cast<uint16_t>(pc), died);

  s.Previous() = s.Current();
  s.Current() = nxt;
  s.PassTurn();
  return lastDied;
}

}  // namespace step_detail

// One step of battle.ActiveWarrior. True when that warrior has just lost its
// last process, which ends the round. The caller counts the step budget.
template <class Hooks>
bool ExecuteStep(World& world, Hooks& hooks) {
  step_detail::InPlace state(world);
  return step_detail::Step(state, hooks);
}

// Steps while battle.BatchLeft > 0, counting each in BatchLeft, and stops
// right after a step that ended a warrior's last process; true if one did.
template <class Hooks>
bool RunBatch(World& world, Hooks& hooks) {
  step_detail::InRegisters state(world);
  unsigned left = world.battle.BatchLeft;
  bool lastDied = false;
  while (left > 0 && !lastDied) {
    lastDied = step_detail::Step(state, hooks);
    --left;
  }
  state.Store(world);
  world.battle.BatchLeft = static_cast<uint16_t>(left);
  return lastDied;
}

}  // namespace skarmix
