// The result store on its own: keys, persistence, and files it must refuse.
#include "hill/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace skarmix {
namespace {

using test::TempDir;

const std::string Imp("\x01\x01\x00\x00\x01\x00", 6);  // code may hold zero bytes
const std::string Dwarf = "dwarf's code";
const std::string RunKey = "rounds=100 seed=7";

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One value from the store through a plain connection of its own.
std::string Query(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string value = "(none)";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

TEST(ResultStore, KeepsEachPairUnderItsCodesAndRun) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  {
    ResultStore store(path, RunKey);
    EXPECT_EQ(store.Find(Imp, Dwarf), std::nullopt);
    store.Save(Imp, Dwarf, {10, 80, 10});
    store.Save(Dwarf, Dwarf, {0, 0, 100});
    EXPECT_EQ(store.Find(Imp, Dwarf), (PairCounts{10, 80, 10}));
    // Warrior 1 and 2 fight different rounds: the swapped pair is another.
    EXPECT_EQ(store.Find(Dwarf, Imp), std::nullopt);
    // While a run holds it open, another connection reads a WAL database.
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Query(path, "SELECT count(*) FROM pairs"), "2");
  }
  ResultStore reopened(path, RunKey);
  EXPECT_EQ(reopened.Find(Imp, Dwarf), (PairCounts{10, 80, 10}));
  EXPECT_EQ(reopened.Find(Dwarf, Dwarf), (PairCounts{0, 0, 100}));
  EXPECT_EQ(reopened.Find(Imp, Imp), std::nullopt);
  // The code differs by one byte: another warrior.
  EXPECT_EQ(reopened.Find(Imp.substr(0, 5) + "\x01", Dwarf), std::nullopt);
  // Saving again replaces; each warrior's code is kept once.
  reopened.Save(Imp, Dwarf, {11, 79, 10});
  EXPECT_EQ(reopened.Find(Imp, Dwarf), (PairCounts{11, 79, 10}));
  EXPECT_EQ(Query(path, "SELECT count(*) FROM warriors"), "2");
}

TEST(ResultStore, RunsOfOtherSettingsAreKeptApart) {
  TempDir dir;
  std::string path = (dir.path() / "hill.db").string();
  {
    ResultStore store(path, RunKey);
    store.Save(Imp, Dwarf, {10, 80, 10});
  }
  ResultStore other(path, "rounds=100 seed=8");
  EXPECT_EQ(other.Find(Imp, Dwarf), std::nullopt);
  other.Save(Imp, Dwarf, {20, 70, 10});
  EXPECT_EQ(other.Find(Imp, Dwarf), (PairCounts{20, 70, 10}));
  EXPECT_EQ(ResultStore(path, RunKey).Find(Imp, Dwarf), (PairCounts{10, 80, 10}));
}

TEST(ResultStore, RefusesFilesItMustNotWrite) {
  struct Case {
    const char* name;
    std::function<std::string(TempDir&)> make;  // makes the file, returns its path
    std::string message;                        // after "Result store PATH"
  } cases[] = {
      {"text",
       [](TempDir& d) { return d.Write("hill.db", "a list of warriors, not a database\n" + std::string(2000, 'x')); },
       " is not a database."},
      {"another program's database",
       [](TempDir& d) {
         std::string path = (d.path() / "hill.db").string();
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return path;
       },
       " is a database of another program."},
      {"read-only store",
       [](TempDir& d) {
         std::string path = (d.path() / "hill.db").string();
         ResultStore(path, RunKey).Save(Imp, Dwarf, {1, 2, 3});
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
    std::string before = std::filesystem::is_regular_file(path) ? Contents(path) : "";
    try {
      ResultStore store(path, RunKey);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.what(), "Result store " + path + c.message) << c.name;
    }
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(Contents(path), before) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
  }
}

TEST(ResultStore, AnEmptyFileBecomesAStore) {
  TempDir dir;
  std::string path = dir.Write("hill.db", "");
  ResultStore store(path, RunKey);
  store.Save(Imp, Dwarf, {1, 2, 3});
  EXPECT_EQ(store.Find(Imp, Dwarf), (PairCounts{1, 2, 3}));
}

}  // namespace
}  // namespace skarmix
