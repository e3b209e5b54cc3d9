// Source in, listing and cells out: the statement forms and their faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm_fixture.h"

namespace skarmix {
namespace {

using Lines = std::vector<std::string>;
using test::AsmRun;

// Load returns -1 when the source assembles, and Listing then gives the instructions with every
// expression worked out. Addresses wrap at 8000: in the first case go is instruction 0 and END
// stands at position 1, so the distance 0 - 1 = -1 prints as 7999. An END without an argument is
// pointed back to the first instruction in the same way, giving 7998 after two MOVs and 0 when
// nothing precedes it. A missing B prints as $0, but DAT's single argument is B and its A becomes
// #0.
TEST(Statements, FinalFormOfEachLine) {
  test::TempDir dir;
  struct Case {
    const char* name;
    Lines source;
    Lines listing;
  } cases[] = {
      {"label used by END", {"go MOV 0, 1", "END go"}, {"MOV $0 $1", "END $7999 $0"}},
      {"no END", {"MOV 0, 1"}, {"MOV $0 $1"}},
      {"END alone", {"MOV 0, 1", "MOV 0, 1", "END"}, {"MOV $0 $1", "MOV $0 $1", "END $7998 $0"}},
      {"END alone first", {"END"}, {"END $0 $0"}},
      {"negative jump", {"JMP -1"}, {"JMP $7999 $0"}},
      {"split in place", {"SPL 0"}, {"SPL $0 $0"}},
      {"DAT's one argument is B", {"DAT #5", "DAT <3"}, {"DAT #0 #5", "DAT #0 <3"}},
      {"DAT with two", {"DAT #1, <2"}, {"DAT #1 <2"}},
      {"all modes",
       {"MOV #1, 2", "ADD @1, <2", "JMZ 3, #0", "CMP <1, @2", "SLT #0, 0", "DJN -1, <2",
        "JMN @1, 1"},
       {"MOV #1 $2", "ADD @1 <2", "JMZ $3 #0", "CMP <1 @2", "SLT #0 $0", "DJN $7999 <2",
        "JMN @1 $1"}},
      {"letter case and blanks",
       {"  mOv\t#1 ,  @ 2   ; copy", "sub 1,2"},
       {"MOV #1 @2", "SUB $1 $2"}},
      {"missing comma runs the pieces together", {"JMP 1 2"}, {"JMP $12 $0"}},
      {"blank before colon drops the line", {"start : MOV 0, 1", "DAT #0"}, {"DAT #0 #0"}},
      {"colon right after label", {"start: MOV 0, 1", "JMP start"}, {"MOV $0 $1", "JMP $7999 $0"}},
      {"label alone names the next instruction",
       {"DAT #0", "here", "MOV 0, 1", "JMP here"},
       {"DAT #0 #0", "MOV $0 $1", "JMP $7999 $0"}},
      {"labels before and after use",
       {"JMP later", "DAT #0", "later JMP early", "early DAT #0"},
       {"JMP $2 $0", "DAT #0 #0", "JMP $1 $0", "DAT #0 #0"}},
      {"labels keep their case",
       {"loop DAT #0", "Loop DAT #1", "JMP loop", "JMP Loop"},
       {"DAT #0 #0", "DAT #0 #1", "JMP $7998 $0", "JMP $7998 $0"}},
      {"EQU in parentheses", {"x EQU 2+3", "MOV x*2, 1"}, {"MOV $10 $1"}},
      {"nested EQU", {"a EQU b+1", "b EQU 4", "MOV a, a*a"}, {"MOV $5 $25"}},
      {"label inside EQU is measured from the user",
       {"top DAT #0", "back EQU top", "MOV back, back", "JMP back"},
       {"DAT #0 #0", "MOV $7999 $7999", "JMP $7998 $0"}},
      // Lines that stop changing early still count in later rounds' distances.
      {"label reached through an EQU chain",
       {"top DAT #0", "MOV 0, 1", "e1 EQU e2", "e2 EQU e3", "e3 EQU top", "JMP e1", "JMP e1+1"},
       {"DAT #0 #0", "MOV $0 $1", "JMP $7998 $0", "JMP $7998 $0"}},
      {"labelled EQU lines count no instruction", {"x EQU 1", "y EQU 2", "a JMP a"}, {"JMP $0 $0"}},
      {"statements after END count END",
       {"a MOV 0, 1", "END a", "JMP a"},
       {"MOV $0 $1", "END $7999 $0", "JMP $7998 $0"}},
      {"labelled END counts for labels",
       {"MOV 0, 1", "e END", "JMP e"},
       {"MOV $0 $1", "END $7999 $0", "JMP $7999 $0"}},
      {"17-character label works under its first 16",
       {"abcdefghijklmnopq DAT #0", "JMP abcdefghijklmnop", "JMP abcdefghijklmnopXYZ"},
       {"DAT #0 #0", "JMP $7999 $0", "JMP $7998 $0"}},
      {"comment lines and blank lines vanish",
       {"; a comment", "", "   ", "\t; indented comment", "MOV 0, 1 ;x"},
       {"MOV $0 $1"}},
      {"operation names are words", {"MOV5, 1", "DAT #7"}, {"DAT #0 #7"}},
  };
  // Each case gets a fresh AsmRun, so its labels and cells cannot leak into the next one.
  // ASSERT_EQ leaves the whole test function, so one failed load also skips the cases after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AsmRun run(dir);
    ASSERT_EQ(run.Load(c.source), -1) << run.console.err;
    EXPECT_EQ(run.Listing(), c.listing);
  }
}

// The first number of a cell packs the operation into the high four bits, the A mode into the next
// two and the B mode into the lowest two, with # as 0, $ as 1, @ as 2 and < as 3. JMP <2, #3 is
// therefore 6, 3, 0, which makes 0x6C, and SPL @1 is 10, 2, 1, which makes 0xA9.
TEST(Statements, CellsLengthAndStart) {
  test::TempDir dir;
  // startOffset counts from the cell after the last instruction, modulo 8000. With three
  // instructions and a start at the second, 3 + 7998 = 8001, which wraps to 1. An END argument of
  // 0 gives the same offset as no argument, while 5 is kept as it is. With no instructions the
  // value stays 8000 and is not reduced to 0.
  struct Case {
    const char* name;
    Lines source;
    std::vector<CoreCell> cells;
    uint16_t startOffset;
  } cases[] = {
      {"END names the first instruction", {"go MOV 0, 1", "END go"}, {{0x15, 0, 1}}, 7999},
      {"no END starts at the first", {"MOV 0, 1"}, {{0x15, 0, 1}}, 7999},
      {"END names the second",
       {"DAT #1", "go SPL @1", "JMP <2, #3", "END go"},
       {{0x00, 0, 1}, {0xA9, 1, 0}, {0x6C, 2, 3}},
       7998},
      {"END argument of 0 means the first",
       {"DAT #1", "MOV 0, 1", "END 0"},
       {{0x00, 0, 1}, {0x15, 0, 1}},
       7998},
      {"a later END overrides", {"a DAT #1", "END a", "END 5"}, {{0x00, 0, 1}}, 5},
      {"every operation code",
       {"DAT #0", "MOV 0, 0", "ADD 0, 0", "SUB 0, 0", "CMP 0, 0", "SLT 0, 0", "JMP 0", "JMN 0, 0",
        "JMZ 0, 0", "DJN 0, 0", "SPL 0"},
       {{0x00, 0, 0},
        {0x15, 0, 0},
        {0x25, 0, 0},
        {0x35, 0, 0},
        {0x45, 0, 0},
        {0x55, 0, 0},
        {0x65, 0, 0},
        {0x75, 0, 0},
        {0x85, 0, 0},
        {0x95, 0, 0},
        {0xA5, 0, 0}},
       7989},
      {"no statements", {"; only a comment"}, {}, 8000},
      {"END alone, no instructions", {"END"}, {}, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AsmRun run(dir);
    ASSERT_EQ(run.Load(c.source), -1) << run.console.err;
    EXPECT_EQ(run.Cells(), c.cells);
    // Only instructions count towards Length: the case whose END names the second instruction has
    // four source lines but three cells.
    EXPECT_EQ(run.world->warriors[0].Length, c.cells.size());
    EXPECT_EQ(run.world->warriors[0].StartOffset, c.startOffset);
  }
}

// A fault makes Load return 1, and the report quotes the source line in tidied form: leading
// blanks and the comment are gone, so "  x EQU  ; nothing" is quoted as "x EQU". A number above
// 32759 is reported as an undefined symbol because it is looked up as one.
TEST(Statements, FaultsStopWithTheLineAndMessage) {
  test::TempDir dir;
  // An empty message marks source that must load, and line and quoted are then ignored. The
  // circular EQUs fail only when something uses them: each round puts more text around the symbol,
  // x becoming (x+1) and then ((x+1)+1), until the argument outgrows its room. That happens before
  // the limit on rounds is reached, so the report names the line using the symbol.
  struct Case {
    Lines source;
    int line;
    const char* quoted;
    std::string message;
  } cases[] = {
      {{"DAT 5"}, 1, "DAT 5", "Bad addressing mode of DAT"},
      {{"DAT #1, @2"}, 1, "DAT #1, @2", "Bad addressing mode of DAT"},
      {{"DAT $1"}, 1, "DAT $1", "Punctuation error: '$'"},
      {{"MOV #1, #2"}, 1, "MOV #1, #2", "Can't have immediate addressing mode on second argument"},
      {{"CMP 1, #2"}, 1, "CMP 1, #2", "Can't have immediate addressing mode on second argument"},
      {{"JMP #3"}, 1, "JMP #3", "Can't have immediate addressing mode on first argument"},
      {{"SPL #0"}, 1, "SPL #0", "Can't have immediate addressing mode on first argument"},
      {{"MOV 5"}, 1, "MOV 5", "Expecting second argument"},
      {{"MOV"}, 1, "MOV", "Expecting first argument"},
      {{"DAT"}, 1, "DAT", "Expecting first argument"},
      {{"MOV , 5"}, 1, "MOV , 5", "Invalid expression encountered"},
      {{"MOV 5,"}, 1, "MOV 5,", "Invalid expression encountered"},
      {{"MOV #5, @@3"}, 1, "MOV #5, @@3", "Punctuation error: '@'"},
      {{"DAT #1, $2"}, 1, "DAT #1, $2", "Punctuation error: '$'"},
      {{"MOV 40000, 1"}, 1, "MOV 40000, 1", "Symbol not defined: 40000"},
      {{"MOV nowhere, 1"}, 1, "MOV nowhere, 1", "Symbol not defined: nowhere"},
      {{"a DAT #0", "MOV A, 1"}, 2, "MOV A, 1", "Symbol not defined: A"},
      {{"x EQU #5", "MOV x, 1"}, 2, "MOV x, 1", "Indirect EQU is nested or invalid expression"},
      {{"loop FOO 1"}, 1, "loop FOO 1", "Expecting instruction or pseudo-instruction after 'loop'"},
      {{"  x EQU  ; nothing"}, 1, "x EQU", "Expecting argument after EQUate directive"},
      {{"a DAT #0", "a MOV 0, 1"}, 2, "a MOV 0, 1", "Multiple declaration of symbol 'a'"},
      {{"x EQU 1", "x DAT #0"}, 2, "x DAT #0", "Multiple declaration of symbol 'x'"},
      {{"****"}, 1, "****", "Expecting instruction or pseudo-instruction"},
      {{"@x MOV 0, 1"}, 1, "@x MOV 0, 1", "Expecting instruction or pseudo-instruction"},
      {{"x EQU x"}, 1, "", ""},  // defined, never used: nothing to expand
      {{"x EQU x+1", "JMP x"},
       2,
       "JMP x",
       "Substitution overflow. Try to simplify symbol/label assignment"},
      {{"x EQU y", "y EQU x", "DAT x"},
       3,
       "DAT x",
       "Substitution overflow. Try to simplify symbol/label assignment"},
      // An EQU text of 62 characters loses its closing parenthesis; one of 61
      // keeps it.
      {{"x EQU " + std::string(61, '0') + "1", "DAT #x"},
       2,
       "DAT #x",
       "Opening parantheses '(' without ')'"},
      {{"x EQU " + std::string(60, '0') + "1", "DAT #x"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.back());
    AsmRun run(dir);
    run.world->warriors[0].Name = "stale";
    // The loop goes on after a source that loads, since there is no error text to compare.
    if (c.message.empty()) {
      EXPECT_EQ(run.Load(c.source), -1) << run.console.err;
      continue;
    }
    EXPECT_EQ(run.Load(c.source), 1);
    EXPECT_EQ(run.console.err, run.SourceErrorText(c.line, c.quoted, c.message));
  }
}

// Every pass runs over the whole file before the next begins.
TEST(Statements, ErrorsAreFoundPassByPass) {
  test::TempDir dir;
  struct Case {
    Lines source;
    int line;
    std::string message;
  } cases[] = {
      {{"JMP #1", "MOV (1, 1", "DAT nothing", "x EQU"},
       4,
       "Expecting argument after EQUate directive"},
      {{"JMP #1", "MOV (1, 1", "DAT nothing"}, 3, "Symbol not defined: nothing"},
      {{"JMP #1", "MOV (1, 1"}, 2, "Opening parantheses '(' without ')'"},
      {{"MOV 5, a", "DAT 1, b"}, 1, "Symbol not defined: a"},
      {{"MOV a, b"}, 1, "Symbol not defined: b"},  // B is expanded before A
  };
  for (const Case& c : cases) {
    AsmRun run(dir);
    EXPECT_EQ(run.Load(c.source), 1);
    EXPECT_NE(run.console.err.find("Line " + std::to_string(c.line) + ": "), std::string::npos)
        << run.console.err;
    // The message stands between a blank line and "Stop.", so this search also proves that nothing
    // was added to the message.
    EXPECT_NE(run.console.err.find("\n\n" + c.message + "\nStop.\n"), std::string::npos)
        << run.console.err;
  }
}

TEST(Statements, MissingCommaWarnsAndGoesOn) {
  test::TempDir dir;
  AsmRun run(dir);
  ASSERT_EQ(run.Load({"; name Gappy", "\tDAT #0", "\tJMP\t1 2"}), -1);
  EXPECT_EQ(run.console.err,
            "Warning: Gappy (" + run.path +
                ")\nLine 3: JMP 1 2\nA ',' is explicitly needed to separate two arguments "
                "(Assume only one argument)\n");
  EXPECT_EQ(run.console.prompts, 2);  // the warning's, and the listing's
  // The blank inside "1 2" is dropped, so A is 12 and B falls back to 0. In 0x65 the 6 is JMP and
  // the 5 gives both arguments the $ mode.
  EXPECT_EQ(run.Cells(), (std::vector<CoreCell>{{0x00, 0, 0}, {0x65, 12, 0}}));
}

// A label is cut to 16 characters where it is defined, and the warning still shows it in full. The
// use may be written in the short form, so the first JMP finds its own line at distance 0.
TEST(Statements, LongLabelsWarnWithTheirFullName) {
  test::TempDir dir;
  auto warning = [](const std::string& where, const std::string& line, const std::string& label) {
    return "Warning: Unknown (" + where + ")\n" + line + "\nLabel/Symbol '" + label +
           "' has more than 16 characters. Truncated\n";
  };
  AsmRun run(dir);
  ASSERT_EQ(run.Load({"abcdefghijklmnopq JMP abcdefghijklmnop"}), -1);
  EXPECT_EQ(run.console.err, warning(run.path, "Line 1: abcdefghijklmnopq JMP abcdefghijklmnop",
                                     "abcdefghijklmnopq"));
  EXPECT_EQ(run.Cells(), (std::vector<CoreCell>{{0x65, 0, 0}}));

  // Sixteen characters are a whole label: no warning.
  AsmRun sixteen(dir);
  ASSERT_EQ(sixteen.Load({"abcdefghijklmnop JMP abcdefghijklmnop"}), -1);
  EXPECT_EQ(sixteen.console.err, "");
  EXPECT_EQ(sixteen.Cells(), (std::vector<CoreCell>{{0x65, 0, 0}}));

  // Names that differ only after their 16th character are one symbol.
  AsmRun twice(dir);
  // Both definitions warn before the second one stops the load, so the expected text is two
  // warnings followed by the fault. The fault names the stored 16-character form, not the name as
  // written.
  EXPECT_EQ(twice.Load({"abcdefghijklmnop1 DAT #0", "abcdefghijklmnop2 DAT #0"}), 1);
  EXPECT_EQ(twice.console.err,
            warning(twice.path, "Line 1: abcdefghijklmnop1 DAT #0", "abcdefghijklmnop1") +
                warning(twice.path, "Line 2: abcdefghijklmnop2 DAT #0", "abcdefghijklmnop2") +
                twice.SourceErrorText(2, "abcdefghijklmnop2 DAT #0",
                                      "Multiple declaration of symbol 'abcdefghijklmnop'"));
}

// A chain of N EQU symbols, each naming the next: N + 1 expansion rounds.
Lines EquChain(int n) {
  auto name = [](int i) {
    std::string text = "e";
    return text += std::to_string(i);
  };
  Lines lines;
  // For n = 3 this gives e1 EQU e2, e2 EQU e3, e3 EQU 1 and DAT #e1. The argument goes from #e1 to
  // #(e2), #((e3)) and #(((1))) in three rounds, and a fourth is needed to find that nothing
  // changes any more.
  for (int i = 1; i < n; ++i) lines.push_back(name(i) + " EQU " + name(i + 1));
  lines.push_back(name(n) + " EQU 1");
  lines.push_back("DAT #e1");
  return lines;
}

// ExpansionRounds is not reset between the two loads of one run. The first chain uses 29 + 1 = 30
// rounds; a second chain of 32 adds 33 and ends at 63, which still passes. A chain of 33 would
// need 34 and is stopped when the count reaches 64.
TEST(Statements, BothWarriorsShareTheExpansionRounds) {
  test::TempDir dir;
  {
    // The inner block has its own run, so the failing pair below starts again from a count of
    // zero.
    AsmRun run(dir);
    ASSERT_EQ(run.Load(EquChain(29), "first.red"), -1) << run.console.err;
    EXPECT_EQ(run.as.ExpansionRounds, 30);
    ASSERT_EQ(run.Load(EquChain(32), "second.red"), -1) << run.console.err;
    EXPECT_EQ(run.as.ExpansionRounds, 63);
  }
  AsmRun run(dir);
  ASSERT_EQ(run.Load(EquChain(29), "first.red"), -1) << run.console.err;
  EXPECT_EQ(run.Load(EquChain(33), "second.red"), 1);
  // This fault belongs to the file as a whole, so the expected text has no line number and quotes
  // no source.
  EXPECT_EQ(run.console.err, run.FileErrorText("Encountering circuit nesting in the program"));
  EXPECT_EQ(run.as.ExpansionRounds, 64);
}

TEST(Statements, CodeBufferHolds482CellsForBothWarriors) {
  test::TempDir dir;
  // A comment holding "end" keeps a line out of the instruction count.
  Lines full(482, "MOV 0, 1 ; the end");
  AsmRun run(dir);
  // With a limit of 1 the load could not succeed if these lines were counted, so the 482 cells
  // show that only the size of the buffer is left to stop them.
  run.world->settings.MaxInstr = 1;
  ASSERT_EQ(run.Load(full, "first.red"), -1) << run.console.err;
  EXPECT_EQ(run.world->arena.CodeCount, 482);
  // The first warrior has filled all 482 cells, so even a single further instruction is refused.
  // It carries the same kind of comment, which keeps MaxInstr from being the cause.
  EXPECT_EQ(run.Load({"DAT #0 ; end"}, "second.red"), 1);
  EXPECT_EQ(run.console.err, run.FileErrorText("Too much instruction"));
}

// The two warriors share one code buffer but not their symbols. Both files define x, which is no
// duplicate, and a y known only to the first file is undefined in the second.
TEST(Statements, SecondWarriorFollowsTheFirstInTheBuffer) {
  test::TempDir dir;
  AsmRun run(dir);
  ASSERT_EQ(run.Load({"x DAT #1", "y DAT #2", "JMP y"}, "first.red"), -1);
  // The second file has fewer symbols: the first warrior's y is not seen.
  EXPECT_EQ(run.Load({"x JMP x", "JMP y"}, "second.red"), 1);
  EXPECT_EQ(run.console.err, run.SourceErrorText(2, "JMP y", "Symbol not defined: y"));
  const Warrior& second = run.world->warriors[1];
  EXPECT_EQ(second.Name, "Unknown");

  // A new run is needed because the load above failed halfway through the second warrior.
  AsmRun ok(dir);
  ASSERT_EQ(ok.Load({"x DAT #1", "y DAT #2", "JMP y"}, "first.red"), -1);
  ASSERT_EQ(ok.Load({"x JMP x"}, "second.red"), -1);
  // The first warrior holds cells 0 to 2, so the second starts at 3 and the buffer ends with 4
  // cells in use. Its JMP x still has the distance 0, since labels are measured within the
  // warrior's own code.
  EXPECT_EQ(ok.world->warriors[1].CodeStart, 3);
  EXPECT_EQ(ok.Cells(1), (std::vector<CoreCell>{{0x65, 0, 0}}));
  EXPECT_EQ(ok.world->arena.CodeCount, 4);
  EXPECT_EQ(ok.world->battle.WarriorCount, 2);
}

}  // namespace
}  // namespace skarmix
