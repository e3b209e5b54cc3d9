/*
 * Reads a typed instruction left to right, an opcode and then one or two operands, and packs it
 * into a core cell. Each operand gets its mode checked and its number normalised to the core size
 * before the rules that tie opcodes to modes are applied. The cell is written only after the last
 * check, and a refusal puts its reason in the caller's text.
 */
#include <string>

#include "asm/expression.h"
#include "asm/text.h"
#include "interact/evaluator.h"

namespace skarmix {

namespace {

// Stands for "no mode character typed"; it is not in ModeChars.
constexpr char NoMode = '\0';

// One operand as typed: its mode character and its number.
struct Operand {
  char mode = NoMode;
  int16_t value = 0;
};

bool Refuse(std::string& text, std::string message) {
  text = std::move(message);
  return false;
}

bool IsMode(char ch) {
  return ch != NoMode && ModeChars.find(ch) != std::string_view::npos;
}

// CH must have passed IsMode, since a failed search would be cast to a meaningless code.
unsigned ModeCode(char ch) {
  return static_cast<unsigned>(ModeChars.find(ch));
}

}  // namespace

bool EnterInstruction(std::string& text, CoreCell& cell, const Settings& settings) {
  std::string token;
  size_t pos = 0;
  auto next = [&] { GetSignedWord(text, token, pos); };
  next();
  UpperCase(token);
  // The search ends one past SPL when no name matches.
  unsigned code = DAT;
  while (code <= SPL && OpNames[code] != token) ++code;
  if (code > SPL) return Refuse(text, "Unknown command " + token);

  // A number alone is a direct operand; otherwise the token's first
  // character is the mode and the number follows.
  Operand a{' '};
  next();
  if (!ParseInteger(token, a.value, true)) {
    a.mode = token.empty() ? NoMode : token[0];
    next();
    if (!ParseInteger(token, a.value, true)) return Refuse(text, "Invalid value for A-Field");
  }
  if (!IsMode(a.mode)) return Refuse(text, "Unknown addressing mode in A-Field");
  NormaliseAddress(a.value, settings.CoreSize());

  Operand b{' '};
  next();
  if (token == ",") next();
  if (!ParseInteger(token, b.value, true)) {
    b.mode = token.empty() ? NoMode : token[0];
    b.value = 0;
    next();
    if (token.empty()) {
      // One operand only.
      if (code == DAT) {
        // A lone DAT operand belongs in the B-field: "DAT #5" becomes A "#0" and B "#5".
        b = a;
        a = Operand{'#'};
      } else if (code == JMP || code == SPL) {
        // "JMP 3" gets a direct B-field of 0.
        b = Operand{' '};
      } else if (b.mode == NoMode) {
        return Refuse(text, "Unknown addressing mode in B-Field");
      }
    } else if (!ParseInteger(token, b.value, true)) {
      return Refuse(text, "Invalid value for B-Field");
    }
  }
  if (!IsMode(b.mode)) return Refuse(text, "Unknown addressing mode in B-Field");
  NormaliseAddress(b.value, settings.CoreSize());

  auto datMode = [](char mode) { return mode == '<' || mode == '#'; };
  // A bare number has the blank mode, so "DAT 5" is refused here.
  if (code == DAT && !(datMode(a.mode) && datMode(b.mode)))
    return Refuse(text, "Bad addressing mode of DAT");
  if (code >= MOV && code <= SLT && b.mode == '#')
    return Refuse(text, "Can't have immediate addressing mode on B-Field");
  if (code >= JMP && code <= SPL && a.mode == '#')
    return Refuse(text, "Can't have immediate addressing mode on A-Field");
  cell = CoreCell{PackOp(code, ModeCode(a.mode), ModeCode(b.mode)), static_cast<uint16_t>(a.value),
                  static_cast<uint16_t>(b.value)};
  return true;
}

}  // namespace skarmix
