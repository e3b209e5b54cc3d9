/*
 * Tests the evaluator that replaces an operand's text, in place, by its value as a decimal address
 * inside the core. Arithmetic wraps at 16 signed bits first, and the result is then reduced to 0
 * up to the core size less one. The fixture's helper returns either that value or the bare error
 * message, so tables can compare both as strings. Later tests cover the stack limits, other core
 * sizes, the reduction step alone and the mode that records errors instead of throwing.
 */
#include "asm/expression.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "asm/assembler.h"

namespace skarmix {
namespace {

// Evaluation with the default core of 8000 cells.
class Expressions : public ::testing::Test {
 protected:
  Expressions() : world(std::make_unique<World>()), as(world->settings) {
    as.Current.Name = "Tester";
    as.Current.FileName = "./t.red";
  }

  // The value text, or the error message when the evaluation fails.
  std::string Evaluate(std::string text) {
    try {
      EvaluateExpression(as, text, 0);
    } catch (const AssemblyFailed& failed) {
      // Output reads "Tester (./t.red)", the line quoted, a blank line, the message, then "Stop.";
      // the message is what stands between the first blank line and the next line end.
      const std::string& err = failed.Error.Output;
      std::string marker = "\n\n";
      size_t at = err.find(marker);
      std::string message = err.substr(at + marker.size());
      return message.substr(0, message.find('\n'));
    }
    // EvaluateExpression has overwritten the local copy with the value.
    return text;
  }

  std::unique_ptr<World> world;
  Assembler as;
};

const char* const InvalidExpression = "Invalid expression encountered";
const char* const NotAToken = "Indirect EQU is nested or invalid expression";

// Two wraps can follow each other: 300*300 = 90000 becomes 24464 in 16 bits, then 464 modulo 8000;
// 32759+9 becomes -32768, then 7232. Division drops the fraction towards zero, so -7/2 is -3, or
// 7997. Groups side by side leave several values, and the last one is the result: "(2)(3)" gives
// 3.
TEST_F(Expressions, ValuesForACoreOf8000) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"1-2*3-4", "7991"},
      {"10-2*3+1", "5"},
      {"1-2*3*4-5", "7972"},
      {"-5", "7995"},
      {"--5", "5"},
      {"+-5", "7995"},
      {"1--2", "3"},
      {"2*-3-1", "7993"},
      {"-(1+2)*3", "7991"},
      {"-7/2", "7997"},
      {"7/-2", "7997"},
      {"8000", "0"},
      {"100*100", "2000"},
      {"300*300", "464"},
      {"32759+9", "7232"},
      {"(2)(3)", "3"},
      {"0", "0"},
      {"7999", "7999"},
      {"16000", "0"},
      {"-8000", "0"},
      {"-8001", "7999"},
      {"32759", "759"},
      {"-32759", "7241"},
      {"2*(3+4)", "14"},
      {"20/3*3", "18"},
      {"1+-2", "7999"},
      {"(-1)", "7999"},
      {"1+(+2)", "3"},
      {"((((7))))", "7"},
      {"007", "7"},
      {"1 + 2", "3"},
      {"2-(3-(4-5))", "7998"},
      {"-(-32759-9)", "7232"},   // the negation of -32768 wraps to itself
      {"(32759+9)/-1", "7232"},  // -32768 / -1 wraps to -32768 as well
      {"(32759+9)/1", "7232"},
  };
  for (const Case& c : cases) EXPECT_EQ(Evaluate(c.text), c.result) << c.text;
}

// The place of the fault decides the message: "*5" at the very start is just invalid, while "1+*2"
// and "(/2)" name the operator. The largest number accepted is 32759; 32760 is already no token.
TEST_F(Expressions, FaultsAndTheirMessages) {
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"(5", "Opening parantheses '(' without ')'"},
      {"((1)", "Opening parantheses '(' without ')'"},
      {"1+2)", "Enclosed parantheses ')' without '('"},
      {"(1))", InvalidExpression},  // a ")" met with no operator stacked
      {"5)", InvalidExpression},
      {"-", InvalidExpression},
      {"+", InvalidExpression},
      {"*5", InvalidExpression},
      {"5*", InvalidExpression},
      {"()", InvalidExpression},
      {"", InvalidExpression},
      {"1+*2", "Attempt to use '*' as unary operator"},
      {"(/2)", "Attempt to use '/' as unary operator"},
      {"5+#3", NotAToken},
      {"5#3", NotAToken},
      {"(#5)", NotAToken},
      {"#5", NotAToken},
      {"x", NotAToken},
      {"5 ", NotAToken},  // a trailing blank is no token
      {"32760", NotAToken},
      {"1+40000", NotAToken},
      {"5/0", "Division by zero"},
      {"5/(3-3)", "Division by zero"},
  };
  for (const Case& c : cases) EXPECT_EQ(Evaluate(c.text), c.message) << c.text;
}

TEST_F(Expressions, StacksHold64Entries) {
  const std::string full = "More than 63 calculation encountered";
  // Opening parentheses wait on the operator stack until they are closed, so 64 of them fill it.
  EXPECT_EQ(Evaluate(std::string(64, '(') + "5" + std::string(64, ')')), "5");
  EXPECT_EQ(Evaluate(std::string(65, '(') + "5" + std::string(65, ')')), full);
  // 64 leading minus signs fill the operator stack; a 65th overflows it.
  EXPECT_EQ(Evaluate(std::string(64, '-') + "5"), "5");
  EXPECT_EQ(Evaluate(std::string(65, '-') + "5"), full);
  // 64 values are left on the value stack by juxtaposed groups; 65 overflow.
  std::string groups;
  // Builds "(0)(1)...(63)", whose last value, 63, is the result.
  for (int i = 0; i < 64; ++i) groups.append("(").append(std::to_string(i)).append(")");
  EXPECT_EQ(Evaluate(groups), "63");
  EXPECT_EQ(Evaluate(groups + "(9)"), full);
}

// The core size is maxAddress + 1. With 0 there is a single cell and any value becomes 0; with 99,
// -101 becomes -101 + 200 = 99.
TEST_F(Expressions, ValueIsWrittenInTheCurrentCoreSize) {
  struct Case {
    int16_t maxAddress;
    const char* text;
    const char* result;
  } cases[] = {
      {0, "-1", "0"},          {0, "12345", "0"},  {9999, "-1", "9999"},
      {9999, "32759", "2759"}, {99, "-101", "99"}, {99, "250", "50"},
  };
  for (const Case& c : cases) {
    // as was built before this change, so the evaluator has to read the size from the settings at
    // the time of the call.
    world->settings.MaxAddress = c.maxAddress;
    EXPECT_EQ(Evaluate(c.text), c.result) << c.text << " in " << c.maxAddress + 1;
  }
}

// The value is changed through the reference. A negative remainder needs the core size added:
// -32768 leaves -768 for 8000, giving 7232. An exact multiple such as -8000 must give 0, not 8000.
TEST(NormaliseAddress, GivesTheRemainderInTheCore) {
  struct Case {
    int16_t value;
    int coreSize;
    int16_t result;
  } cases[] = {
      {8000, 8000, 0},     {7999, 8000, 7999},   {-1, 8000, 7999},     {-8000, 8000, 0},
      {-8001, 8000, 7999}, {32767, 8000, 767},   {-32768, 8000, 7232}, {5, 1, 0},
      {-32768, 1, 0},      {32767, 10000, 2767}, {-10000, 10000, 0},   {0, 10000, 0},
  };
  for (const Case& c : cases) {
    int16_t value = c.value;
    NormaliseAddress(value, c.coreSize);
    EXPECT_EQ(value, c.result) << c.value << " mod " << c.coreSize;
  }
}

TEST_F(Expressions, CollectingModeKeepsTheFirstErrorAndGoesOn) {
  as.CollectErrors = true;
  std::string text = "(5";
  EXPECT_FALSE(EvaluateExpression(as, text, 0));
  EXPECT_FALSE(as.EvalOk);
  EXPECT_EQ(as.ErrorText, "Opening parantheses '(' without ')'");
  // A failed evaluation leaves the text as it was.
  EXPECT_EQ(text, "(5");

  text = "1+2*3";
  EXPECT_TRUE(EvaluateExpression(as, text, 0));
  // EvalOk is renewed by the evaluation, but ErrorText isn't cleared, so the text means something
  // only after a false result.
  EXPECT_TRUE(as.EvalOk);
  EXPECT_EQ(text, "7");
  // The error of an earlier evaluation stays until the next error.
  EXPECT_EQ(as.ErrorText, "Opening parantheses '(' without ')'");

  text = "*3";
  EXPECT_FALSE(EvaluateExpression(as, text, 0));
  // Keeping the first error holds within one evaluation; a later one that fails puts its own
  // message here.
  EXPECT_EQ(as.ErrorText, InvalidExpression);
}

}  // namespace
}  // namespace skarmix
