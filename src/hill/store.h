// The result store: every pair's result kept in an SQLite database, so that a
// hill that grows fights only its new pairs and a stopped run fights only
// what it had not finished.
//
// A result is found by the exact assembled code of both warriors (in their
// order as warrior 1 and 2), the settings and the seed: not by file names, so
// a renamed file keeps its results and an edited one fights again, and runs
// of other settings never see each other's results.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
#include "hill/results_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace skarmix {

class ResultStore {
 public:
  // Opens the store at PATH, or makes it when there is none, for runs whose
  // settings and seed read RUNKEY. A file that is not a store, or that may
  // not be written, throws ResultsError before anything is written to it.
  ResultStore(const std::string& path, std::string runKey);
  ~ResultStore();
  ResultStore(const ResultStore&) = delete;
  ResultStore& operator=(const ResultStore&) = delete;

  // The result held for PAIRING of WARRIORS, or nothing.
  std::optional<PairResult> Find(const std::vector<HillWarrior>& warriors, Pairing pairing);
  // Keeps RESULT, of its pairing of WARRIORS, committed before it returns.
  void Save(const std::vector<HillWarrior>& warriors, const PairResult& result);

 private:
  void Open();
  void UseWal();
  void Execute(const char* sql);
  // The first column of the one row SQL gives.
  long Number(const char* sql);
  [[noreturn]] void Fail(const std::string& what);

  std::string path_;
  std::string runKey_;
  sqlite3* db_ = nullptr;
};

}  // namespace skarmix
