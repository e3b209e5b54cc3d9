/*
 * Checks how symbols are stored, found and put into an argument, without running a whole assembly.
 * The fixture defines one label and three EQU texts, and the tests send arguments through Expand,
 * which returns either the new text or the fault message. One call replaces one level of symbols
 * and reports whether it replaced anything, so a caller has to repeat it until nothing changes.
 * The symbol table lives in the Assembler, and definitions add to it until it is cleared.
 */
#include "asm/symbols.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/exit.h"

namespace skarmix {
namespace {

class Symbols : public ::testing::Test {
 protected:
  Symbols() : world(std::make_unique<World>()), as(world->settings) {
    DefineSymbol(as, "third", "2", true, 0);
    DefineSymbol(as, "a", "b+1", false, 1);
    DefineSymbol(as, "b", "4", false, 2);
    DefineSymbol(as, "sum", "2 + 3", false, 3);
  }

  // The expanded text and whether it changed, or the error message.
  std::string Expand(std::string arg, int instrIndex, bool* changed = nullptr) {
    // The report has a heading, a blank line and then the message, so the message is cut out from
    // after the first "\n\n" up to the line end. On a fault, changed keeps the value it had.
    try {
      bool result = ExpandSymbols(as, arg, instrIndex, 0);
      if (changed) *changed = result;
    } catch (const AssemblyFailed& failed) {
      const std::string& err = failed.Error.Output;
      std::string tail = err.substr(err.find("\n\n") + 2);
      return tail.substr(0, tail.find('\n'));
    }
    return arg;
  }

  // Must stay declared before the Assembler, whose constructor is given world->settings.
  std::unique_ptr<World> world;
  Assembler as;
};

// A label becomes its own position minus the user's: third is at 2, so instruction 4 sees 2 - 4 =
// -2.
TEST_F(Symbols, LabelsBecomeDistancesFromTheUser) {
  EXPECT_EQ(Expand("third", 0), "2");
  EXPECT_EQ(Expand("third", 4), "-2");
  EXPECT_EQ(Expand("third", 2), "0");
  EXPECT_EQ(Expand("#third+third", 1), "#1+1");
}

TEST_F(Symbols, EquTextsExpandOneLevelPerCall) {
  bool changed = false;
  std::string once = Expand("a", 0, &changed);
  EXPECT_EQ(once, "(b+1)");
  EXPECT_TRUE(changed);
  std::string twice = Expand(once, 0, &changed);
  EXPECT_EQ(twice, "((4)+1)");
  EXPECT_TRUE(changed);
  EXPECT_EQ(Expand(twice, 0, &changed), "((4)+1)");
  EXPECT_FALSE(changed);
  // The stored text keeps its blanks; the next expansion drops them.
  EXPECT_EQ(Expand("sum*2", 0), "(2 + 3)*2");
  EXPECT_EQ(Expand("(2 + 3)*2", 0), "(2+3)*2");
}

// Dropping blanks must not count as a change, or expansion would need needless extra rounds. The
// flag starts as true so that a call which leaves it unset fails.
TEST_F(Symbols, BlanksAndNumbersAreNoChange) {
  struct Case {
    const char* arg;
    const char* result;
  } cases[] = {
      {"1 2", "12"},
      {" # 5 ", "#5"},
      {"@-3", "@-3"},
      {"<0", "<0"},
      {"32759", "32759"},
      {"", ""},
      {"(1)*(2)/-3", "(1)*(2)/-3"},
      {"007", "007"},
  };
  for (const Case& c : cases) {
    bool changed = true;
    EXPECT_EQ(Expand(c.arg, 0, &changed), c.result) << c.arg;
    EXPECT_FALSE(changed) << c.arg;
  }
}

// A mode character is accepted only at the front, and 32760 is the first number to be taken for a
// symbol name.
TEST_F(Symbols, Faults) {
  struct Case {
    const char* arg;
    const char* message;
  } cases[] = {
      {"#5@3", "Punctuation error: '@'"},     {"@@3", "Punctuation error: '@'"},
      {"$2", "Punctuation error: '$'"},       {"1,2", "Punctuation error: ','"},
      {"1.5", "Punctuation error: '.'"},      {"40000", "Symbol not defined: 40000"},
      {"32760", "Symbol not defined: 32760"}, {"Third", "Symbol not defined: Third"},
      {"b+c", "Symbol not defined: c"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.arg, 0), c.message) << c.arg;
}

// The symbol a is good and comes first, yet no half-expanded text may be left in the argument.
TEST_F(Symbols, FaultLeavesTheArgumentAlone) {
  as.CollectErrors = true;
  as.EvalOk = true;
  std::string arg = "a+nothing";
  EXPECT_THROW(ExpandSymbols(as, arg, 0, 0), ProgramExit);
  EXPECT_EQ(arg, "a+nothing");
  EXPECT_EQ(as.ErrorText, "Symbol not defined: nothing");
}

TEST_F(Symbols, DefinitionAndLookup) {
  const Symbol* third = LookupSymbol(as, "third");
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->IsLabel);
  EXPECT_EQ(third->Value, "2");
  const Symbol* a = LookupSymbol(as, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->IsLabel);
  EXPECT_EQ(a->Value, "(b+1)");
  EXPECT_EQ(LookupSymbol(as, "A"), nullptr);

  // A stored text holds 63 characters, the opening parenthesis included, so 62 sevens fit and the
  // closing parenthesis is lost.
  DefineSymbol(as, "long", std::string(70, '7'), false, 4);
  EXPECT_EQ(LookupSymbol(as, "long")->Value, "(" + std::string(62, '7'));

  // A name is cut to 16 characters when looked up, too.
  DefineSymbol(as, "sixteen_letters_", "9", true, 5);
  EXPECT_EQ(LookupSymbol(as, "sixteen_letters_and_more")->Value, "9");
  EXPECT_EQ(as.SymbolCount, 6);

  ClearSymbols(as);
  EXPECT_EQ(LookupSymbol(as, "third"), nullptr);
  DefineSymbol(as, "third", "0", true, 0);
  EXPECT_EQ(LookupSymbol(as, "third")->Value, "0");
}

}  // namespace
}  // namespace skarmix
