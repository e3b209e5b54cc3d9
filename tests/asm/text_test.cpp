/*
 * Tests the small text routines one by one: readers that take a token from a position, character
 * classes, trimming and case folding, and number parsing. The readers share one pattern: they skip
 * blanks, replace the token and move the position on, so that a line can be read by calling them
 * in turn on the same position. An empty token tells the caller that nothing fitting was found.
 * The parsers take the whole text or refuse it, and their limits differ from those of the integer
 * types.
 */
#include "asm/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skarmix {
namespace {

using Reader = void (*)(std::string_view, std::string&, size_t&);

// start and end are positions in text before and after the read. end is where the next read would
// begin, and it may lie one past the end of the text.
struct ScanCase {
  const char* name;
  Reader read;
  std::string text;
  size_t start;
  std::string token;
  size_t end;
};

// GetSignedWord keeps a minus only if a digit or letter follows directly, or if the text ends
// there. In "-," and "- 5" the minus is skipped and the next word is returned alone. GetWord takes
// a single character when it meets neither digit nor letter, and at the end it still moves on by
// one, so "ab " read from 2 ends at 4.
TEST(Text, ReadersTakeTheirTokenAndStopOnTheNextCharacter) {
  const ScanCase cases[] = {
      {"identifier from digit", GetIdentifier, "  9lives:MOV", 0, "9lives", 8},
      {"identifier with underscore", GetIdentifier, "a_b1 c", 0, "a_b1", 4},
      {"identifier on punctuation", GetIdentifier, " ,x", 0, "", 1},
      {"identifier at end", GetIdentifier, "ab  ", 2, "", 4},
      {"non-blank run", GetNonBlankRun, "\t#5,x\r1", 0, "#5,x", 5},
      {"non-blank run at end", GetNonBlankRun, "a ", 1, "", 2},
      {"expr digits", GetExprToken, "12+x", 0, "12", 2},
      {"expr operator", GetExprToken, "12+x", 2, "+", 3},
      {"expr stops on letter", GetExprToken, "12+x", 3, "", 3},
      {"expr stops on mode char", GetExprToken, " #5", 0, "", 1},
      {"expr at end", GetExprToken, "5 ", 1, "", 2},
      {"word digits", GetWord, " 123abc", 0, "123", 4},
      {"word letters", GetWord, "abc123", 0, "abc", 3},
      {"word other character", GetWord, "  ,5", 0, ",", 3},
      {"word at end moves past the end", GetWord, "ab ", 2, "", 4},
      {"signed word negative number", GetSignedWord, " -42,", 0, "-42", 4},
      {"signed word plain number", GetSignedWord, "42", 0, "42", 2},
      {"signed word minus letters", GetSignedWord, "-ab", 0, "-ab", 3},
      {"minus then comma gives the comma", GetSignedWord, "-,", 0, ",", 2},
      {"minus then blank then digit", GetSignedWord, "- 5", 0, "5", 3},
      {"lone minus at end", GetSignedWord, " -", 0, "-", 3},
      {"signed word at end", GetSignedWord, "", 0, "", 1},
  };
  for (const ScanCase& c : cases) {
    // The old content shows whether a reader clears the token when it finds nothing.
    std::string token = "stale";
    size_t pos = c.start;
    c.read(c.text, token, pos);
    EXPECT_EQ(token, c.token) << c.name;
    EXPECT_EQ(pos, c.end) << c.name;
  }
}

// GetWord leaves the position one past the end; every reader takes that as
// the end of the text.
TEST(Text, ReadersAcceptAPositionPastTheEnd) {
  // Position 3 is past the end of "ab", so indexing the text without a check would read outside
  // it. The position may move further but not back, hence the comparison with at least 3.
  const Reader readers[] = {GetIdentifier, GetNonBlankRun, GetExprToken, GetWord, GetSignedWord};
  for (Reader read : readers) {
    std::string token = "stale";
    size_t pos = 3;
    read("ab", token, pos);
    EXPECT_EQ(token, "");
    EXPECT_GE(pos, 3u);
  }
  char mode = 'x';
  size_t pos = 3;
  GetModeChar("ab", mode, pos);
  EXPECT_EQ(mode, '$');
  EXPECT_EQ(pos, 3u);
}

TEST(Text, ExprTokensOfASum) {
  std::string text = "12+x";
  std::vector<std::string> tokens;
  size_t pos = 0;
  std::string token;
  // The third read meets the x, returns an empty token and leaves the position at 3, so the caller
  // can still report that character.
  for (int i = 0; i < 3; ++i) {
    GetExprToken(text, token, pos);
    tokens.push_back(token);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"12", "+", ""}));
  EXPECT_EQ(pos, 3u);
}

// Without a mode character the result is '$', the default. A '$' in the text is not consumed: "$3"
// ends at 0, so the character is still there for the next reader. Leading blanks are skipped even
// if nothing follows them.
TEST(Text, ModeCharIsTakenOnlyWhenPresent) {
  struct Case {
    std::string text;
    char mode;
    size_t end;
  } cases[] = {
      {" @5", '@', 2}, {"#0", '#', 1}, {"<x", '<', 1}, {"5", '$', 0},
      {"  ", '$', 2},  {"$3", '$', 0}, {"", '$', 0},
  };
  for (const Case& c : cases) {
    char mode = 'x';
    size_t pos = 0;
    GetModeChar(c.text, mode, pos);
    EXPECT_EQ(mode, c.mode) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

TEST(Text, CharacterClasses) {
  EXPECT_TRUE(IsBlank(' ') && IsBlank('\t') && IsBlank('\r'));
  EXPECT_FALSE(IsBlank('\n') || IsBlank('\0') || IsBlank('\f'));
  for (char c : std::string("()+-*/")) EXPECT_TRUE(IsOperatorChar(c)) << c;
  for (char c : std::string("#<@")) EXPECT_TRUE(IsModeChar(c)) << c;
  // The length of 5 is given so that the closing '\0' is part of the string and gets tested too.
  for (char c : std::string("$,_.\0", 5)) {
    EXPECT_FALSE(IsOperatorChar(c)) << int(c);
    EXPECT_FALSE(IsModeChar(c)) << int(c);
  }
  EXPECT_TRUE(IsLetter('a') && IsLetter('Z'));
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, and 0xE9 is a negative value where
  // char is signed, so a range check has to cope with both.
  EXPECT_FALSE(IsLetter('_') || IsLetter('@') || IsLetter('[') || IsLetter(char(0xE9)));
  EXPECT_TRUE(IsDigit('0') && IsDigit('9'));
  EXPECT_FALSE(IsDigit('/') || IsDigit(':'));
}

// The cut is made at the first match, so "a;b;c" leaves "a". Trailing blanks go even when the
// character does not occur, while leading blanks stay.
TEST(Text, CutAtRemovesTheRestAndTrailingBlanks) {
  struct Case {
    std::string text;
    char ch;
    std::string result;
  } cases[] = {
      {"MOV 0, 1   ; copy", ';', "MOV 0, 1"},
      {"MOV 0, 1 \t\r", ';', "MOV 0, 1"},
      {";all comment", ';', ""},
      {"   ", ';', ""},
      {"a;b;c", ';', "a"},
      {"C:\\WAR # dirs", '#', "C:\\WAR"},
      {"  lead", ';', "  lead"},
  };
  for (Case c : cases) {
    std::string text = c.text;
    CutAt(text, c.ch);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(Text, UpperCaseFoldsOnlyAsciiLetters) {
  std::string text(100, 'q');
  text[0] = char(0xE9);
  text[1] = '_';
  UpperCase(text);
  ASSERT_EQ(text.size(), 100u);
  EXPECT_EQ(text[0], char(0xE9));
  EXPECT_EQ(text[1], '_');
  EXPECT_EQ(text.substr(2), std::string(98, 'Q'));
  std::string mixed = "mOv zA9";
  UpperCase(mixed);
  EXPECT_EQ(mixed, "MOV ZA9");
}

// The comparison is exact and in upper case, so a caller must fold the word first. EQU and END are
// not operations and need their own check.
TEST(Text, IsOpcodeKnowsTheElevenOperationsOnly) {
  for (const char* op :
       {"DAT", "MOV", "ADD", "SUB", "CMP", "SLT", "JMP", "JMN", "JMZ", "DJN", "SPL"})
    EXPECT_TRUE(IsOpcode(op)) << op;
  for (const char* word : {"EQU", "END", "mov", "MOVE", "MO", "", "XCH"})
    EXPECT_FALSE(IsOpcode(word)) << word;
}

// The largest value is 32759, not the 32767 an int16_t could hold, and the negative limit mirrors
// it. Leading zeros do not count towards the limit, a plus sign is refused, and a minus needs both
// allowSign and a digit after it.
TEST(Text, ParseIntegerLimits) {
  struct Case {
    std::string text;
    bool allowSign;
    bool ok;
    int16_t value;
  } cases[] = {
      {"32759", false, true, 32759}, {"32760", false, false, 0},
      {"99999", false, false, 0},    {"-5", true, true, -5},
      {"-5", false, false, 0},       {"-", true, false, 0},
      {"007", false, true, 7},       {" 5", false, false, 0},
      {"+5", true, false, 0},        {"-32759", true, true, -32759},
      {"-32760", true, false, 0},    {"", true, false, 0},
      {"0", false, true, 0},         {"5x", false, false, 0},
      {"--5", true, false, 0},       {"000032759", false, true, 32759},
  };
  for (const Case& c : cases) {
    int16_t value = 123;
    EXPECT_EQ(ParseInteger(c.text, value, c.allowSign), c.ok) << c.text;
    // After a failure the value is checked only for empty text, which must set it to 0. For other
    // refused texts the tests promise nothing about it.
    if (c.ok || c.text.empty()) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The limit is 65529, so 65530 is refused although a uint16_t could hold it.
TEST(Text, ParseWordLimits) {
  struct Case {
    std::string text;
    bool ok;
    uint16_t value;
  } cases[] = {
      {"65529", true, 65529},    {"65530", false, 0}, {"0", true, 0},
      {"-1", false, 0},          {"", false, 0},      {"12 ", false, 0},
      {"00065529", true, 65529},
  };
  for (const Case& c : cases) {
    uint16_t value = 123;
    EXPECT_EQ(ParseWord(c.text, value), c.ok) << c.text;
    if (c.ok || c.text.empty()) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// Unlike the other two parsers this one does not refuse large numbers but keeps the low 32 bits:
// 4294967297 is 2^32 + 1 and gives 1, and 2147483648 comes out as INT32_MIN. A true result
// therefore does not mean that the value equals the text.
TEST(Text, ParseLongIntWrapsBeyondThirtyTwoBits) {
  struct Case {
    std::string text;
    bool allowSign;
    bool ok;
    int32_t value;
  } cases[] = {
      {"1000000", false, true, 1000000},
      {"2147483647", false, true, 2147483647},
      {"2147483648", false, true, INT32_MIN},
      {"4294967296", false, true, 0},
      {"4294967297", true, true, 1},
      {"-2147483648", true, true, INT32_MIN},
      {"-1", true, true, -1},
      {"-1", false, false, 0},
      {"-", true, false, 0},
      {"99999999999999999999", false, true, 1661992959},
      {"", false, false, 0},
      {"1e3", false, false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 123;
    bool ok = ParseLongInt(c.text, value, c.allowSign);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace skarmix
