// The result store on its own: keys, persistence, and files it must refuse.
#include "hill/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hill/round_draw.h"
#include "support/temp_dir.h"

namespace skarmix {
namespace {

using test::TempDir;

// Drives ResultStore directly with made-up warriors and results, without fighting any round.
// Results are saved and looked up by index into the shared list Warriors; Held reads them through
// the store itself, while Query and Change open connections of their own and so see only committed
// data. Tests therefore commit, or close the store, before they look at its file from outside.
// Warrior fills in code and start before it calls CodeHash, which takes the warrior as it then
// stands.
HillWarrior Warrior(std::vector<CoreCell> code, uint16_t start = 0) {
  HillWarrior w;
  w.Code = std::move(code);
  w.StartOffset = start;
  w.Hash = CodeHash(w);
  return w;
}

// 0 and 1: two warriors; 2: warrior 0 with one field changed; 3: warrior 0
// starting elsewhere; 4: warrior 0 under another name and file.
const std::vector<HillWarrior> Warriors = [] {
  std::vector<HillWarrior> w = {
      Warrior({{MOV, 0, 1}}), Warrior({{ADD, 4, 3}, {MOV, 2, 2}, {JMP, 2, 0}}),
      Warrior({{MOV, 0, 2}}), Warrior({{MOV, 0, 1}}, 1), Warrior({{MOV, 0, 1}})};
  // Set after the hash was taken, so this warrior keeps the same hash as warrior 0.
  w[4].File = "renamed.red";
  w[4].Name = "Renamed";
  return w;
}();

// The results saved under this key each add up to 100, the number of rounds passed to the store
// beside it.
const std::string RunKey = "rounds=100 seed=7";

// What STORE holds for warrior W1 against W2, as "wins1 wins2 ties".
std::string Held(ResultStore& store, int w1, int w2) {
  std::optional<PairResult> r = store.Find(Warriors, {w1, w2});
  if (!r) return "none";
  // The result must name the pair in the order asked for, even if it was saved the other way
  // round.
  EXPECT_EQ(r->pairing.warrior1, w1);
  EXPECT_EQ(r->pairing.warrior2, w2);
  return std::to_string(r->wins1) + " " + std::to_string(r->wins2) + " " + std::to_string(r->ties);
}

std::string Contents(const std::string& path) {
  // Binary mode, so that files can be compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One value from the store through a plain connection of its own.
std::string Query(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // Opened read-only, so that a look at the store can neither create the file nor change it.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // Stands for a statement that does not compile or gives no row, and cannot be mistaken for a
  // count of 0.
  std::string value = "(none)";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The text belongs to the statement and is gone after this call, which is why it was copied into
  // value first.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

TEST(ResultStore, KeepsEachPairUnderItsCodesAndRun) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  {
    // The inner block closes this store, so the checks after it read what reached the file and not
    // what was held in memory.
    ResultStore store(path, RunKey, 100);
    EXPECT_EQ(Held(store, 0, 1), "none");
    store.Save(Warriors, {{0, 1}, 10, 80, 10});
    // A warrior against itself is a pair like any other.
    store.Save(Warriors, {{1, 1}, 0, 0, 100});
    EXPECT_EQ(Held(store, 0, 1), "10 80 10");
    // The pair named the other way round is the same pair, seen from the
    // other side: its rounds do not depend on the order.
    EXPECT_EQ(Held(store, 1, 0), "80 10 10");
    // While a run holds it open, another connection reads a WAL database.
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal");
    // The count below comes from another connection, which cannot see the rows before this commit.
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(Query(path, "SELECT count(*) FROM pairs"), "2");
  }
  ResultStore reopened(path, RunKey, 100);
  EXPECT_EQ(Held(reopened, 0, 1), "10 80 10");
  EXPECT_EQ(Held(reopened, 1, 1), "0 0 100");
  // Warrior 1 was saved against itself but warrior 0 was not, and the one must not be found for
  // the other.
  EXPECT_EQ(Held(reopened, 0, 0), "none");
  // Edited code or start: another warrior. Another name and file: the same.
  EXPECT_EQ(Held(reopened, 2, 1), "none");
  EXPECT_EQ(Held(reopened, 3, 1), "none");
  EXPECT_EQ(Held(reopened, 4, 1), "10 80 10");
  // Saving again replaces; each warrior's code is kept once.
  reopened.Save(Warriors, {{4, 1}, 11, 79, 10});
  // Warriors 4 and 0 have the same code, so the result saved for 4 has replaced the earlier one of
  // 0.
  EXPECT_EQ(Held(reopened, 0, 1), "11 79 10");
  EXPECT_TRUE(reopened.Commit());
  EXPECT_EQ(Held(reopened, 1, 4), "79 11 10");
  // Only two different codes were ever saved, that of 0 and 4 and that of 1. Looking for 2 and 3
  // must not have added any.
  EXPECT_EQ(Query(path, "SELECT count(*) FROM warriors"), "2");
}

TEST(ResultStore, RunsOfOtherSettingsAreKeptApart) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  // The store is a temporary that is closed at the end of this statement. Nothing calls Commit, so
  // closing it has to write the result.
  ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 10, 80, 10});
  // Only the seed in the key differs; the file, the codes and the number of rounds are the same.
  ResultStore other(path, "rounds=100 seed=8", 100);
  EXPECT_EQ(Held(other, 0, 1), "none");
  other.Save(Warriors, {{0, 1}, 20, 70, 10});
  EXPECT_EQ(Held(other, 0, 1), "20 70 10");
  ResultStore first(path, RunKey, 100);
  // Saving the same pair under the other key must not have replaced this result.
  EXPECT_EQ(Held(first, 0, 1), "10 80 10");
}

TEST(ResultStore, RefusesFilesItMustNotWrite) {
  struct Case {
    const char* name;
    std::function<std::string(TempDir&)> make;  // makes the file, returns its path
    std::string message;                        // after "Result store PATH"
  } cases[] = {
      {"text",
       [](TempDir& d) {
         return d.Write("hill.db", "a list of warriors, not a database\n" + std::string(2000, 'x'));
       },
       " is not a database."},
      {"another program's database",
       [](TempDir& d) {
         std::string path = (d.path() / "hill.db").string();
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // A valid SQLite file with a foreign table, so the refusal has to come from its contents
         // and not from its format.
         sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return path;
       },
       " is a database of another program."},
      {"read-only store",
       [](TempDir& d) {
         std::string path = (d.path() / "hill.db").string();
         // Saved and closed before the mode changes, which leaves a good store that merely cannot
         // be written.
         ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 1, 2, 97});
         chmod(path.c_str(), 0444);
         return path;
       },
       " is read-only."},
      {"folder",
       [](TempDir& d) {
         std::filesystem::create_directory(d.path() / "hill.db");
         return (d.path() / "hill.db").string();
       },
       " is not a file."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = c.make(dir);
    // A folder has no contents to compare, so its case keeps an empty text here.
    std::string before = std::filesystem::is_regular_file(path) ? Contents(path) : "";
    try {
      ResultStore store(path, RunKey, 100);
      // Reached only if the constructor did not throw.
      ADD_FAILURE() << c.name << ": opened";
    } catch (const ResultsError& e) {
      EXPECT_EQ(e.what(), "Result store " + path + c.message) << c.name;
    }
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(Contents(path), before) << c.name;
    }
    // SQLite makes these side files when it begins to write. Their absence shows that the refusal
    // came first.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
  }
}

TEST(ResultStore, RunsStartingTogetherOnANewFileShareOneStore) {
  // Whether the threads collide is a matter of timing, so the race is tried 20 times.
  for (int attempt = 0; attempt < 20; ++attempt) {
    TempDir dir;
    std::string path = (dir.path() / "hill.db").string();
    // Each thread writes to its own slot and the vector does not grow while they run, so no lock
    // is needed.
    std::vector<std::string> failures(6);
    std::vector<std::thread> runs;
    for (size_t run = 0; run < failures.size(); ++run)
      runs.emplace_back([&, run] {
        // An exception that left the thread's function would end the whole test program, so it is
        // kept as text and checked after the join.
        try {
          ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 1, 2, 97});
        } catch (const ResultsError& e) {
          failures[run] = e.what();
        }
      });
    for (std::thread& run : runs) run.join();
    for (const std::string& failure : failures) EXPECT_EQ(failure, "") << attempt;
  }
}

TEST(ResultStore, AnEmptyFileBecomesAStore) {
  TempDir dir;
  // SQLite takes a file of no bytes for an empty database, so this must not be refused as not
  // being one.
  std::string path = dir.Write("hill.db", "");
  ResultStore store(path, RunKey, 100);
  store.Save(Warriors, {{0, 1}, 1, 2, 97});
  EXPECT_EQ(Held(store, 0, 1), "1 2 97");
}

// Runs SQL on the store at PATH through a connection of its own.
void Change(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  // SQLite allocates the message and the caller frees it; a null pointer is allowed here.
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(ResultStore, RefusesRowsAndVersionsNoRunCouldHaveWritten) {
  // In the second case -5 + 95 + 10 is 100, so the sum is right and only the negative number gives
  // it away. In the third, 10 + 80 + 11 = 101 fails on the sum. The fourth puts text where a
  // number belongs. The two spaces in the messages are there because these warriors have no file
  // or name.
  struct Case {
    std::string sql;
    std::string message;  // empty: the store is fine
  } cases[] = {
      {"UPDATE pairs SET wins1 = -5, wins2 = -5",
       " holds a result of  against  that is not one of 100 rounds (wins -5 and -5, ties 10)."},
      {"UPDATE pairs SET wins1 = -5, wins2 = 95",
       " holds a result of  against  that is not one of 100 rounds (wins "},
      {"UPDATE pairs SET ties = 11",
       " holds a result of  against  that is not one of 100 rounds (wins 10 and 80, ties 11)."},
      {"UPDATE pairs SET ties = 'ten'",
       " holds a result of  against  that is not one of 100 rounds (wins 10 and 80, ties ten)."},
      {"PRAGMA user_version = 2", " is of a version this program does not know (2)."},
      {"PRAGMA user_version = -1", " is of a version this program does not know (-1)."},
      // Made before the version was kept: the same tables.
      {"PRAGMA user_version = 0", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string path = (dir.path() / "hill.db").string();
    ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 10, 80, 10});
    Change(path, c.sql);
    try {
      ResultStore store(path, RunKey, 100);
      // The try block covers both opening and finding, because a bad version and a bad row need
      // not be noticed at the same step.
      EXPECT_EQ(Held(store, 0, 1), "10 80 10") << c.sql;
      EXPECT_EQ(c.message, "") << c.sql;
    } catch (const ResultsError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Result store " + path + c.message))
          << c.sql << ": " << e.what();
      // Needed for the case with an empty message, where the check above would accept any refusal
      // that names the store.
      EXPECT_NE(c.message, "") << c.sql;
    }
  }
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  ResultStore(path, RunKey, 100);
  // A new store carries version 1 from the moment it is opened, before any result is saved.
  EXPECT_EQ(Query(path, "PRAGMA user_version"), "1");
}

TEST(ResultStore, ResultsAreCommittedInGroups) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  ResultStore store(path, RunKey, 100);
  // Warrior 0 meets four opponents. Warrior 4 has the same code as 0, so that pair is a match of
  // one code against itself and still a row of its own.
  for (int w = 1; w < 5; ++w) store.Save(Warriors, {{0, w}, 50, 50, 0});
  // Saved at once after opening: not yet committed, but found.
  EXPECT_EQ(Query(path, "SELECT count(*) FROM pairs"), "0");
  EXPECT_EQ(store.Uncommitted(), 4u);
  EXPECT_EQ(Held(store, 0, 2), "50 50 0");
  // Waits out the interval between commits, so that CommitDue finds one due.
  std::this_thread::sleep_for(ResultStore::CommitEvery);
  store.CommitDue();
  EXPECT_EQ(Query(path, "SELECT count(*) FROM pairs"), "4");
  EXPECT_EQ(store.Uncommitted(), 0u);
  store.Save(Warriors, {{1, 2}, 50, 50, 0});
  // Commit does not wait for the interval: the fifth pair is in the file at once.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(Query(path, "SELECT count(*) FROM pairs"), "5");
}

TEST(ResultStore, AStopEndsAWaitForAnotherRunsLock) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 10, 80, 10});
  sqlite3* other = nullptr;
  sqlite3_open(path.c_str(), &other);
  // Holds the write lock from another connection, so the store can be read but not written.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The wait is told once, and the stop comes as the user reads it.
  int told = 0;
  // The first function answers whether to stop and the second is told of the wait. The stop says
  // yes as soon as the wait has been told.
  StoreWait wait{[&told] { return told > 0; }, [&told] { ++told; }};
  ResultStore store(path, RunKey, 100, wait);
  EXPECT_EQ(told, 1);
  // Read only: what it holds is found, what is saved is not kept.
  EXPECT_EQ(Held(store, 0, 1), "10 80 10");
  store.Save(Warriors, {{0, 2}, 10, 80, 10});
  // Must report failure, since the store gave up its wait for the lock and the result cannot reach
  // the file.
  EXPECT_FALSE(store.Commit());
  // The result that could not be kept still counts as uncommitted.
  EXPECT_EQ(store.Uncommitted(), 1u);
  // The failed commit must not start another wait with another message.
  EXPECT_EQ(told, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

TEST(ResultStore, AFolderItMayNotWriteIsNamed) {
  // Root may write any folder.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only folders";
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  // The store is made while the folder can still be written, so that opening it again is what
  // fails.
  ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 10, 80, 10});
  // The folder can still be read and entered, but no file can be created in it, and the store
  // needs a log file beside it.
  chmod(dir.path().c_str(), 0555);
  try {
    ResultStore store(path, RunKey, 100);
    ADD_FAILURE() << "opened";
  } catch (const ResultsError& e) {
    EXPECT_EQ(e.what(), "Result store " + path + ": the folder " + dir.path().string() +
                            " may not be written, and the store keeps its log there.");
  }
  // Gives the right to write back, as without it the files in the folder could not be removed.
  chmod(dir.path().c_str(), 0755);
}

TEST(ResultStore, KeepsWhatTheChallengeReportNeedsAndUpgradesAnEarlierStore) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  // The last three numbers are cyclesRun, firstWin1 and firstWin2. The first is too large for 32
  // bits, so a narrower column or variable on the way would show.
  ResultStore(path, RunKey, 100).Save(Warriors, {{0, 1}, 10, 80, 10, 123456789012, 3, 1});
  {
    ResultStore store(path, RunKey, 100);
    std::optional<PairResult> held = store.Find(Warriors, {0, 1});
    // Stops here if nothing was found, as the lines below read through the optional.
    ASSERT_TRUE(held);
    EXPECT_EQ(held->cyclesRun, 123456789012);
    EXPECT_EQ(held->firstWin1, 3);
    EXPECT_EQ(held->firstWin2, 1);
  }
  // A store as an earlier version made it, without those columns.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  // Dropping columns leaves user_version as it was, so the store has to notice the missing columns
  // themselves.
  for (const char* column : {"cycles_run", "first_win1", "first_win2"})
    ASSERT_EQ(sqlite3_exec(db, (std::string("ALTER TABLE pairs DROP COLUMN ") + column).c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  sqlite3_close(db);
  ResultStore upgraded(path, RunKey, 100);
  // Its pairs lack the report's numbers: fought again, then kept whole.
  EXPECT_EQ(Held(upgraded, 0, 1), "none");
  upgraded.Save(Warriors, {{0, 1}, 10, 80, 10, 5000, 3, 1});
  EXPECT_EQ(Held(upgraded, 0, 1), "10 80 10");
  EXPECT_TRUE(upgraded.Commit());
  // The old row had no such number. Reading 5000 shows that the column is back and the new result
  // has taken that row's place.
  EXPECT_EQ(Query(path, "SELECT cycles_run FROM pairs"), "5000");
}

}  // namespace
}  // namespace skarmix
