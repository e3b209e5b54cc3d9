// The result store: every pair's result kept in an SQLite database, so that a
// hill that grows fights only its new pairs and a stopped run fights only
// what it had not finished.
//
// A result is found by the exact assembled code of both warriors (in the
// order they fight in, see FoughtTurned), the settings and the seed: not by
// file names or their order, so a renamed file keeps its results and an
// edited one fights again, and runs of other settings never see each other's
// results.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hill/hill_warrior.h"
#include "hill/results.h"
#include "hill/results_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace skarmix {

// How a store waits for another run's lock on it.
struct StoreWait {
  // True ends a wait at once (the user asked the run to stop).
  std::function<bool()> stop = [] { return false; };
  // Called when the first wait begins, to tell the user why nothing moves.
  std::function<void()> waiting = [] {};
};

class ResultStore {
 public:
  // Opens the store at PATH, or makes it when there is none, for runs whose
  // settings and seed read RUNKEY, of ROUNDS rounds a pair. A file that is
  // not a store, or that may not be written, throws ResultsError before
  // anything is written to it. A stop while it waits for another run's lock
  // leaves a store that is only read.
  ResultStore(const std::string& path, std::string runKey, long rounds, StoreWait wait = {});
  ~ResultStore();
  ResultStore(const ResultStore&) = delete;
  ResultStore& operator=(const ResultStore&) = delete;

  // The result held for PAIRING of WARRIORS, or nothing. A result that is
  // not of ROUNDS rounds (a store changed by hand) throws ResultsError.
  std::optional<PairResult> Find(const std::vector<HillWarrior>& warriors, Pairing pairing);
  // Keeps RESULT, of its pairing of WARRIORS: committed with the others of
  // its group once CommitEvery has passed since the last commit (at a Save
  // or a CommitDue), or at Commit.
  void Save(const std::vector<HillWarrior>& warriors, const PairResult& result);
  void CommitDue();
  // Commits every result saved. False when a stop ended the wait for the
  // lock: those results are not kept (Uncommitted counts them).
  bool Commit();
  size_t Uncommitted() const { return pending_.size(); }

  // A crash loses at most the results of about this long.
  static constexpr std::chrono::milliseconds CommitEvery{500};

 private:
  struct Pending {
    std::string code1, code2;  // in the order fought
    PairResult result;         // in that order too
  };
  void Open();
  bool TakeWriteLock();
  void MakeOrCheck();
  void CheckReadOnly();
  void UseWal();
  void Execute(const char* sql);
  // The first column of the one row SQL gives.
  long Number(const char* sql);
  [[noreturn]] void Fail(const std::string& what);
  static int Busy(void* store, int calls);

  std::string path_;
  std::string runKey_;
  long rounds_;
  StoreWait wait_;
  bool told_ = false;   // the user was told of a wait
  bool ended_ = false;  // a stop ended a wait
  bool readOnly_ = false;
  sqlite3* db_ = nullptr;
  std::vector<Pending> pending_;
  std::chrono::steady_clock::time_point lastCommit_;
};

}  // namespace skarmix
