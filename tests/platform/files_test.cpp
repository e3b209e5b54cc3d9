#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace skarmix {
namespace {

TEST(FindFile, MatchesEachComponentExactlyOrByItsOnlyCaseInsensitiveTwin) {
  test::TempDir dir;
  dir.Write("Wars/runner.red", "");
  dir.Write("Wars/Twin.red", "");
  dir.Write("Wars/twin.RED", "");
  dir.Write("Wars/exact.red", "");
  dir.Write("Wars/EXACT.RED", "");
  dir.Write("Wars/Mixed.red/x", "");
  dir.Write("Wars/mixed.RED", "");
  const std::string& d = dir.path();
  struct Case {
    std::string name;
    std::optional<std::string> found;
  } cases[] = {
      {d + "/Wars/runner.red", d + "/Wars/runner.red"},
      {d + "/WARS/RUNNER.RED", d + "/Wars/runner.red"},
      {d + "\\wars\\Runner.Red", d + "/Wars/runner.red"},
      {d + "//WARS//RUNNER.RED", d + "/Wars/runner.red"},
      {d + "/WARS/EXACT.RED", d + "/Wars/EXACT.RED"},  // the exact spelling wins
      {d + "/WARS/TWIN.RED", std::nullopt},            // two twins: ambiguous
      {d + "/WARS", std::nullopt},                     // a folder is no file
      {d + "/WARS/", std::nullopt},
      {d + "/NONE/RUNNER.RED", std::nullopt},
      {d + "/WARS/MIXED.RED", d + "/Wars/mixed.RED"},  // the twin that is a folder is none
      {d + "/WARS/MIXED.RED/X", d + "/Wars/Mixed.red/x"},
  };
  // The same answers from a finder that keeps what it read for every name.
  FileFinder finder;
  for (const Case& c : cases) {
    EXPECT_EQ(FindFile(c.name), c.found) << c.name;
    EXPECT_EQ(finder.Find(c.name), c.found) << c.name;
  }
}

// A finder reads a folder once: a file that appears later, under another
// spelling, is not seen by it, only by a new search.
TEST(FindFile, AFinderReadsEachFolderOnce) {
  test::TempDir dir;
  dir.Write("wars/first.red", "");
  const std::string& d = dir.path();
  FileFinder finder;
  EXPECT_EQ(finder.Find(d + "/WARS/FIRST.RED"), d + "/wars/first.red");
  dir.Write("wars/later.red", "");
  EXPECT_EQ(finder.Find(d + "/WARS/LATER.RED"), std::nullopt);
  EXPECT_EQ(finder.Find(d + "/wars/later.red"), d + "/wars/later.red");  // exact: no reading
  EXPECT_EQ(FileFinder().Find(d + "/WARS/LATER.RED"), d + "/wars/later.red");
}

// The name is matched as FindFile matches it, the file's own name against
// entries of every kind, so that a FIFO spelled in other letters is found
// and refused rather than written beside.
TEST(FindWriteTarget, TellsWhatStandsWhereAFileWouldBeWritten) {
  test::TempDir dir;
  const std::string d = std::filesystem::canonical(dir.path()).string();
  dir.Write("real.lst", "");
  dir.Write("sub/keep.lst", "");
  ASSERT_EQ(mkfifo((d + "/pipe.lst").c_str(), 0600), 0);
  std::filesystem::create_symlink("real.lst", d + "/link.lst");
  std::filesystem::create_symlink("gone.lst", d + "/dangling.lst");
  using Kind = WriteTarget::Kind;
  struct Case {
    std::string name;
    Kind what;
    std::string path;
  } cases[] = {
      {d + "/REAL.LST", Kind::Regular, d + "/real.lst"},
      {d + "/SUB\\KEEP.LST", Kind::Regular, d + "/sub/keep.lst"},
      {d + "/LINK.LST", Kind::Regular, d + "/real.lst"},  // the file it points to
      {d + "/PIPE.LST", Kind::NotRegular, d + "/pipe.lst"},
      {d + "/SUB", Kind::NotRegular, d + "/sub"},
      {d + "/DANGLING.LST", Kind::DanglingLink, d + "/dangling.lst"},
      {d + "/SUB/NEW.LST", Kind::New, d + "/sub/NEW.LST"},
      {d + "/NONE/NEW.LST", Kind::New, d + "/NONE/NEW.LST"},
  };
  for (const Case& c : cases) {
    const WriteTarget target = FindWriteTarget(c.name);
    EXPECT_EQ(target.What, c.what) << c.name;
    EXPECT_EQ(target.Path, c.path) << c.name;
  }
}

TEST(TextFile, ReadsLinesCutAt255AndDropsCarriageReturnsOfLineEnds) {
  test::TempDir dir;
  std::string longLine(300, 'x');
  std::string path = dir.Write(
      "t.txt", "one\r\ntwo\n\n" + longLine + "\r\n" + std::string(255, 'y') + "\r\nmid\rdle\nlast");
  TextFile file;
  ASSERT_TRUE(file.Open(path));
  std::vector<std::string> lines;
  for (std::string line; file.ReadLine(line);) lines.push_back(line);
  std::vector<std::string> expected = {
      "one", "two", "", std::string(255, 'x'), std::string(255, 'y'), "mid\rdle", "last"};
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(TextFile().Open((dir.path() / "missing").string()));
}

// DOS editors mark the end of a text file with Ctrl-Z; nothing after it is text.
TEST(TextFile, CtrlZEndsTheText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"after the last line end", "one\r\ntwo\r\n\x1a", {"one", "two"}},
      {"inside a line", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
      {"at the very start", "\x1aone\r\n", {}},
      {"followed by junk", "one\n\x1a\x1ajunk\n", {"one"}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    TextFile file;
    ASSERT_TRUE(file.Open(dir.Write("z.txt", c.text))) << c.name;
    std::vector<std::string> lines;
    for (std::string line; file.ReadLine(line);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

}  // namespace
}  // namespace skarmix
