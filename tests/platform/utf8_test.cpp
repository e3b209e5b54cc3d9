// Columns a terminal gives a text.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace skarmix {
namespace {

TEST(Utf8, DisplayWidthCountsColumnsNotBytes) {
  struct Case {
    std::string text;
    size_t width;
  } cases[] = {
      {"", 0},
      {"Imp", 3},
      {"Caf\xc3\xa9", 4},
      {"e\xcc\x81", 1},                 // e and a combining acute
      {"\xe6\x97\xa5\xe6\x9c\xac", 4},  // two wide CJK characters
      {"\xf0\x9f\x98\x80", 2},          // an emoji
      {"a\tb", 2},                      // a control character takes none
      {"\xe9t\xe9", 3},                 // a byte of no character: one each
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

}  // namespace
}  // namespace skarmix
