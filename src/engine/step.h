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
// operation's write, the instruction. Hooks watch; they do not write the core.
//
// ExecuteStep keeps the World current throughout, so its hooks may read the
// warrior records and battle state; at AfterInstruction they stand as just
// before the end of the step, with the executing warrior still active.
// RunBatch holds them in registers until the batch ends: its hooks may rely
// only on the core and their arguments.
//
// Both run the same handlers, one for each of the 256 operation bytes, made
// from one template with the code and both addressing modes fixed, so that a
// step decodes nothing but the byte it dispatches on.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/cell.h"
#include "engine/fold.h"
#include "engine/state.h"

#if defined(__GNUC__)
#define SKARMIX_UNREACHABLE() __builtin_unreachable()
#else
#define SKARMIX_UNREACHABLE() std::abort()
#endif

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
struct Machine {
  explicit Machine(World& world)
      : core(world.arena.Core.data()),
        coreSize(static_cast<unsigned>(world.settings.CoreSize())),
        maxProc(static_cast<unsigned>(world.settings.MaxProc)) {}
  CellWord Load(unsigned address) const { return LoadCellWord(core[address]); }
  unsigned MaxAddress() const { return coreSize - 1; }

  CoreCell* core;
  unsigned coreSize;
  unsigned maxProc;
};

// What an instruction does to its process besides setting its counter.
enum class Fate : uint8_t { Continue, Dies, Splits };

struct Outcome {
  unsigned pc;  // where the process goes on
  Fate fate = Fate::Continue;
  unsigned spawn = 0;  // where a new process starts, for Splits
};

// Cells are written whole: a narrow write followed by a whole read of the
// same cell, or the reverse, would stall on store forwarding.
template <class Hooks>
[[gnu::always_inline]] inline void WriteWord(const Machine& m, Hooks& hooks, unsigned w,
                                             unsigned pc, unsigned address, WriteMark mark,
                                             CellWord word) {
  hooks.BeforeCoreWrite(static_cast<int>(w), static_cast<uint16_t>(pc),
                        static_cast<uint16_t>(address));
  StoreCellWord(m.core[address], word);
  hooks.AfterCoreWrite(static_cast<int>(w), static_cast<uint16_t>(address), mark);
}

// The address an operand names; a predecrement writes its pointer cell on
// the way. An immediate operand's address is given by the caller: the A-field
// itself for the A operand, the executing instruction for the B operand.
template <unsigned Mode, class Hooks>
[[gnu::always_inline]] inline unsigned OperandAddress(const Machine& m, Hooks& hooks, unsigned w,
                                                      unsigned pc, unsigned field,
                                                      unsigned immediateAddress) {
  if constexpr (Mode == Immediate) return immediateAddress;
  const unsigned pointer = FoldSum(pc, field, m.coreSize);
  if constexpr (Mode == Direct) return pointer;
  const CellWord cell = m.Load(pointer);
  if constexpr (Mode == Indirect) return FoldSum(pointer, WordB(cell), m.coreSize);
  const unsigned decremented = Decrement(WordB(cell), m.MaxAddress());
  WriteWord(m, hooks, w, pc, pointer, WriteMark::Modify, WithWordB(cell, decremented));
  return FoldSum(pointer, decremented, m.coreSize);
}

// The handler of operation byte Op: instruction ir at pc, executed by
// warrior w.
template <uint8_t Op, class Hooks>
[[gnu::always_inline]] inline Outcome Execute(const Machine& m, Hooks& hooks, unsigned w,
                                              unsigned pc, CellWord ir) {
  constexpr unsigned code = OpCode(Op);
  constexpr unsigned aMode = AMode(Op);
  constexpr unsigned bMode = BMode(Op);
  constexpr bool aImmediate = aMode == Immediate;
  const unsigned coreSize = m.coreSize;
  const unsigned following = Advance(pc, m.MaxAddress());

  const unsigned aAddress = OperandAddress<aMode>(m, hooks, w, pc, WordA(ir), WordA(ir));
  // Copied before the B operand, whose predecrement may write this cell. A
  // direct A-field of 0 names the instruction, which is at hand already.
  CellWord ac = 0;
  if constexpr (aMode == Direct) {
    ac = WordA(ir) == 0 ? ir : m.Load(aAddress);
  } else if constexpr (!aImmediate) {
    ac = m.Load(aAddress);
  }
  const unsigned bAddress = OperandAddress<bMode>(m, hooks, w, pc, WordB(ir), pc);
  // An immediate B operand's cell is IR as fetched. The A operand's
  // predecrement may have changed the B-field of that cell in the core since,
  // but every write to it replaces the B-field, so IR serves as its base too.
  CellWord bc = ir;
  if constexpr (bMode != Immediate) bc = m.Load(bAddress);

  const auto write = [&](WriteMark mark, CellWord word) {
    WriteWord(m, hooks, w, pc, bAddress, mark, word);
  };
  const auto jumpIf = [&](bool taken) { return Outcome{taken ? aAddress : following}; };
  const auto skipIf = [&](bool taken) {
    return Outcome{taken ? Advance(following, m.MaxAddress()) : following};
  };
  // ADD and SUB: the B-field, or both fields when the A operand is a cell.
  const auto arithmetic = [&](auto fold) {
    if constexpr (aImmediate) {
      write(WriteMark::BModify, WithWordB(bc, fold(WordB(bc), WordA(ir), coreSize)));
    } else {
      const CellWord sum = WithWordA(bc, fold(WordA(bc), WordA(ac), coreSize));
      write(WriteMark::BModify, WithWordB(sum, fold(WordB(bc), WordB(ac), coreSize)));
    }
    return Outcome{following};
  };

  switch (code) {
    case DAT: return {following, Fate::Dies};
    case MOV:
      if constexpr (aImmediate) {
        write(WriteMark::Modify, WithWordB(bc, WordA(ir)));
      } else {
        write(WriteMark::Modify, ac);
        hooks.AfterCellCopy(static_cast<int>(w), static_cast<uint16_t>(bAddress));
      }
      return {following};
    case ADD: return arithmetic(FoldSum);
    case SUB: return arithmetic(FoldDifference);
    case CMP: return skipIf(aImmediate ? WordA(ir) == WordB(bc) : ((ac ^ bc) & CellWordBits) == 0);
    case SLT: return skipIf((aImmediate ? WordA(ir) : WordB(ac)) < WordB(bc));
    case JMP: return {aAddress};
    case JMN: return jumpIf(WordB(bc) != 0);
    case JMZ: return jumpIf(WordB(bc) == 0);
    case DJN: {
      const unsigned count = Decrement(WordB(bc), m.MaxAddress());
      write(WriteMark::BModify, WithWordB(bc, count));
      return jumpIf(count != 0);
    }
    case SPL: return {following, Fate::Splits, aAddress};
    default: return {following};  // codes that are no operation
  }
}

// One case per operation byte, each running the handler made for it.
#define SKARMIX_HANDLER(op) \
  case op:                  \
    return Execute<op>(m, hooks, w, pc, ir);
#define SKARMIX_HANDLERS_4(op) \
  SKARMIX_HANDLER(op) SKARMIX_HANDLER(op + 1) SKARMIX_HANDLER(op + 2) SKARMIX_HANDLER(op + 3)
#define SKARMIX_HANDLERS_16(op) \
  SKARMIX_HANDLERS_4(op)        \
  SKARMIX_HANDLERS_4(op + 4) SKARMIX_HANDLERS_4(op + 8) SKARMIX_HANDLERS_4(op + 12)
#define SKARMIX_HANDLERS_64(op) \
  SKARMIX_HANDLERS_16(op)       \
  SKARMIX_HANDLERS_16(op + 16) SKARMIX_HANDLERS_16(op + 32) SKARMIX_HANDLERS_16(op + 48)

// Runs the handler of ir's operation byte.
template <class Hooks>
[[gnu::always_inline]] inline Outcome Dispatch(const Machine& m, Hooks& hooks, unsigned w,
                                               unsigned pc, CellWord ir) {
  switch (WordOp(ir)) {
    SKARMIX_HANDLERS_64(0)
    SKARMIX_HANDLERS_64(64)
    SKARMIX_HANDLERS_64(128)
    SKARMIX_HANDLERS_64(192)
  }
  // Every byte has its case: tell the compiler, so that it drops the range
  // check before the jump table.
  SKARMIX_UNREACHABLE();
}

#undef SKARMIX_HANDLERS_64
#undef SKARMIX_HANDLERS_16
#undef SKARMIX_HANDLERS_4
#undef SKARMIX_HANDLER

// The operation's change to the ring: a dying process leaves it for the
// front of the free chain, unless it is the last; a split puts a new entry
// right behind the splitting one while the free chain can spare one.
// Returns the entry that will stand before nxt, the process after current.
template <class Index>
inline unsigned Relink(QueueEntry* queue, unsigned current, unsigned nxt, unsigned previous,
                       Index& freeHead, unsigned maxProc, const Outcome& r) {
  if (r.fate == Fate::Dies && previous != current) {
    queue[previous].Next = static_cast<uint16_t>(nxt);
    queue[current].Next = static_cast<uint16_t>(freeHead);
    freeHead = static_cast<Index>(current);
    return previous;
  }
  if (r.fate == Fate::Splits && freeHead < maxProc) {
    const unsigned fresh = freeHead;
    queue[current].Next = static_cast<uint16_t>(fresh);
    freeHead = queue[fresh].Next;
    queue[fresh] = {static_cast<uint16_t>(r.spawn), static_cast<uint16_t>(nxt)};
    return fresh;
  }
  return current;
}

// A warrior's queue state held in locals for a batch, one per warrior so
// that turns alternate without swapping anything. A store into the core may
// alias any 16-bit member of the World and would force a reload of each
// after every write; locals the compiler can keep in registers.
class Side {
 public:
  Side(World& world, unsigned w)
      : queue_(world.warriors[w].Queue.data()),
        current_(world.warriors[w].Current),
        previous_(world.battle.Previous[w]),
        freeHead_(world.warriors[w].FreeHead),
        pc_(queue_[current_].Address) {}

  void Store(World& world, unsigned w) const {
    queue_[current_].Address = static_cast<uint16_t>(pc_);
    world.warriors[w].Current = static_cast<uint16_t>(current_);
    world.warriors[w].FreeHead = static_cast<uint16_t>(freeHead_);
    world.battle.Previous[w] = static_cast<uint16_t>(previous_);
  }

  // The counter of the process whose turn it is.
  unsigned Pc() const { return pc_; }

  // Ends that process's turn; true when it was the warrior's last and died.
  [[gnu::always_inline]] bool Finish(const Outcome& r, unsigned maxProc) {
    // A lone process keeps its counter here only: its entry's Address is
    // brought up to date when the ring changes or the batch ends.
    if (r.fate == Fate::Continue && previous_ == current_) {
      pc_ = r.pc;
      return false;
    }
    const bool lastDied = r.fate == Fate::Dies && previous_ == current_;
    const unsigned nxt = queue_[current_].Next;
    queue_[current_].Address = static_cast<uint16_t>(r.pc);
    previous_ = Relink(queue_, current_, nxt, previous_, freeHead_, maxProc, r);
    current_ = nxt;
    pc_ = queue_[nxt].Address;
    return lastDied;
  }

 private:
  QueueEntry* queue_;
  unsigned current_;
  unsigned previous_;
  unsigned freeHead_;
  unsigned pc_;
};

// One turn of warrior w, whose state is side.
template <class Hooks>
[[gnu::always_inline]] inline bool Turn(const Machine& m, Side& side, Hooks& hooks, unsigned w) {
  const unsigned pc = side.Pc();
  const Outcome r = Dispatch(m, hooks, w, pc, m.Load(pc));
  hooks.AfterInstruction(static_cast<int>(w), static_cast<uint16_t>(pc), r.fate == Fate::Dies);
  return side.Finish(r, m.maxProc);
}

}  // namespace step_detail

// One step of battle.ActiveWarrior. True when that warrior has just lost its
// last process, which ends the round. The caller counts the step budget.
template <class Hooks>
bool ExecuteStep(World& world, Hooks& hooks) {
  using namespace step_detail;
  const Machine m(world);
  const unsigned w = world.battle.ActiveWarrior;
  Warrior& warrior = world.warriors[w];
  QueueEntry* const queue = warrior.Queue.data();
  uint16_t& previous = world.battle.Previous[w];
  const unsigned current = warrior.Current;
  const unsigned nxt = queue[current].Next;
  const unsigned pc = queue[current].Address;
  // The counter moves on before the instruction runs, as the hooks see it.
  queue[current].Address = Advance(pc, m.MaxAddress());
  const Outcome r = Dispatch(m, hooks, w, pc, m.Load(pc));
  const bool lastDied = r.fate == Fate::Dies && previous == current;
  queue[current].Address = static_cast<uint16_t>(r.pc);
  warrior.Current =
      static_cast<uint16_t>(Relink(queue, current, nxt, previous, warrior.FreeHead, m.maxProc, r));
  hooks.AfterInstruction(static_cast<int>(w), static_cast<uint16_t>(pc), r.fate == Fate::Dies);
  previous = warrior.Current;
  warrior.Current = static_cast<uint16_t>(nxt);
  world.battle.ActiveWarrior = static_cast<uint8_t>(1 - w);
  return lastDied;
}

// Steps while battle.BatchLeft > 0, counting each in BatchLeft, and stops
// right after a step that ended a warrior's last process; true if one did.
template <class Hooks>
bool RunBatch(World& world, Hooks& hooks) {
  using namespace step_detail;
  const Machine m(world);
  Side first(world, 0);
  Side second(world, 1);
  unsigned active = world.battle.ActiveWarrior;
  unsigned left = world.battle.BatchLeft;
  bool lastDied = false;
  // Unrolled by two, so that each warrior's turn has its own dispatch and
  // the test of active is made only on entry.
  for (;;) {
    if (active == 0) {
      if (left == 0) break;
      --left;
      active = 1;
      if ((lastDied = Turn(m, first, hooks, 0))) break;
    }
    if (left == 0) break;
    --left;
    active = 0;
    if ((lastDied = Turn(m, second, hooks, 1))) break;
  }
  first.Store(world, 0);
  second.Store(world, 1);
  world.battle.ActiveWarrior = static_cast<uint8_t>(active);
  world.battle.BatchLeft = static_cast<uint16_t>(left);
  return lastDied;
}

}  // namespace skarmix
