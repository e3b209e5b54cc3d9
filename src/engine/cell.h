// One core cell and its encoding.
//
//   operation byte:  7 6 5 4 | 3 2 | 1 0
//                    code    | A   | B     (addressing modes)
//   A-field, B-field: unsigned 16 bits, always in 0..MaxAddress
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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

struct CoreCell {
  uint8_t Op;
  uint16_t A;
  uint16_t B;
  friend constexpr bool operator==(const CoreCell&, const CoreCell&) = default;
};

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
