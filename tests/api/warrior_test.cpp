// Warriors assembled by the library: diagnostics as values, with the texts
// the two-warrior program prints for the same file.
#include "skarmix/warrior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_fixture.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

// What the two-warrior program writes to standard error for SOURCE as its
// only warrior, the file W.RED of a fresh folder ("./W.RED" in its texts).
test::ProgramResult ProgramOn(const std::string& source) {
  test::TempDir dir;
  dir.Write("W.RED", source);
  // The argument is in lower case while the file is W.RED: the program has to find it all the
  // same, and quotes it in capitals. That is why the tests below pass "./W.RED" to the library.
  return test::RunSkarmix({"./w.red"}, dir.path().string(), test::RunOptions{});
}

// Every line gets its own line end, so Lines(483, "") is a file of 483 empty lines, one more than
// the 482 allowed.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

TEST(ApiWarrior, BadSourcesGiveTheProgramsDiagnostics) {
  const struct Case {
    std::string source;
    std::vector<std::pair<int, std::string>> diagnostics;  // warnings, then the error
  } cases[] = {
      {"mov 0\n", {{1, "Expecting second argument"}}},
      {";name Dud\nx dat #1\nx dat #2\n", {{3, "Multiple declaration of symbol 'x'"}}},
      {"jmp #3\n", {{1, "Can't have immediate addressing mode on first argument"}}},
      {"dat 1/0\n", {{1, "Division by zero"}}},
      {"add #1, nowhere\n", {{1, "Symbol not defined: nowhere"}}},
      {"averyveryverylongname equ 3\njmp 1 2\nmov 0\n",
       {{1, "Label/Symbol 'averyveryverylongname' has more than 16 characters. Truncated"},
        {2, "A ',' is explicitly needed to separate two arguments (Assume only one argument)"},
        {3, "Expecting second argument"}}},
      {Lines(101, "mov 0, 1"),
       {{0, "Number of instructions are 1 more than maximum allowed instructions"}}},
      {Lines(483, ""), {{0, "More than 482 lines in warrior file"}}},
  };
  for (const Case& c : cases) {
    // The program's own output is the reference, so the full error text is not repeated in the
    // cases; they hold just the line and the bare message of each diagnostic.
    const test::ProgramResult program = ProgramOn(c.source);
    ASSERT_EQ(program.code, 1) << c.source;
    try {
      api::Warrior::FromSource(c.source, {}, "./W.RED");
      ADD_FAILURE() << "assembled: " << c.source;
    } catch (const api::AssemblyError& error) {
      EXPECT_EQ(error.what(), program.err) << c.source;
      std::vector<std::pair<int, std::string>> got;
      for (const api::Diagnostic& d : error.diagnostics()) got.emplace_back(d.line, d.text);
      EXPECT_EQ(got, c.diagnostics) << c.source;
      // Assembly stops at the first error, so only the last diagnostic may be one. With the three
      // of the long label case the flags must be false, false, true.
      for (size_t i = 0; i < error.diagnostics().size(); ++i)
        EXPECT_EQ(error.diagnostics()[i].error, i + 1 == error.diagnostics().size()) << c.source;
    }
  }
}

TEST(ApiWarrior, WarningsAndListingAreThePrograms) {
  const std::string source =
      ";name Wary\n;author Tester\nfarfarfarfarfarfaraway equ 2\n"
      "start mov farfarfarfarfarfaraway, 1\njmp start 1\nend start\n";
  const test::ProgramResult program = ProgramOn(source);
  ASSERT_EQ(program.code, 0);
  const api::Warrior warrior = api::Warrior::FromSource(source, {}, "./W.RED");
  std::string warnings;
  // A successful assembly still carries its warnings, here the overlong symbol and the missing
  // comma. Their output texts joined in order must equal everything the program wrote to standard
  // error.
  for (const api::Diagnostic& d : warrior.warnings()) {
    EXPECT_FALSE(d.error);
    warnings += d.output;
  }
  EXPECT_EQ(warrior.warnings().size(), 2u);
  EXPECT_EQ(warnings, program.err);
  // Without a terminal the program adds only a line end after the listing.
  EXPECT_EQ(warrior.listing() + "\n", program.out);
  EXPECT_EQ(warrior.name(), "Wary");
  EXPECT_EQ(warrior.author(), "Tester");
  EXPECT_EQ(warrior.file(), "./W.RED");
}

TEST(ApiWarrior, CellsStartAndHash) {
  const std::string dwarf = std::string(SKARMIX_SOURCE_DIR) + "/warriors/dwarf.red";
  const api::Warrior warrior = api::Warrior::FromFile(dwarf);
  // Negative offsets are held folded into the core: the ADD in cell 1 points back to cell 0, which
  // is -1 or 7999, and the JMP in cell 3 goes back to cell 1, which is -2 or 7998.
  EXPECT_EQ(warrior.cells(), (std::vector<api::Instruction>{{"DAT", '#', 0, '#', 0},
                                                            {"ADD", '#', 4, '$', 7999},
                                                            {"MOV", '$', 7998, '@', 7998},
                                                            {"JMP", '$', 7998, '$', 0}}));
  // The start is counted from 0 within the warrior, so 1 is the ADD and the bomb before it is
  // never run first.
  EXPECT_EQ(warrior.start(), 1);
  EXPECT_TRUE(warrior.warnings().empty());
  EXPECT_EQ(warrior.file(), dwarf);
  // The code decides the hash, not the file's name or comments.
  const api::Warrior same = api::Warrior::FromSource(
      "bomb dat #0\nstart add #4, bomb\nmov bomb, @bomb\njmp start\nend start\n");
  // A missing second operand gives the same cells as the file's code, and the labels leave no
  // trace in the hash.
  EXPECT_EQ(same.hash(), warrior.hash());
  EXPECT_EQ(same.name(), "Unknown");
  const api::Warrior small = api::Warrior::FromFile(dwarf, api::Settings{100, 80000, 8000, 100});
  // The same -1 becomes 99 in a core of 100 cells. The cells therefore differ, and so does the
  // hash, though the source is the same.
  EXPECT_EQ(small.cells()[1], (api::Instruction{"ADD", '#', 4, '$', 99}));
  EXPECT_NE(small.hash(), warrior.hash());
}

TEST(ApiWarrior, AFileThatCannotBeReadIsAnAssemblyError) {
  try {
    api::Warrior::FromFile("/nonexistent/w.red");
    ADD_FAILURE() << "assembled";
  } catch (const api::AssemblyError& error) {
    // what() returns a C string, so the texts are compared by content and not by pointer.
    EXPECT_STREQ(error.what(), "\nCan't find warrior associated with /nonexistent/w.red\nStop.\n");
    ASSERT_EQ(error.diagnostics().size(), 1u);
    EXPECT_EQ(error.diagnostics()[0].line, 0);
  }
}

}  // namespace
}  // namespace skarmix
