/*
 * Runs DumpCoreDialog on a fake terminal and checks both what it shows and what it leaves on disk.
 * The fixture fills a core of 8000 cells, points DumpFileName into a temporary folder and passes
 * typed keys to the dialog; free space comes from a probe that each test chooses. The dumps are
 * then read back and compared line by line with text built from CellText. The failure tests stage
 * a full disk, a refused answer or a target that cannot be replaced, and compare the folder before
 * and after to show that nothing else changed.
 */
#include "interact/core_dump.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interact/cell_text.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

namespace fs = std::filesystem;

// Builds a probe that reports the same free space for every path. The number is captured by value,
// so the probe can outlive this call, as the ones stored in case tables do.
FreeSpaceProbe Room(uint64_t bytes) {
  return [bytes](const std::string&, std::string&) { return std::optional<uint64_t>(bytes); };
}
// 2 to the power of 40 bytes, far above the 201024 that a dump of the whole core needs.
const FreeSpaceProbe Plenty = Room(uint64_t{1} << 40);

std::string ReadAll(const fs::path& path) {
  // If the file is missing, the result is an empty string, so a dump that was never written shows
  // up as wrong contents and not as an error here.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file's lines, each of which must end in CR LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  // After the loop, at is just behind the last CR LF. For "a\r\nb" that is 3 while the size is 4,
  // so an unfinished last line is reported.
  EXPECT_EQ(at, text.size()) << "a line without CR LF";
  return lines;
}

// Screen columns count from 1 and string positions from 0, so column 17 of the row is position 16
// in the result; the substr calls below rely on this.
std::string ShownRow(const test::ScreenSession& s, int y) {
  std::string text;
  for (int x = 1; x <= ScreenColumns; ++x)
    text.push_back(static_cast<char>(s.terminal.shown.At(x, y).Char));
  return text;
}

// Searches the last frame row by row, so a text is found only if it stands whole on one row.
bool Shows(const test::ScreenSession& s, const std::string& text) {
  for (int y = 1; y <= 25; ++y)
    if (ShownRow(s, y).find(text) != std::string::npos) return true;
  return false;
}

// Files in FOLDER, by name.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory is read in no particular order; sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own session and temporary folder. The keys are queued before the dialog
// starts, and after every run all windows must be closed again, whether the dump was written,
// refused or failed.
class CoreDump : public ::testing::Test {
 protected:
  CoreDump() {
    World& w = s.world();
    std::fill_n(w.arena.Core.begin(), 8000, EmptyCell);
    // Each cell's A field is its own address, so no two lines of a dump are alike and a skipped,
    // repeated or misplaced cell is noticed.
    for (unsigned a = 0; a < 8000; ++a) w.arena.Core[a].A = static_cast<uint16_t>(a);
    w.debugger.DumpFileName = (dir.path() / "CORE.LST").string();
  }

  // Runs the dialog on START..END with KEYS typed.
  void Run(std::string_view keys, uint16_t start, uint16_t end,
           const FreeSpaceProbe& probe = Plenty) {
    s.terminal.Type(keys);
    DumpCoreDialog(s.session(), start, end, probe);
    EXPECT_EQ(s.screen().WindowDepth(), 0);
  }

  std::string Line(unsigned address) {
    // Four digits, a blank and the closing zero fit the buffer, as addresses here stay below 8000.
    // The prefix of 5 and CellText's 18 characters give lines of 23.
    char number[8];
    std::snprintf(number, sizeof number, "%4u ", address);
    return number + CellText(s.world().arena.Core[address], s.world().settings);
  }

  test::ScreenSession s;
  test::TempDir dir;
};

TEST_F(CoreDump, WritesEveryCellFromStartToEndAroundTheCore) {
  struct Case {
    uint16_t start, end;
    std::vector<unsigned> addresses;  // empty: the whole core from START
    const char* required;
  };
  std::vector<unsigned> whole;
  // Counting past the end and taking the remainder gives the wrapped order: 100 to 7999, then 0 to
  // 99. A dump whose end is just before its start therefore covers the whole core.
  for (unsigned a = 100; a < 8100; ++a) whole.push_back(a % 8000);
  const Case cases[] = {
      {100, 99, whole, " Disk space required: 196Kb"},
      {5, 5, {5}, " Disk space required: 1Kb"},
      {7999,
       18,
       {7999, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       " Disk space required: 1Kb"},
  };
  for (const Case& c : cases) {
    Run("\r", c.start, c.end);
    const std::vector<std::string> lines = Lines(ReadAll(dir.path() / "CORE.LST"));
    // Ten header lines come before the first cell: nine that begin with a semicolon and an empty
    // one. The ASSERT guards the indexing below.
    ASSERT_EQ(lines.size(), 10 + c.addresses.size()) << c.start;
    for (size_t i = 0; i < c.addresses.size(); ++i) {
      EXPECT_EQ(lines[10 + i], Line(c.addresses[i])) << c.start;
      EXPECT_EQ(lines[10 + i].size(), 23u);
    }
    // Without this the next case would meet an existing file and be asked about replacing it, a
    // question its single Enter does not answer.
    fs::remove(dir.path() / "CORE.LST");
  }
  // A literal line, since the expected lines above are themselves built with CellText.
  EXPECT_EQ(Line(5), "   5 DAT      5 ,     0");
}

TEST_F(CoreDump, TheHeaderDescribesTheBattleAndTheMoment) {
  World& w = s.world();
  w.warriors[0].FileName = "./alpha.red";
  w.warriors[1].FileName = "warriors/BETA.RED";
  w.warriors[0].Location = 1234;
  w.warriors[1].Location = 0;
  for (uint8_t turn : {0, 1}) {
    w.battle.FirstTurn = turn;
    // The two counters make 103 steps, and 103 / 2 rounded down is the 51 expected in the header;
    // RemainingSteps alone would give 50 when rounded down.
    w.battle.RemainingSteps = 101;
    w.battle.BatchLeft = 2;
    // The second dump replaces the first.
    Run(turn == 0 ? "\r" : "\ry", 0, 0);
    const std::vector<std::string> lines = Lines(ReadAll(dir.path() / "CORE.LST"));
    const std::vector<std::string> expected = {
        ";Core Dump",
        ";",
        ";Warrior 1: ./alpha.red",
        ";Warrior 2: warriors/BETA.RED",
        ";",
        ";Location 1: 1234",
        ";Location 2: 0",
        turn == 0 ? ";First turn: 1st warrior" : ";First turn: 2nd warrior",
        ";Remaining cycle: 51",
        "",
        Line(0),
    };
    EXPECT_EQ(lines, expected);
  }
}

TEST(CoreDumpDialog, ShowsItsFieldsAndTakesOnlyAddressesInTheCore) {
  struct Case {
    std::string keys;  // typed before a key that cancels
    const char* starting;
    const char* ending;
  };
  // The core has 8000 cells, so 7999 is the highest address taken, and 8000 leaves the old value.
  // An empty entry and Esc keep it too. The last case is built with an explicit length of 9
  // because it contains a zero byte; its extended key must not cancel the dialog, or q would be
  // left over.
  const Case cases[] = {
      {"", " Starting address: 100", " Ending address  : 99"},
      {"s42\r", " Starting address: 42", " Ending address  : 99"},
      {"S8000\r", " Starting address: 100", " Ending address  : 99"},
      {"S\r", " Starting address: 100", " Ending address  : 99"},
      {"S7\x1b", " Starting address: 100", " Ending address  : 99"},
      {"e7999\r", " Starting address: 100", " Ending address  : 7999"},
      {"E99999\r", " Starting address: 100", " Ending address  : 99"},
      {std::string("s00012\r\0H", 9), " Starting address: 12", " Ending address  : 99"},
  };
  for (const Case& c : cases) {
    test::ScreenSession t;
    t.terminal.Type(c.keys);
    t.terminal.Type("q");
    DumpCoreDialog(t.session(), 100, 99, Plenty);
    EXPECT_TRUE(t.terminal.keys.empty()) << c.keys;
    EXPECT_EQ(t.screen().WindowDepth(), 0);
    // The frame at the wait that q answered: the window spans (16, 9) to
    // (64, 14), its interior columns 17-63.
    auto interior = [&](int y) { return ShownRow(t, y).substr(16, 47); };
    // Pads each half to its own width, 29 + 18 = 47, so that together they cover the full interior
    // row.
    auto padded = [](std::string text, size_t width) {
      text.resize(width, ' ');
      return text;
    };
    EXPECT_EQ(interior(10), padded(c.starting, 29) + padded("<ENTER>: Accept", 18)) << c.keys;
    EXPECT_EQ(interior(11), padded(c.ending, 29) + padded("<OTHER>: Cancel", 18)) << c.keys;
    EXPECT_EQ(interior(12), padded(" Filename: CORE.LST", 47)) << c.keys;
    EXPECT_EQ(t.terminal.shown.At(16, 9).Char, 0xDA);
    EXPECT_EQ(ShownRow(t, 9).substr(34, 11), " Dump core ");
  }
  // The key letters stand out from the rest of the text.
  test::ScreenSession t;
  // No key is typed, so the dialog closes at its first wait. The range 0 to 7999 is the whole core
  // without wrapping and needs the same 196Kb as 100 to 99.
  DumpCoreDialog(t.session(), 0, 7999, Plenty);
  // Pairs of column and attribute on either side of each colour change: S stands at 18, and
  // "<ENTER>" runs from 46 to 52.
  const std::pair<int, uint8_t> attrs[] = {{17, 0x75}, {18, 0x75}, {19, 0x71}, {45, 0x71},
                                           {46, 0x75}, {52, 0x75}, {53, 0x71}, {63, 0x71}};
  for (auto [x, attr] : attrs) EXPECT_EQ(t.terminal.shown.At(x, 10).Attr, attr) << x;
  EXPECT_EQ(ShownRow(t, 13).substr(16, 29), " Disk space required: 196Kb  ");
  EXPECT_EQ(t.terminal.shown.At(17, 13).Attr, 0x71);
}

// Makes every file write past LIMIT bytes fail, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. With the signal ignored, the write fails with EFBIG
    // instead, which gives the "File too large" message the test looks for.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The copy keeps the hard limit as it was, because an ordinary
    // process could not raise that again.
    rlimit small = saved_;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the signal handler does, so that no write can meet the small
    // limit while the signal is deadly again.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(CoreDump, ARefusedOrFailedDumpLeavesTheOldFileAsItWas) {
  struct Case {
    const char* name;
    const char* keys;
    FreeSpaceProbe probe;
    rlim_t sizeLimit;  // 0: none
    const char* message;
  };
  // Start 100, End 99: 8000 cells need 201024 bytes.
  const Case cases[] = {
      {"replace refused", "\rn", Plenty, 0, " File exist! Replace(Y/N) ? "},
      {"replace answered by another key", "\r\r", Plenty, 0, " File exist! Replace(Y/N) ? "},
      {"free space equal to the need", "\ry", Room(201024), 0, "Insufficient disk space"},
      {"write fails half way", "\ry", Plenty, 65536, ": File too large"},
  };
  for (const Case& c : cases) {
    // A folder for each case, so that a file left behind by one cannot hide in the listing of
    // another.
    test::TempDir folder;
    const std::string old = folder.Write("CORE.LST", "old dump\r\n");
    s.world().debugger.DumpFileName = old;
    {
      // The limit holds for the whole process, so the block ends it before the results are
      // checked.
      const FileSizeLimit limit(c.sizeLimit ? c.sizeLimit : RLIM_INFINITY);
      Run(c.keys, 100, 99, c.probe);
    }
    EXPECT_TRUE(Shows(s, c.message)) << c.name;
    // The old text must survive even when the write breaks off at 65536 of 201024 bytes, and the
    // listing below shows that no partial or temporary file stays behind.
    EXPECT_EQ(ReadAll(old), "old dump\r\n") << c.name;
    EXPECT_EQ(Listing(folder.path()), std::vector<std::string>{"CORE.LST"}) << c.name;
  }
}

TEST_F(CoreDump, ReplacingNeedsYesAndOneByteMoreThanTheNeed) {
  for (const char* answer : {"y", "Y"}) {
    const std::string old = dir.Write("CORE.LST", "old dump\r\n");
    // 8000 lines of 23 characters plus CR LF make 200000 bytes, and the need is 1024 more. The
    // free space must exceed it: 201024 is refused in the test above, 201025 is enough.
    Run(std::string("\r") + answer, 100, 99, Room(201025));
    EXPECT_EQ(Lines(ReadAll(old)).size(), 8010u) << answer;
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"CORE.LST"}) << answer;
  }
}

// What a folder holds, by relative path: each entry's kind and permission
// bits, owner and group, links to it, and where a link points.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat st {};
    // lstat describes a link itself and not its target, so a link that was replaced by a file
    // changes the entry. Size and times are left out, since a successful dump may change them.
    lstat(entry.path().c_str(), &st);
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" +
                       std::to_string(st.st_gid) + " " + std::to_string(st.st_nlink);
    if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(entry.path()).string();
    entries[fs::relative(entry.path(), folder).string()] = what;
  }
  return entries;
}

// stat follows links. If it fails, the zeroed structure makes the result 0.
ino_t Inode(const fs::path& file) {
  struct stat st {};
  stat(file.c_str(), &st);
  return st.st_ino;
}

// An ordinary user's ids, which root can take for a while.
constexpr uid_t Nobody = 65534;

// For the life of the object, an ordinary user: root takes nobody's ids; any
// other user is one already.
class OrdinaryUser {
 public:
  OrdinaryUser() {
    if (geteuid() != 0) return;
    // The group changes first: once the user id is no longer root's, the process may not change
    // its group. Only the effective ids are set, which leaves the way back open.
    switched_ = setegid(Nobody) == 0;
    if (switched_ && seteuid(Nobody) != 0) {
      // Half a switch would leave root with a foreign group, so the group is taken back if the
      // user id cannot be changed.
      setegid(0);
      switched_ = false;
    }
  }
  ~OrdinaryUser() {
    if (!switched_) return;
    // In the opposite order to the constructor, since setting the group back needs root's rights
    // again.
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // Asks for the current id and not for switched_, so it also holds for a user who was never root,
  // and is false when root could not change.
  bool Is() const { return geteuid() != 0; }

 private:
  bool switched_ = false;
};

TEST_F(CoreDump, OnlyARegularFileIsReplacedAndEverythingElseIsLeftAsItWas) {
  enum class Target {
    File,
    Fifo,
    Device,
    Folder,
    LinkToFile,
    DanglingLink,
    MissingFolder,
    ReadOnly,
    ReadOnlyFile,
    ForeignFile,
    HardLinked,
    FileInReadOnlyFolder
  };
  // Who dumps: anyone, root, or an ordinary user (root takes nobody's ids).
  enum class Who { Anyone, Root, User };
  struct Case {
    const char* name;
    Target target;
    const char* answer;   // to the question, if any
    std::string message;  // "" + the reason after "Cannot write NAME: "
    bool dumped;          // the dump stands in the regular file
    Who who = Who::Anyone;
    bool inPlace = false;  // written where it stands: the same file, links and owner
  };
  // Messages that begin with a colon are only the reason; the name is put in front of them below,
  // because it differs with each temporary folder.
  const std::string replace = " File exist! Replace(Y/N) ? ";
  const Case cases[] = {
      {"a file, answered no", Target::File, "n", replace, false},
      {"a file, answered yes", Target::File, "y", replace, true},
      {"a FIFO", Target::Fifo, "", ": not a regular file", false},
      {"a device node", Target::Device, "", ": not a regular file", false, Who::Root},
      {"a folder", Target::Folder, "", ": not a regular file", false},
      {"a link to a file, answered yes", Target::LinkToFile, "y", replace, true},
      {"a link to a file, answered no", Target::LinkToFile, "n", replace, false},
      {"a link to nothing", Target::DanglingLink, "", ": a link to a missing file", false},
      {"a missing folder", Target::MissingFolder, "", ": No such file or directory", false},
      {"a read-only folder", Target::ReadOnly, "", ": Permission denied", false, Who::User},
      {"a file of mode 0444", Target::ReadOnlyFile, "", ": Permission denied", false, Who::User},
      {"root, a file of another owner", Target::ForeignFile, "y", replace, true, Who::Root, true},
      {"a writable file of another owner", Target::ForeignFile, "y", replace, true, Who::User,
       true},
      {"a file with two links", Target::HardLinked, "y", replace, true, Who::Anyone, true},
      {"a writable file in a read-only folder", Target::FileInReadOnlyFolder, "y", replace, true,
       Who::User, true},
  };
  // Read once before any case changes the ids.
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A device node and a file given to another owner need root.
    if (c.who == Who::Root && !root) {
      std::cout << "[  SKIPPED ] " << c.name << ": needs root\n";
      continue;
    }
    test::TempDir folder;
    const fs::path& d = folder.path();
    // Open to the ordinary user, as /tmp is.
    fs::permissions(d, fs::perms::all);
    fs::path name = d / "CORE.LST";
    // Stays empty for targets without a regular file; the inode and contents are then not checked.
    fs::path file;  // the regular file the dump may replace
    switch (c.target) {
      case Target::File: file = name; break;
      case Target::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0640), 0); break;
      case Target::Device: ASSERT_EQ(mknod(name.c_str(), S_IFCHR | 0640, makedev(1, 7)), 0); break;
      case Target::Folder: fs::create_directory(name); break;
      case Target::LinkToFile:
        file = d / "real.lst";
        fs::create_symlink("real.lst", name);
        break;
      case Target::DanglingLink: fs::create_symlink("nowhere.lst", name); break;
      // The folder "gone" is never created, so the path cannot be opened.
      case Target::MissingFolder: name = d / "gone" / "CORE.LST"; break;
      case Target::ReadOnly:
        fs::create_directory(d / "ro");
        name = d / "ro" / "CORE.LST";
        break;
      case Target::ReadOnlyFile:
      case Target::ForeignFile:
      case Target::HardLinked: file = name; break;
      case Target::FileInReadOnlyFolder:
        fs::create_directory(d / "ro");
        file = name = d / "ro" / "CORE.LST";
        break;
    }
    if (!file.empty()) {
      folder.Write(fs::relative(file, d), "old dump\r\n");
      // A fixed mode of 0640, whatever the umask, gives the snapshot a known value to find
      // unchanged after the replacement.
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    // Permissions, owner and extra links come in a second pass, because the old file has to be
    // written first: a read-only folder would not let it be created.
    switch (c.target) {
      case Target::ReadOnlyFile:
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        break;
      case Target::ForeignFile:
        // Writable by all: the user's own, given to another; the user's, root's.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::group_write |
                                  fs::perms::others_read | fs::perms::others_write);
        if (c.who == Who::Root) {
          ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
        }
        break;
      case Target::HardLinked: fs::create_hard_link(file, d / "other.lst"); break;
      case Target::FileInReadOnlyFolder:
        // All bits without the execute ones, 0777 less 0111, is 0666: the file itself can be
        // written by anyone.
        fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                 fs::perms::others_exec));
        // This case needs the read-only folder as well as the writable file in it.
        [[fallthrough]];
      case Target::ReadOnly:
        // Mode 0555 lets the user enter and list the folder but not create, rename or delete
        // anything in it, so a dump can only be written into the file that is already there.
        fs::permissions(d / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        break;
      default: break;
    }
    // Taken after all the preparation, so that any difference later comes from the dump.
    const auto before = Snapshot(d);
    const ino_t inode = file.empty() ? 0 : Inode(file);
    s.world().debugger.DumpFileName = name.string();
    {
      // The optional lives only in this block. Leaving it returns to root's ids before the files
      // are checked and the folder is cleaned up.
      std::optional<OrdinaryUser> user;
      if (c.who == Who::User) {
        user.emplace();
        if (!user->Is()) {
          std::cout << "[  SKIPPED ] " << c.name << ": root cannot take an ordinary user's ids\n";
          continue;
        }
      }
      Run(std::string("\r") + c.answer, 0, 10);
    }

    const std::string message =
        c.message.front() == ':' ? "Cannot write " + name.string() + c.message : c.message;
    // A long folder name can make the message too wide for one row, so only its first 76
    // characters are looked for.
    EXPECT_TRUE(Shows(s, message.substr(0, 76))) << message;
    // The same entries of the same kinds and modes, links to the same.
    EXPECT_EQ(Snapshot(d), before);
    if (!file.empty()) {
      const std::string text = ReadAll(file);
      if (c.dumped)
        EXPECT_TRUE(text.starts_with(";Core Dump\r\n")) << text.substr(0, 20);
      else
        EXPECT_EQ(text, "old dump\r\n");
      // The same inode means that the file was written where it stands. A new file renamed over it
      // would have its own inode, would take the writer's ownership, and would leave a second hard
      // link pointing at the old contents.
      if (c.inPlace) {
        EXPECT_EQ(Inode(file), inode);
      }
    }
    // An ordinary user's temporary folder could not be emptied otherwise.
    if (fs::exists(d / "ro")) fs::permissions(d / "ro", fs::perms::owner_all);
  }
}

TEST_F(CoreDump, ANameWithADriveLetterIsRefused) {
  s.world().debugger.DumpFileName = "A:CORE.LST";
  Run("\r", 0, 10);
  EXPECT_TRUE(Shows(s, "Cannot write A:CORE.LST: there are no drive letters here"));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // The name must not be taken as an ordinary file name in the current folder either.
  EXPECT_FALSE(fs::exists("A:CORE.LST"));
}

// The name typed in the dialog: "\" separates folders, and an existing
// folder is found whatever the case of its name.
TEST_F(CoreDump, TheTypedNameStaysAndFindsItsFolderIgnoringCase) {
  fs::create_directory(dir.path() / "dumps");
  // The typed name is relative, so the test moves into the temporary folder. The current folder
  // belongs to the whole process and is put back before the checks.
  const fs::path home = fs::current_path();
  fs::current_path(dir.path());
  // f opens the name field, the first Enter ends it and the second accepts the dialog. The doubled
  // backslash is a single one in the typed name.
  Run("fDUMPS\\OUT.LST\r\r", 0, 0);
  fs::current_path(home);
  // The setting keeps the name as typed, upper case and backslash included, although the file
  // itself lands in the folder named in lower case.
  EXPECT_EQ(s.world().debugger.DumpFileName, "DUMPS\\OUT.LST");
  EXPECT_EQ(Lines(ReadAll(dir.path() / "dumps" / "OUT.LST")).back(), Line(0));
  // An empty field keeps the name.
  Run("f\rq", 0, 0);
  EXPECT_EQ(s.world().debugger.DumpFileName, "DUMPS\\OUT.LST");
}

TEST_F(CoreDump, TheProgressWindowCountsUpToAHundred) {
  Run("\r", 100, 99);
  // The last frame shown is the progress window's last step.
  EXPECT_EQ(ShownRow(s, 12).substr(29, 20), " Dumping Core  100% ");
  EXPECT_EQ(ShownRow(s, 11).substr(34, 11), " Dump Core ");
  EXPECT_EQ(s.terminal.shown.At(29, 11).Char, 0xDA);
  EXPECT_EQ(s.terminal.shown.At(51, 13).Char, 0xD9);
  EXPECT_EQ(s.terminal.shown.At(30, 12).Attr, 0x07);
}

}  // namespace
}  // namespace skarmix
