#include "asm/text.h"

#include <array>
#include <string_view>

namespace skarmix {

namespace {

constexpr std::array<std::string_view, 11> OperationNames = {
    "DAT", "MOV", "ADD", "SUB", "CMP", "SLT", "JMP", "JMN", "JMZ", "DJN", "SPL"};

bool IsIdentifierChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}

// Appends to TOKEN the run of characters from POS that satisfy PRED.
template <typename Pred>
void TakeRun(std::string_view text, std::string& token, size_t& pos, Pred pred) {
  size_t start = pos;
  while (pos < text.size() && pred(text[pos])) ++pos;
  // POS may stand past the end, where GetWord leaves it.
  if (pos > start) token.append(text.data() + start, pos - start);
}

// The rest of a GetWord: a digit run, a letter run, or else the one character
// at POS (nothing at the end of the text), with POS moved past it either way.
// The single character replaces TOKEN, so that a sign before it is dropped.
void TakeWordBody(std::string_view text, std::string& token, size_t& pos) {
  if (pos < text.size() && IsDigit(text[pos])) {
    TakeRun(text, token, pos, IsDigit);
  } else if (pos < text.size() && IsLetter(text[pos])) {
    TakeRun(text, token, pos, IsLetter);
  } else {
    SkipBlanks(text, pos);
    if (pos < text.size()) token.assign(1, text[pos]);
    ++pos;
  }
}

// Reads the digits of TEXT from START, refusing to go on once the value has
// passed LIMIT, so that the last digit cannot carry it out of range.
template <typename T>
bool ReadDigits(std::string_view text, size_t start, T& value, T limit) {
  if (start >= text.size()) return false;
  for (size_t i = start; i < text.size(); ++i) {
    if (!IsDigit(text[i]) || value > limit) return false;
    value = static_cast<T>(value * 10 + (text[i] - '0'));
  }
  return true;
}

bool HasSign(std::string_view text, bool allowSign) {
  return allowSign && !text.empty() && text[0] == '-';
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsOperatorChar(char c) {
  return c == '(' || c == ')' || c == '+' || c == '-' || c == '*' || c == '/';
}
bool IsModeChar(char c) {
  return c == '#' || c == '<' || c == '@';
}

void SkipBlanks(std::string_view text, size_t& pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

void UpperCase(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void CutAt(std::string& text, char ch) {
  size_t at = text.find(ch);
  if (at != std::string::npos) text.erase(at);
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
}

bool IsOpcode(std::string_view word) {
  for (std::string_view name : OperationNames)
    if (word == name) return true;
  return false;
}

void GetIdentifier(std::string_view text, std::string& token, size_t& pos) {
  SkipBlanks(text, pos);
  token.clear();
  TakeRun(text, token, pos, IsIdentifierChar);
}

void GetNonBlankRun(std::string_view text, std::string& token, size_t& pos) {
  SkipBlanks(text, pos);
  token.clear();
  TakeRun(text, token, pos, [](char c) { return !IsBlank(c); });
}

void GetExprToken(std::string_view text, std::string& token, size_t& pos) {
  SkipBlanks(text, pos);
  token.clear();
  if (pos >= text.size()) return;
  if (IsDigit(text[pos])) {
    TakeRun(text, token, pos, IsDigit);
  } else if (IsOperatorChar(text[pos])) {
    token.assign(1, text[pos]);
    ++pos;
  }
}

void GetWord(std::string_view text, std::string& token, size_t& pos) {
  SkipBlanks(text, pos);
  token.clear();
  TakeWordBody(text, token, pos);
}

void GetSignedWord(std::string_view text, std::string& token, size_t& pos) {
  SkipBlanks(text, pos);
  token.clear();
  if (pos < text.size() && text[pos] == '-') {
    token.push_back('-');
    ++pos;
  }
  TakeWordBody(text, token, pos);
}

void GetModeChar(std::string_view text, char& mode, size_t& pos) {
  SkipBlanks(text, pos);
  mode = '$';
  if (pos < text.size() && IsModeChar(text[pos])) mode = text[pos++];
}

bool ParseInteger(std::string_view text, int16_t& value, bool allowSign) {
  value = 0;
  bool negative = HasSign(text, allowSign);
  if (!ReadDigits<int16_t>(text, negative ? 1 : 0, value, 3275)) return false;
  if (negative) value = static_cast<int16_t>(-value);
  return true;
}

bool ParseWord(std::string_view text, uint16_t& value) {
  value = 0;
  return ReadDigits<uint16_t>(text, 0, value, 6552);
}

bool ParseLongInt(std::string_view text, int32_t& value, bool allowSign) {
  value = 0;
  bool negative = HasSign(text, allowSign);
  // Unsigned arithmetic, so that digits beyond the 32-bit range wrap
  // instead of overflowing.
  uint32_t magnitude = 0;
  if (!ReadDigits<uint32_t>(text, negative ? 1 : 0, magnitude, UINT32_MAX)) return false;
  if (negative) magnitude = 0u - magnitude;
  value = static_cast<int32_t>(magnitude);
  return true;
}

}  // namespace skarmix
