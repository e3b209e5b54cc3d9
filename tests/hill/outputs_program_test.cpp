// Where the round robin's files go (--rounds-log, --results): a file is
// replaced only when it is a regular file, a pipe is written straight, and no
// output may be the store, a warrior or another output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "hill/hill_run.h"

namespace skarmix {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Every entry of DIR (links not followed) with what it holds, to show that
// a refused run changed nothing.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink())
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      entries[name] = Contents(entry.path());
    else
      entries[name] = "(other)";
  }
  return entries;
}

// Reads a FIFO while a run writes into it. It opens without waiting, so that
// a run that never opens the FIFO leaves the test no reader to wait for.
class FifoReader {
 public:
  explicit FifoReader(const fs::path& fifo) {
    fd_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    thread_ = std::thread([this] { Read(); });
  }
  // What came through, once the run is over.
  std::string Finish() {
    done_ = true;
    thread_.join();
    close(fd_);
    return text_;
  }

 private:
  void Read() {
    for (;;) {
      const bool last = done_;
      pollfd poller{fd_, POLLIN, 0};
      poll(&poller, 1, 20);
      char buffer[4096];
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n > 0) text_.append(buffer, static_cast<size_t>(n));
      if (n <= 0 && last) return;
    }
  }

  int fd_ = -1;
  std::atomic<bool> done_{false};
  std::string text_;
  std::thread thread_;
};

const char* const Outputs[] = {"--rounds-log", "--results"};

TEST(HillOutputs, APipeIsWrittenStraightAndStaysAPipe) {
  for (const char* option : Outputs) {
    HillDir dir;
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    FifoReader reader(dir.path() / "fifo");
    ProgramResult r = Hill(With({option, "fifo"}, Four), dir);
    const std::string text = reader.Finish();
    EXPECT_EQ(r.code, 0) << option << r.err;
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo")) << option;
    EXPECT_GE(std::ranges::count(text, '\n'), 6) << option;
  }
}

TEST(HillOutputs, ALinkIsWrittenThroughAndTheFileKeepsItsMode) {
  for (const char* option : Outputs) {
    HillDir dir;
    dir.Write("real", "old\n");
    chmod((dir.path() / "real").c_str(), 0604);
    fs::create_symlink("real", dir.path() / "link");
    ProgramResult r = Hill(With({option, "link"}, Four), dir);
    EXPECT_EQ(r.code, 0) << option << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link")) << option;
    EXPECT_GE(std::ranges::count(Contents(dir.path() / "real"), '\n'), 6) << option;
    EXPECT_EQ(fs::status(dir.path() / "real").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read)
        << option;
  }
}

// Each refused before anything is written: the store is not made, no other
// output is begun, and what stood at the names stays.
TEST(HillOutputs, WhatAnOutputMustNotReplaceIsRefusedBeforeAnyWrite) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--rounds-log", "dangling"},
       "Can't write the rounds log dangling: a link to a missing file"},
      {{"--results", "dangling"}, "Can't write the results to dangling: a link to a missing file"},
      {{"--rounds-log", "folder"}, "Can't write the rounds log folder: a folder"},
      {{"--results", "folder"}, "Can't write the results to folder: a folder"},
      {{"--db", "s.db", "--results", "s.db"},
       "Can't write the results to s.db: it is the result store"},
      {{"--db", "t.db", "--rounds-log", "./T.DB"},
       "Can't write the rounds log ./T.DB: it is the result store"},
      {{"--results", "r.jsonl", "--rounds-log", "r.jsonl"},
       "Can't write the rounds log r.jsonl: it is the results file"},
      {{"--results", "new.jsonl", "--rounds-log", "./new.jsonl"},
       "Can't write the rounds log ./new.jsonl: it is the results file"},
      {{"--results", "./imp.red"},
       "Can't write the results to ./imp.red: it is the warrior ./imp.red"},
      {{"--rounds-log", "DWARF4.RED"},
       "Can't write the rounds log DWARF4.RED: it is the warrior ./dwarf4.red"},
      {{"--db", "./imp.red"}, "Result store ./imp.red is the warrior ./imp.red"},
  };
  // A store from an earlier run, made once.
  HillDir earlier;
  ASSERT_EQ(Hill(With({"--db", "t.db"}, Four), earlier).code, 0);
  for (const Case& c : cases) {
    HillDir dir;
    fs::create_symlink("missing/none", dir.path() / "dangling");
    fs::create_directory(dir.path() / "folder");
    dir.Write("s.db", "");
    dir.Write("r.jsonl", "kept\n");
    fs::copy_file(earlier.path() / "t.db", dir.path() / "t.db");
    const std::map<std::string, std::string> before = Snapshot(dir);
    // A store of its own where the case names none, to show it is not made.
    const bool store = std::ranges::find(c.args, "--db") != c.args.end();
    ProgramResult r = Hill(With(store ? c.args : With(c.args, {"--db", "new.db"}), Four), dir);
    EXPECT_EQ(r.code, 1) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, c.err + ".\n");
    EXPECT_EQ(Snapshot(dir), before) << c.err;
  }
}

TEST(HillOutputs, AQuitLeavesNoHalfWrittenLogBehind) {
  HillDir dir;
  // Where the file system has no unnamed files, the log has a temporary
  // name until it is whole.
  const int unnamed = open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (unnamed < 0) GTEST_SKIP() << "no unnamed files on this file system";
  close(unnamed);
  RunOptions options;
  bool sent = false;
  // Once two pairs are in: the log is being written.
  options.watch = [&sent](pid_t pid, const std::string& out) {
    if (!sent && std::ranges::count(out, '\n') >= 3) sent = kill(pid, SIGQUIT) == 0;
  };
  // No core file for the quit.
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  const rlimit none{0, core.rlim_max};
  setrlimit(RLIMIT_CORE, &none);
  ProgramResult r =
      Hill(With({"--shard", "1/1", "--rounds-log", "log", "--jobs", "1", "-R", "40", "-C", "80000"},
                Five),
           dir, options);
  setrlimit(RLIMIT_CORE, &core);
  ASSERT_TRUE(sent);
  EXPECT_EQ(r.signal, SIGQUIT);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  EXPECT_FALSE(fs::exists(dir.path() / "log"));
}

}  // namespace
}  // namespace skarmix
