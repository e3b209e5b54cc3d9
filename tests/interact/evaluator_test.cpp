#include "interact/evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_session.h"

namespace skarmix {
namespace {

std::string ShownRow(const test::ScreenSession& s, int y, int x1, int x2) {
  std::string text;
  for (int x = x1; x <= x2; ++x) text.push_back(static_cast<char>(s.terminal.shown.At(x, y).Char));
  return text;
}

struct EvaluatorCase {
  const char* name;
  std::initializer_list<int> keys;  // the entry, then the answer to the result
  const char* message;
  uint8_t attr;
  int16_t counter;  // after the answer; it starts at 123
};

TEST(Evaluator, ShowsTheNormalisedValueOrTheErrorAndSetsTheCounterOnC) {
  const EvaluatorCase cases[] = {
      {"value, other key", {'1', '+', '2', '*', '3', 13, 'x'}, " Normalized value: 7", 0x70, 123},
      {"negative, c", {'-', '1', 13, 'c'}, " Normalized value: 7999", 0x70, 7999},
      {"negative, C", {'-', '1', 13, 'C'}, " Normalized value: 7999", 0x70, 7999},
      {"letters are not typed", {'4', 'a', '2', 13, 'c'}, " Normalized value: 42", 0x70, 42},
      {"error, c", {'(', '5', 13, 'c'}, " Error: Opening parantheses '(' without ')'", 0x4E, 123},
      {"extended key", {'9', 13, 0, 'c'}, " Normalized value: 9", 0x70, 123},
  };
  for (const EvaluatorCase& c : cases) {
    test::ScreenSession s;
    s.terminal.Type(c.keys);
    int16_t counter = 123;
    RunEvaluator(s.session(), counter);
    EXPECT_EQ(counter, c.counter) << c.name;
    EXPECT_TRUE(s.terminal.keys.empty()) << c.name;
    // The result box as it stood while the answer was awaited: centred on
    // the middle row of a 25-row screen.
    const std::string message = c.message;
    const int length = static_cast<int>(message.size());
    const int x1 = (80 - length) / 2 - 1;
    EXPECT_EQ(ShownRow(s, 12, x1 + 1, x1 + length), message) << c.name;
    EXPECT_EQ(s.terminal.shown.At(x1 + 1, 12).Attr, c.attr) << c.name;
    const int x2 = (length + 80) / 2 + 1;
    const int title = x1 + 1 + (x2 - x1 - 8) / 2;
    EXPECT_EQ(ShownRow(s, 11, title, title + 7), " Result ") << c.name;
    EXPECT_EQ(s.terminal.shown.At(x1, 11).Char, 0xDA) << c.name;
    EXPECT_EQ(s.terminal.shown.At(x2, 13).Char, 0xD9) << c.name;
    EXPECT_EQ(s.screen().WindowDepth(), 0) << c.name;
    EXPECT_EQ(s.Row(12), std::string(80, ' ')) << c.name;
  }
}

TEST(Evaluator, AnEmptyOrCancelledEntryShowsNoResult) {
  for (int last : {13, 27}) {
    test::ScreenSession s;
    s.terminal.Type({last, 'c'});
    int16_t counter = 5;
    RunEvaluator(s.session(), counter);
    EXPECT_EQ(counter, 5);
    // The answer key was never asked for, and the entry window is gone.
    EXPECT_EQ(s.terminal.keys.size(), 1u);
    EXPECT_EQ(s.screen().WindowDepth(), 0);
  }
}

TEST(Evaluator, TheEntryWindowHoldsAFieldOf45Characters) {
  test::ScreenSession s(50);
  s.terminal.Type({'7'});
  int16_t counter = 0;
  RunEvaluator(s.session(), counter);
  // The last frame is the field waiting for its second key, centred on a
  // 50-row screen.
  EXPECT_EQ(ShownRow(s, 24, 35, 45), " Evaluator ");
  EXPECT_EQ(ShownRow(s, 25, 11, 24), " Expression: 7");
  EXPECT_EQ(s.terminal.shown.At(23, 25).Attr, 0x70);
  EXPECT_EQ(s.terminal.shown.At(24, 25).Attr, 0x0E);
  EXPECT_EQ(ShownRow(s, 25, 25, 68), std::string(44, ' '));
  EXPECT_EQ(s.terminal.shown.At(68, 25).Attr, 0x0E);
  EXPECT_EQ(s.terminal.shown.At(69, 25).Attr, 0x70);
  EXPECT_EQ(s.terminal.shown.At(70, 25).Char, 0xB3);
  EXPECT_EQ(s.terminal.cursor.X, 25);

  // The 46th digit finds no room: 44 zeros and a 1 are 1.
  test::ScreenSession t;
  t.terminal.Type(std::string(44, '0') + "12\rc");
  RunEvaluator(t.session(), counter);
  EXPECT_EQ(ShownRow(t, 12, 30, 49), " Normalized value: 1");
  EXPECT_EQ(counter, 1);
}

}  // namespace
}  // namespace skarmix
