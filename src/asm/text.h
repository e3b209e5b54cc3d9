// Text tools and number parsers shared by the assembler, the command line
// and the configuration file. Positions are 0-based indexes into the text;
// every reader skips blanks first, clears Token, and leaves Pos on the first
// character it did not take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skarmix {

bool IsBlank(char c);  // space, tab, carriage return
bool IsDigit(char c);
bool IsLetter(char c);
bool IsOperatorChar(char c);  // ()+-*/
bool IsModeChar(char c);      // #<@

void SkipBlanks(std::string_view text, size_t& pos);
void UpperCase(std::string& text);
void CutAt(std::string& text, char ch);
bool IsOpcode(std::string_view word);

void GetIdentifier(std::string_view text, std::string& token, size_t& pos);
void GetNonBlankRun(std::string_view text, std::string& token, size_t& pos);
void GetExprToken(std::string_view text, std::string& token, size_t& pos);
void GetWord(std::string_view text, std::string& token, size_t& pos);
void GetSignedWord(std::string_view text, std::string& token, size_t& pos);
void GetModeChar(std::string_view text, char& mode, size_t& pos);

bool ParseInteger(std::string_view text, int16_t& value, bool allowSign);
bool ParseWord(std::string_view text, uint16_t& value);
bool ParseLongInt(std::string_view text, int32_t& value, bool allowSign);

}  // namespace skarmix
