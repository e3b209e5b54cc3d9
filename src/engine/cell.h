// One core cell and its encoding.
//
//   operation byte:  7 6 5 4 | 3 2 | 1 0
//                    code    | A   | B     (addressing modes)
//   A-field, B-field: unsigned 16 bits, always in 0..MaxAddress
//
// A cell fills 8 bytes, so the step can read and write it as one word
// (little-endian, byte 1 padding of no meaning):
//   bits 0-7 operation byte | 16-31 A-field | 32-47 B-field | 48-63 zero
// The top is held at zero so that the B-field is the word shifted, without
// a mask; the step's writes keep it so.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace skarmix {

// ORDER OP: the codes index OpNames.
enum Opcode : uint8_t {
  DAT,  // the process dies
  MOV,  // B := A (whole cell, or B-field from an immediate)
  ADD,  // B := B + A
  SUB,  // B := B - A
  CMP,  // skip if equal
  SLT,  // skip if A < B
  JMP,  // jump to A
  JMN,  // jump to A if B-field != 0
  JMZ,  // jump to A if B-field == 0
  DJN,  // decrement B-field, jump to A if it is not 0
  SPL,  // new process at A
  EQU,  // assembler pseudo-instruction, never in a cell
  END,  // assembler pseudo-instruction, never in a cell
};

// ORDER MODE: the codes index ModeChars.
enum AddressMode : uint8_t { Immediate, Direct, Indirect, Predecrement };

inline constexpr std::array<std::string_view, 13> OpNames = {
    "DAT", "MOV", "ADD", "SUB", "CMP", "SLT", "JMP", "JMN", "JMZ", "DJN", "SPL", "EQU", "END"};
inline constexpr std::string_view ModeChars = "# @<";

struct alignas(8) CoreCell {
  uint8_t Op;
  uint16_t A;
  uint16_t B;
  uint16_t Top = 0;
  friend constexpr bool operator==(const CoreCell&, const CoreCell&) = default;
};

static_assert(sizeof(CoreCell) == 8 && offsetof(CoreCell, A) == 2 && offsetof(CoreCell, B) == 4 &&
              std::is_trivially_copyable_v<CoreCell>);
static_assert(std::endian::native == std::endian::little);

// A cell as one word, the form in which the step reads and writes the core.
using CellWord = uint64_t;

// The A-field's bits.
inline constexpr CellWord WordAMask = 0x0000'0000'ffff'0000;
// The bits that CMP compares: the operation byte and both fields.
inline constexpr CellWord CellWordBits = 0x0000'ffff'ffff'00ff;

inline CellWord LoadCellWord(const CoreCell& cell) {
  CellWord word;
  std::memcpy(&word, &cell, sizeof word);
  return word;
}
// CoreCell is trivially copyable; the cast only tells GCC that Top's
// initialiser is no reason to warn.
inline void StoreCellWord(CoreCell& cell, CellWord word) {
  std::memcpy(static_cast<void*>(&cell), &word, sizeof word);
}
constexpr uint8_t WordOp(CellWord word) {
  return static_cast<uint8_t>(word);
}
// The low half shifted: one shift, where a shift of the whole word would
// need a mask besides.
constexpr unsigned WordA(CellWord word) {
  return static_cast<uint32_t>(word) >> 16;
}
constexpr unsigned WordB(CellWord word) {
  return static_cast<unsigned>(word >> 32);
}
constexpr CellWord WithWordA(CellWord word, unsigned a) {
  return (word & ~(CellWord{0xffff} << 16)) | CellWord{a} << 16;
}
// b below 2^16: the top stays zero.
constexpr CellWord WithWordB(CellWord word, unsigned b) {
  return (word & 0xffff'ffff) | CellWord{b} << 32;
}

constexpr uint8_t PackOp(unsigned code, unsigned aMode, unsigned bMode) {
  return static_cast<uint8_t>(code << 4 | aMode << 2 | bMode);
}
constexpr unsigned OpCode(uint8_t op) {
  return op >> 4;
}
constexpr unsigned AMode(uint8_t op) {
  return (op >> 2) & 3;
}
constexpr unsigned BMode(uint8_t op) {
  return op & 3;
}

// DAT with direct modes and zero fields: what fills the core before a round.
inline constexpr CoreCell EmptyCell{PackOp(DAT, Direct, Direct), 0, 0};

inline constexpr int MaxCoreCells = 10000;
inline constexpr int CodeBufferCells = 482;
inline constexpr int QueueEntries = 10001;
inline constexpr uint16_t QueueEndMark = 10000;
inline constexpr uint16_t RandomLocation = 9999;
inline constexpr uint8_t RandomTurn = 255;

}  // namespace skarmix
