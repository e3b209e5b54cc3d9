/*
 * Checks how faults in warrior source become errors, warnings and printed text. The fixture gives
 * the assembler a current warrior and one raw source line; a helper calls SourceError and turns
 * its exception into a line number plus the text kept for printing. Warnings take another road:
 * they wait in a list until PrintWarnings puts them on the console. The last test follows an error
 * all the way from a file on disk.
 */
#include "asm/diagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "asm/load_warrior.h"
#include "asm_fixture.h"
#include "platform/exit.h"
#include "support/capture_console.h"

namespace skarmix {
namespace {

class Diagnostics : public ::testing::Test {
 protected:
  Diagnostics() : world(std::make_unique<World>()), as(world->settings) {
    as.Current.Name = "Tiny Runner";
    as.Current.FileName = "./runner.red";
    as.ShownLines[6] = "\t  MOV\t0,\t1";
  }

  // The line SourceError's error named (ERR holding what the program
  // prints for it), or -1 when it returned.
  int ReportError(const std::string& message, int lineIndex) {
    try {
      SourceError(as, message, lineIndex);
    } catch (const AssemblyFailed& failed) {
      EXPECT_TRUE(failed.Error.Error);
      EXPECT_EQ(failed.Error.Message, message);
      err = failed.Error.Output;
      return failed.Error.Line;
    }
    return -1;
  }

  test::CaptureConsole console;
  // Must stay above as: members are built in declaration order, and as takes its settings from
  // *world.
  std::unique_ptr<World> world;
  Assembler as;
  std::string err;
};

TEST_F(Diagnostics, SourceErrorNamesWarriorLineAndMessage) {
  EXPECT_EQ(ReportError("Bad addressing mode of DAT", 6), 7);
  EXPECT_EQ(err,
            "Tiny Runner (./runner.red)\nLine 7: MOV 0, 1\n\nBad addressing mode of DAT\nStop.\n");
  EXPECT_EQ(as.ShownLines[6], "MOV 0, 1");
  EXPECT_EQ(console.out, "");
}

TEST_F(Diagnostics, TheWarriorBeingAssembledIsNamed) {
  as.Current.Name = "Other";
  as.Current.FileName = "w/other.red";
  as.ShownLines[0] = "JMP #3";
  EXPECT_EQ(ReportError("message", 0), 1);
  EXPECT_EQ(err, "Other (w/other.red)\nLine 1: JMP #3\n\nmessage\nStop.\n");
}

TEST_F(Diagnostics, CollectingModeKeepsTheFirstErrorOnly) {
  as.CollectErrors = true;
  as.EvalOk = true;
  EXPECT_EQ(ReportError("first", 6), -1);
  // Had this replaced the first error, ErrorText and ErrorLine would be "second" and 2. ErrorLine
  // keeps the zero-based index, unlike the Line of a thrown error.
  EXPECT_EQ(ReportError("second", 2), -1);
  EXPECT_FALSE(as.EvalOk);
  EXPECT_EQ(as.ErrorText, "first");
  EXPECT_EQ(as.ErrorLine, 6);
  EXPECT_EQ(err, "");
  EXPECT_EQ(as.ShownLines[6], "MOV 0, 1");
}

TEST_F(Diagnostics, StatementErrorNeverReturns) {
  as.CollectErrors = true;
  as.EvalOk = true;
  // Collecting mode makes SourceError return, but here the error is recorded and the throw still
  // happens, so code after a StatementError call can't run.
  EXPECT_THROW(StatementError(as, "kept", 6), ProgramExit);
  EXPECT_EQ(as.ErrorText, "kept");
  EXPECT_EQ(console.err, "");
}

TEST_F(Diagnostics, WarningIsKeptAndThePrinterWaitsForAKey) {
  as.CollectErrors = true;  // warnings ignore the collecting mode
  SourceWarning(as, "Careful", 6);
  EXPECT_EQ(console.err, "");
  ASSERT_EQ(as.Current.Warnings.size(), 1u);
  const AsmDiagnostic& warning = as.Current.Warnings[0];
  EXPECT_EQ(warning.Line, 7);
  EXPECT_EQ(warning.Message, "Careful");
  EXPECT_FALSE(warning.Error);
  PrintWarnings(console, as.Current.Warnings);
  EXPECT_EQ(console.err, "Warning: Tiny Runner (./runner.red)\nLine 7: MOV 0, 1\nCareful\n");
  EXPECT_EQ(console.prompts, 1);
}

TEST_F(Diagnostics, FileErrorNamesTheFile) {
  try {
    FileError(as, "Too much instruction");
    FAIL() << "FileError returned";
  } catch (const AssemblyFailed& failed) {
    // Lines count from 1, so 0 marks an error about the file as a whole.
    EXPECT_EQ(failed.Error.Line, 0);
    err = failed.Error.Output;
  }
  EXPECT_EQ(err, "\nToo much instruction\nError on file: ./runner.red\nStop.\n");
}

// The whole road: a fault found in the last pass about file line 7, which
// starts with a tab and has a tab inside.
TEST(DiagnosticsOfAFile, LineSevenWithTabs) {
  test::TempDir dir;
  test::AsmRun run(dir);
  EXPECT_EQ(run.Load({";name Tabby", "", "; nothing", "", "DAT #0", "", "\tJMP\t#3 ; far"}), 1);
  EXPECT_EQ(run.console.err, "Tabby (" + run.path +
                                 ")\nLine 7: JMP #3\n\n"
                                 "Can't have immediate addressing mode on first argument\nStop.\n");
  EXPECT_EQ(run.console.out, "");
}

}  // namespace
}  // namespace skarmix
