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
// operation's write, the instruction. Hooks watch; they do not write the core,
// except ExecuteStep's AfterInstruction, after which the step reads no cell
// (the full-debugging loop opens the debugger there, which may enter an
// instruction).
//
// ExecuteStep keeps the World current throughout, so its hooks may read the
// warrior records and battle state; at AfterInstruction they stand as just
// before the end of the step, with the executing warrior still active.
// RunBatch holds them in registers until the batch ends: its hooks may rely
// only on the core and their arguments.
//
// Both run the same handlers, one for each of the 256 operation bytes, made
// from one template (Execute) with the code and both addressing modes fixed,
// so that a step decodes nothing but the byte it dispatches on. Cells are
// read and written whole, as one word. ExecuteStep calls the handler of its
// byte through a table; RunBatch chains them by tail calls, see "The batch
// loop" below.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/cell.h"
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

// What a step reads but never changes during a battle. Addresses are
// reckoned in full words: the core is indexed by them, and a narrower type
// would cost a widening at each use.
//
// Sums are folded back into the core by a subtraction and a correction. A
// fold by one load from a table of the core size takes fewer instructions, and
// ran the imp pair faster, but lost on the round robin's warriors, whose
// scans and bombs spread over the core: the table crowds the core out of the
// first-level cache (skarmix-hill over warriors/hill/, one job, against
// engine_bench StepsPerSecond/*).
struct Machine {
  static Machine Of(World& world) {
    return {world.arena.Core.data(), static_cast<size_t>(world.settings.CoreSize()),
            static_cast<unsigned>(world.settings.MaxProc)};
  }
  CellWord Load(size_t address) const { return LoadCellWord(core[address]); }
  // x mod coreSize, for x below 2 coreSize. Read as signed, the difference
  // is negative exactly when x is below coreSize, and the subtraction's own
  // sign flag chooses: one instruction fewer than a compare.
  size_t Fold(size_t x) const {
    const size_t less = x - coreSize;
    return static_cast<ptrdiff_t>(less) < 0 ? x : less;
  }
  size_t Sum(size_t p, size_t f) const { return Fold(p + f); }
  size_t Difference(size_t x, size_t y) const { return Fold(x + coreSize - y); }
  size_t Decrement(size_t v) const { return Fold(v + coreSize - 1); }
  size_t Advance(size_t pc) const { return pc + 1 == coreSize ? 0 : pc + 1; }

  CoreCell* core;
  size_t coreSize;
  unsigned maxProc;
};

// What an instruction does to its process besides setting its counter.
enum class Fate : uint8_t { Continue, Dies, Splits };

struct Outcome {
  size_t pc;  // where the process goes on
  Fate fate = Fate::Continue;
  size_t spawn = 0;  // where a new process starts, for Splits
};

// Cells are written whole: a narrow write followed by a whole read of the
// same cell, or the reverse, would stall on store forwarding (engine_bench's
// StepsPerSecond pairs measure it).
template <class Hooks>
[[gnu::always_inline]] inline void WriteWord(const Machine& m, Hooks& hooks, unsigned w, size_t pc,
                                             size_t address, WriteMark mark, CellWord word) {
  hooks.BeforeCoreWrite(static_cast<int>(w), static_cast<uint16_t>(pc),
                        static_cast<uint16_t>(address));
  StoreCellWord(m.core[address], word);
  hooks.AfterCoreWrite(static_cast<int>(w), static_cast<uint16_t>(address), mark);
}

// The address an operand names; a predecrement writes its pointer cell on
// the way. An immediate operand's address is given by the caller: the A-field
// itself for the A operand, the executing instruction for the B operand.
template <unsigned Mode, class Hooks>
[[gnu::always_inline]] inline size_t OperandAddress(const Machine& m, Hooks& hooks, unsigned w,
                                                    size_t pc, size_t field,
                                                    size_t immediateAddress) {
  if constexpr (Mode == Immediate) return immediateAddress;
  const size_t pointer = m.Sum(pc, field);
  if constexpr (Mode == Direct) return pointer;
  const CellWord cell = m.Load(pointer);
  if constexpr (Mode == Indirect) return m.Sum(pointer, WordB(cell));
  const size_t decremented = m.Decrement(WordB(cell));
  WriteWord(m, hooks, w, pc, pointer, WriteMark::Modify, WithWordB(cell, decremented));
  return m.Sum(pointer, decremented);
}

// The handler of operation byte Op: instruction ir at pc, executed by
// warrior w.
template <uint8_t Op, class Hooks>
[[gnu::always_inline]] inline Outcome Execute(const Machine& m, Hooks& hooks, unsigned w, size_t pc,
                                              CellWord ir) {
  constexpr unsigned code = OpCode(Op);
  constexpr unsigned aMode = AMode(Op);
  constexpr unsigned bMode = BMode(Op);
  constexpr bool aImmediate = aMode == Immediate;

  // The A cell is copied before the B operand, whose predecrement may write
  // it. A direct A-field of 0 names the instruction, which is at hand; the
  // field is tested in place, one instruction where its value takes two.
  constexpr bool usesACell =
      !aImmediate && (code == MOV || code == ADD || code == SUB || code == CMP || code == SLT);
  size_t aAddress = pc;
  CellWord ac = ir;
  if (aMode != Direct || !usesACell || (ir & WordAMask) != 0) {
    aAddress = OperandAddress<aMode>(m, hooks, w, pc, WordA(ir), WordA(ir));
    if constexpr (usesACell) ac = m.Load(aAddress);
  }
  const size_t bAddress = OperandAddress<bMode>(m, hooks, w, pc, WordB(ir), pc);
  // An immediate B operand's cell is IR as fetched. The A operand's
  // predecrement may have changed the B-field of that cell in the core since,
  // but every write to it replaces the B-field, so IR serves as its base too.
  CellWord bc = ir;
  if constexpr (bMode != Immediate) bc = m.Load(bAddress);
  const size_t following = m.Advance(pc);

  const auto write = [&](WriteMark mark, CellWord word) {
    WriteWord(m, hooks, w, pc, bAddress, mark, word);
  };
  const auto jumpIf = [&](bool taken) { return Outcome{taken ? aAddress : following}; };
  const auto skipIf = [&](bool taken) { return Outcome{taken ? m.Advance(following) : following}; };
  // ADD and SUB: the B-field, or both fields when the A operand is a cell.
  const auto arithmetic = [&](auto fold) {
    if constexpr (aImmediate) {
      write(WriteMark::BModify, WithWordB(bc, fold(WordB(bc), WordA(ir))));
    } else {
      const CellWord sum = WithWordA(bc, fold(WordA(bc), WordA(ac)));
      write(WriteMark::BModify, WithWordB(sum, fold(WordB(bc), WordB(ac))));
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
    case ADD: return arithmetic([&](size_t x, size_t y) { return m.Sum(x, y); });
    case SUB: return arithmetic([&](size_t x, size_t y) { return m.Difference(x, y); });
    case CMP: return skipIf(aImmediate ? WordA(ir) == WordB(bc) : ((ac ^ bc) & CellWordBits) == 0);
    case SLT: return skipIf((aImmediate ? WordA(ir) : WordB(ac)) < WordB(bc));
    case JMP: return {aAddress};
    case JMN: return jumpIf(WordB(bc) != 0);
    case JMZ: return jumpIf(WordB(bc) == 0);
    case DJN: {
      const size_t count = m.Decrement(WordB(bc));
      write(WriteMark::BModify, WithWordB(bc, count));
      return jumpIf(count != 0);
    }
    case SPL: return {following, Fate::Splits, aAddress};
    default: return {following};  // codes that are no operation
  }
}

// ExecuteStep's handlers, one call each through a table.
template <uint8_t Op, class Hooks>
Outcome Instruction(const Machine& m, Hooks& hooks, unsigned w, unsigned pc, CellWord ir) {
  return Execute<Op>(m, hooks, w, pc, ir);
}

template <class Hooks, size_t... Ops>
constexpr auto MakeInstructions(std::index_sequence<Ops...>) {
  return std::array{&Instruction<static_cast<uint8_t>(Ops), Hooks>...};
}

template <class Hooks>
inline constexpr auto Instructions = MakeInstructions<Hooks>(std::make_index_sequence<256>{});

// The operation's change to the ring: a dying process leaves it for the
// front of the free chain, unless it is the last; a split puts a new entry
// right behind the splitting one while the free chain can spare one.
// Returns the entry that will stand before nxt, the process after current.
template <class Index>
inline unsigned Relink(QueueEntry* queue, unsigned current, unsigned nxt, unsigned previous,
                       Index& freeHead, unsigned maxProc, Outcome r) {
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

// The batch loop
// ==============
// RunBatch runs steps as chains of handlers that call one another; this is
// what a chain keeps, and what each part of it may rely on.
//
// The turn word. Each warrior's next turn travels in a handler argument of
// its own (Turn), so that a turn of one warrior never moves the other's:
//   - a warrior of one process: the bare counter, 0..MaxAddress;
//   - a ring of more: the counter in the low 16 bits and, in the high 16, the
//     Next of the entry whose turn it is. No turn of the other warrior changes
//     that Next, and the ring's walk then waits for one load a turn, not also
//     for a field just stored (engine_bench StepsPerSecond/
//     SplitterVersusSplitter).
// The stale entry. While a warrior has one process, its entry's Address is
// not written turn by turn: the counter lives in the turn word alone, and
// the entry is brought up to date when the ring changes (a split) or the
// batch ends (RingCursor::Store).
// The handler sets. Each warrior has two sets of 256 handlers: one for a
// lone process (Alone: never looks at the ring, treats the turn word as a
// bare counter) and one for a ring (reads Next from the turn word). The set
// in ChainState::handlers[w] must always match RingCursor::Alone() of w, or
// a turn word is read in the wrong form: only a split can end being alone
// and only a death can start it, so those two are where the set is swapped.
// Debug builds check it at every handler's entry.
// The chain. A handler runs its warrior's turn and ends by calling the other
// warrior's handler, as its last act, with the same arguments. Compiled as
// a jump (a tail call; musttail where the compiler offers it), a step costs
// one indirect jump and the chain needs no stack (engine_bench
// StepsPerSecond/*). A compiler that makes real
// calls (GCC at -O0) is bounded by ChainSteps frames.
// What stays in memory. The ring state (RingCursor), the handler sets and
// the hooks sit in ChainState, which the chain reaches through its first
// argument; the core, the instruction about to run, both turn words and the
// steps left are arguments, so in registers. The World is brought up to date
// only when a batch ends: RunBatch's hooks may rely on the core and their
// arguments alone.

// A warrior's next turn, as above.
using Turn = size_t;

constexpr size_t TurnPc(Turn turn) {
  return turn & 0xffff;
}
constexpr size_t TurnNext(Turn turn) {
  return turn >> 16;
}

// A warrior's place in its ring and its free chain during a batch, one per
// warrior so that turns alternate without swapping anything. The counter of
// the process whose turn it is travels apart, in the turn word.
class RingCursor {
 public:
  RingCursor(World& world, unsigned w)
      : current_(world.warriors[w].Current),
        queue_(world.warriors[w].Queue.data()),
        previous_(world.battle.Previous[w]),
        freeHead_(world.warriors[w].FreeHead) {}

  void Store(World& world, unsigned w, Turn turn) const {
    queue_[current_].Address = static_cast<uint16_t>(TurnPc(turn));
    world.warriors[w].Current = static_cast<uint16_t>(current_);
    world.warriors[w].FreeHead = static_cast<uint16_t>(freeHead_);
    world.battle.Previous[w] = static_cast<uint16_t>(previous_);
  }

  Turn FirstTurn() const { return TurnOf(current_); }
  bool Alone() const { return previous_ == current_; }

  // Ends the turn of the current process, as r says, in a ring of more than
  // one process (whose Next is nxt) or by a change of the ring; returns the
  // turn that comes next. StaysRing: the ring is known to keep more than one
  // process, which spares the test.
  template <bool StaysRing>
  [[gnu::always_inline]] Turn PassInRing(Outcome r, size_t nxt, unsigned maxProc) {
    queue_[current_].Address = static_cast<uint16_t>(r.pc);
    previous_ =
        Relink(queue_, current_, static_cast<unsigned>(nxt), previous_, freeHead_, maxProc, r);
    current_ = static_cast<unsigned>(nxt);
    return StaysRing ? RingTurnOf(nxt) : TurnOf(nxt);
  }
  unsigned Current() const { return current_; }

 private:
  Turn TurnOf(size_t entry) const { return Alone() ? queue_[entry].Address : RingTurnOf(entry); }
  // The entry is read whole, as one load.
  Turn RingTurnOf(size_t entry) const {
    uint32_t word;
    std::memcpy(&word, &queue_[entry], sizeof word);
    return word;
  }

  // Current and Previous apart: side by side, GCC would store them as one
  // vector, which takes twice the instructions (the ring JMP handler went
  // from 27 to 22; engine_bench StepsPerSecond/SplitterVersusSplitter).
  unsigned current_;
  QueueEntry* queue_;
  unsigned previous_;
  unsigned freeHead_;
};

template <class Hooks>
struct ChainState;

template <class Hooks>
using ChainHandler = void (*)(ChainState<Hooks>& chain, CoreCell* core, CellWord ir, Turn turn0,
                              Turn turn1, unsigned left);

// A chain stops after this many steps and returns, so that a compiler which
// makes real calls needs only this many frames. Each stop costs a
// mispredicted branch and a call, so a batch of the default Response (800)
// runs as one chain (engine_bench StepsPerSecond/ImpVersusImp: 4.93x -> 5.12x
// the plain switch when it went from 256 to 1024).
inline constexpr unsigned ChainSteps = 1024;

// The core size built into a family of handlers; 0: read at run time.
// Nearly every battle runs on the default core, and with its size fixed a
// fold compares with a constant and the handler keeps one register more,
// which spares the ring handlers a save and restore (skarmix-hill over
// warriors/hill/ under callgrind: the ring MOV 0,1 went from 33
// instructions to 30, all the rounds 5.5% fewer).
// Only the bare step, which the console loop and the round robin run, has
// that family: the hooked loops are not where the time goes.
inline constexpr unsigned BuiltInCoreSize = 8000;

template <unsigned W, bool Alone, unsigned Size, class Hooks>
const ChainHandler<Hooks>* HandlersOf();

// The set of handlers for warrior W's queue as it stands.
template <unsigned W, unsigned Size, class Hooks>
const ChainHandler<Hooks>* HandlersFor(const RingCursor& ring) {
  return ring.Alone() ? HandlersOf<W, true, Size, Hooks>() : HandlersOf<W, false, Size, Hooks>();
}

template <unsigned W, class Hooks>
const ChainHandler<Hooks>* HandlersFor(const RingCursor& ring, size_t coreSize) {
  if constexpr (std::is_same_v<Hooks, NoHooks>) {
    if (coreSize == BuiltInCoreSize) return HandlersFor<W, BuiltInCoreSize, Hooks>(ring);
  }
  return HandlersFor<W, 0, Hooks>(ring);
}

// What the handlers of a chain share in memory.
template <class Hooks>
struct ChainState {
  ChainState(World& world, Hooks& hooks)
      : machine(Machine::Of(world)),
        hooks(hooks),
        rings{RingCursor(world, 0), RingCursor(world, 1)},
        handlers{HandlersFor<0, Hooks>(rings[0], machine.coreSize),
                 HandlersFor<1, Hooks>(rings[1], machine.coreSize)},
        turns{rings[0].FirstTurn(), rings[1].FirstTurn()},
        active(world.battle.ActiveWarrior) {}

  void Store(World& world) const {
    for (unsigned w = 0; w < 2; ++w) rings[w].Store(world, w, turns[w]);
    world.battle.ActiveWarrior = static_cast<uint8_t>(active);
  }

  Machine machine;
  Hooks& hooks;
  std::array<RingCursor, 2> rings;
  std::array<const ChainHandler<Hooks>*, 2> handlers;
  // Between chains: the turn words and whose turn it is.
  std::array<Turn, 2> turns;
  unsigned active;
  unsigned left = 0;  // of the last chain, when it stopped
  bool lastDied = false;
};

// The tail call that ends a handler: guaranteed where the compiler offers it
// (clang; GCC from 15), left to the optimiser elsewhere (GCC 12 makes it a
// jump at -O1 and above).
#if defined(__clang__) && __has_cpp_attribute(clang::musttail)
#define SKARMIX_TAIL_CALL [[clang::musttail]]
#elif defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 15
#define SKARMIX_TAIL_CALL __attribute__((musttail))
#else
#define SKARMIX_TAIL_CALL
#endif

// Warrior W's turn at instruction ir, then the turn of the other, while
// left allows. turn0 and turn1 are the warriors' next turns. Alone says that
// W has one process, whose entry in the ring may be stale; Size is the
// core size built in, or 0.
template <uint8_t Op, unsigned W, bool Alone, unsigned Size, class Hooks>
void Handle(ChainState<Hooks>& chain, CoreCell* core, CellWord ir, Turn turn0, Turn turn1,
            unsigned left) {
  assert((chain.rings[W].Alone() == Alone &&
          chain.handlers[W] == HandlersOf<W, Alone, Size, Hooks>() && ir >> 48 == 0));
  const Machine m{core, Size != 0 ? Size : chain.machine.coreSize, chain.machine.maxProc};
  const Turn turn = W == 0 ? turn0 : turn1;
  const size_t pc = Alone ? turn : TurnPc(turn);
  const Turn waitingTurn = W == 0 ? turn1 : turn0;
  // Bound once: read through chain after each hooked write, the hooks
  // would be fetched again, as the write might have changed chain.
  Hooks& hooks = chain.hooks;
  const Outcome r = Execute<Op>(m, hooks, W, pc, ir);
  hooks.AfterInstruction(static_cast<int>(W), static_cast<uint16_t>(pc), r.fate == Fate::Dies);
  const bool lastDied = Alone && r.fate == Fate::Dies;
  Turn next = r.pc;
  if (!lastDied && (!Alone || r.fate != Fate::Continue)) {
    RingCursor& ring = chain.rings[W];
    constexpr bool staysRing = !Alone && OpCode(Op) != DAT;
    next =
        ring.template PassInRing<staysRing>(r, Alone ? ring.Current() : TurnNext(turn), m.maxProc);
    // Only a split can end being alone, only a death can start it.
    if (r.fate == (Alone ? Fate::Splits : Fate::Dies)) {
      chain.handlers[W] = HandlersFor<W, Size, Hooks>(ring);
    }
  }
  if (--left == 0 || lastDied) [[unlikely]] {
    chain.turns[W] = next;
    chain.turns[1 - W] = waitingTurn;
    chain.active = 1 - W;
    chain.left = left;
    chain.lastDied = lastDied;
    return;
  }
  const CellWord waitingIr = m.Load(TurnPc(waitingTurn));
  SKARMIX_TAIL_CALL return chain.handlers[1 - W][WordOp(waitingIr)](
      chain, core, waitingIr, W == 0 ? next : turn0, W == 0 ? turn1 : next, left);
}

#undef SKARMIX_TAIL_CALL

template <unsigned W, bool Alone, unsigned Size, class Hooks, size_t... Ops>
constexpr std::array<ChainHandler<Hooks>, 256> MakeHandlers(std::index_sequence<Ops...>) {
  return {&Handle<static_cast<uint8_t>(Ops), W, Alone, Size, Hooks>...};
}

template <unsigned W, bool Alone, unsigned Size, class Hooks>
const ChainHandler<Hooks>* HandlersOf() {
  static constexpr std::array<ChainHandler<Hooks>, 256> handlers =
      MakeHandlers<W, Alone, Size, Hooks>(std::make_index_sequence<256>{});
  return handlers.data();
}

// Runs a chain of at most `steps` steps from the warrior whose turn it is.
template <class Hooks>
void RunChain(ChainState<Hooks>& chain, unsigned steps) {
  const unsigned w = chain.active;
  const CellWord ir = chain.machine.Load(TurnPc(chain.turns[w]));
  chain.handlers[w][WordOp(ir)](chain, chain.machine.core, ir, chain.turns[0], chain.turns[1],
                                steps);
}

}  // namespace step_detail

// One step of battle.ActiveWarrior. True when that warrior has just lost its
// last process, which ends the round. The caller counts the step budget.
template <class Hooks>
bool ExecuteStep(World& world, Hooks& hooks) {
  using namespace step_detail;
  const Machine m = Machine::Of(world);
  const unsigned w = world.battle.ActiveWarrior;
  Warrior& warrior = world.warriors[w];
  QueueEntry* const queue = warrior.Queue.data();
  uint16_t& previous = world.battle.Previous[w];
  const unsigned current = warrior.Current;
  const unsigned nxt = queue[current].Next;
  const unsigned pc = queue[current].Address;
  // The counter moves on before the instruction runs, as the hooks see it.
  queue[current].Address = static_cast<uint16_t>(m.Advance(pc));
  const CellWord ir = m.Load(pc);
  const Outcome r = Instructions<Hooks>[WordOp(ir)](m, hooks, w, pc, ir);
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
  ChainState<Hooks> chain(world, hooks);
  unsigned left = world.battle.BatchLeft;
  while (left > 0 && !chain.lastDied) {
    const unsigned steps = std::min(left, ChainSteps);
    RunChain(chain, steps);
    left -= steps - chain.left;
  }
  chain.Store(world);
  world.battle.BatchLeft = static_cast<uint16_t>(left);
  return chain.lastDied;
}

// Made once: the handlers take long to compile, and the console loop, the
// tests and the benchmarks all use these. Each warrior's two handler sets
// are made in a file of their own (step_handlers_0.cpp, step_handlers_1.cpp)
// so that the three compile in parallel.
extern template bool ExecuteStep<NoHooks>(World&, NoHooks&);
extern template bool RunBatch<NoHooks>(World&, NoHooks&);
namespace step_detail {
extern template const ChainHandler<NoHooks>* HandlersOf<0, true, 0, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<0, false, 0, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<1, true, 0, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<1, false, 0, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<0, true, BuiltInCoreSize, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<0, false, BuiltInCoreSize, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<1, true, BuiltInCoreSize, NoHooks>();
extern template const ChainHandler<NoHooks>* HandlersOf<1, false, BuiltInCoreSize, NoHooks>();
}  // namespace step_detail
}  // namespace skarmix
