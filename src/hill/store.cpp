#include "hill/store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "hill/pair_order.h"
#include "hill/round_draw.h"
#include "platform/files.h"

namespace skarmix {
namespace {

// Marks the database as this program's: "SK88" in the header's application id.
constexpr int StoreApplicationId = 0x534b3838;

// The layout of the tables below, as PRAGMA user_version. Stores made before
// the version was kept read 0 and have the same tables.
constexpr long StoreVersion = 1;

// How long a run waits for another one's commit to the same store, in steps
// of BusyStep; a wait longer than BusyTell is told.
constexpr int BusyMilliseconds = 60000;
constexpr int BusyStep = 10;
constexpr int BusyTell = 1000;

// Settings and code are stored once each; a pair names them by row.
constexpr const char* StoreSchema = R"sql(
  CREATE TABLE settings (id INTEGER PRIMARY KEY, run TEXT NOT NULL UNIQUE);
  CREATE TABLE warriors (id INTEGER PRIMARY KEY, code BLOB NOT NULL UNIQUE);
  CREATE TABLE pairs (
    settings INTEGER NOT NULL REFERENCES settings(id),
    warrior1 INTEGER NOT NULL REFERENCES warriors(id),
    warrior2 INTEGER NOT NULL REFERENCES warriors(id),
    wins1 INTEGER NOT NULL,
    wins2 INTEGER NOT NULL,
    ties INTEGER NOT NULL,
    cycles_run INTEGER,
    first_win1 INTEGER,
    first_win2 INTEGER,
    PRIMARY KEY (settings, warrior1, warrior2)) WITHOUT ROWID;
)sql";

// A store made before the pairs kept what the challenger's report needs
// gets the columns, empty: such a pair is fought again once.
constexpr const char* ChallengeColumns = R"sql(
  ALTER TABLE pairs ADD COLUMN cycles_run INTEGER;
  ALTER TABLE pairs ADD COLUMN first_win1 INTEGER;
  ALTER TABLE pairs ADD COLUMN first_win2 INTEGER;
)sql";

// The challenger's columns are there.
constexpr const char* HasChallengeColumns =
    "SELECT count(*) FROM pragma_table_info('pairs') WHERE name = 'cycles_run'";

// One prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    status_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return status_ == SQLITE_OK; }
  void Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  void Bind(int index, long value) { sqlite3_bind_int64(stmt_, index, value); }
  void Reset() { sqlite3_reset(stmt_); }
  // SQLITE_ROW while rows come, then SQLITE_DONE, or an error code.
  int Step() { return status_ = sqlite3_step(stmt_); }
  long Column(int index) { return static_cast<long>(sqlite3_column_int64(stmt_, index)); }
  bool IsInteger(int index) { return sqlite3_column_type(stmt_, index) == SQLITE_INTEGER; }
  std::string Text(int index) {
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int status_;
};

}  // namespace

ResultStore::ResultStore(const std::string& path, std::string runKey, long rounds, StoreWait wait)
    : path_(path),
      runKey_(std::move(runKey)),
      rounds_(rounds),
      wait_(std::move(wait)),
      lastCommit_(std::chrono::steady_clock::now()) {
  try {
    Open();
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

ResultStore::~ResultStore() {
  // The results of a run that ends by an error are worth keeping too.
  try {
    Commit();
  } catch (const ResultsError&) {
  }
  sqlite3_close(db_);
}

void ResultStore::Open() {
  // Root may write a file whose mode forbids it; a store its owner marked
  // read-only is still not ours to change.
  struct stat info;
  if (stat(path_.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) throw ResultsError("Result store " + path_ + " is not a file.");
    if ((info.st_mode & 0222) == 0) throw ResultsError("Result store " + path_ + " is read-only.");
  }
  // The store keeps its log beside it, so its folder must be writable even
  // when the file is.
  const std::string folder = FolderOf(path_);
  if (access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
    throw ResultsError("Result store " + path_ + ": the folder " + folder +
                       " may not be written, and the store keeps its log there.");
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    Fail(db_ ? sqlite3_errmsg(db_) : "cannot open");
  if (sqlite3_db_readonly(db_, "main") == 1)
    throw ResultsError("Result store " + path_ + " is read-only.");
  // Other runs may write the same store (shards on one machine): wait for
  // their commits instead of failing.
  sqlite3_busy_handler(db_, Busy, this);

  // Reading the header is the first touch of the file: a file that is not a
  // database fails here, before anything is written.
  {
    Statement application(db_, "PRAGMA application_id");
    if (!application.Prepared() || application.Step() != SQLITE_ROW) {
      if (sqlite3_errcode(db_) == SQLITE_NOTADB)
        throw ResultsError("Result store " + path_ + " is not a database.");
      Fail(sqlite3_errmsg(db_));
    }
  }
  // Telling a store from another program's database, and making a store of
  // an empty file, in one write transaction: of two runs that start together
  // on a new file, the second finds the first one's store whole. Closing the
  // connection on a refusal rolls it back. A stop while another run holds
  // the lock leaves the store to be read only, for the standings it holds.
  if (!TakeWriteLock()) {
    CheckReadOnly();
    return;
  }
  MakeOrCheck();
  Execute("COMMIT");
  UseWal();
  // NORMAL sync keeps every commit through a crash of the program.
  Execute("PRAGMA synchronous=NORMAL");
}

bool ResultStore::TakeWriteLock() {
  const int status = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (status == SQLITE_BUSY && ended_) return false;
  if (status != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  return true;
}

void ResultStore::MakeOrCheck() {
  const long id = Number("PRAGMA application_id");
  const long objects = Number("SELECT count(*) FROM sqlite_schema");
  const long version = Number("PRAGMA user_version");
  if (objects > 0 && id != StoreApplicationId)
    throw ResultsError("Result store " + path_ + " is a database of another program.");
  if (objects > 0 && (version < 0 || version > StoreVersion))
    throw ResultsError("Result store " + path_ + " is of a version this program does not know (" +
                       std::to_string(version) + ").");
  if (objects == 0) {
    Execute(("PRAGMA application_id=" + std::to_string(StoreApplicationId)).c_str());
    Execute(StoreSchema);
  } else if (Number(HasChallengeColumns) == 0) {
    Execute(ChallengeColumns);
  }
  if (version != StoreVersion)
    Execute(("PRAGMA user_version=" + std::to_string(StoreVersion)).c_str());
}

void ResultStore::CheckReadOnly() {
  if (Number("SELECT count(*) FROM sqlite_schema") == 0 ||
      Number("PRAGMA application_id") != StoreApplicationId ||
      Number("PRAGMA user_version") != StoreVersion || Number(HasChallengeColumns) == 0)
    throw ResultsError("Result store " + path_ + ": stopped while another run held it.");
  readOnly_ = true;
}

// WAL lets a reader see a whole table while a run commits. Turning it on
// needs the file alone, and SQLite does not wait for that: another run
// opening the same new store may hold it for a moment.
void ResultStore::UseWal() {
  for (int waited = 0;; waited += BusyStep) {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    int status = mode.Prepared() ? mode.Step() : SQLITE_ERROR;
    if (status == SQLITE_ROW && mode.Text(0) == "wal") return;
    // Stopped: the next run turns it on.
    if (status == SQLITE_BUSY && wait_.stop()) return;
    if (status != SQLITE_BUSY || waited >= BusyMilliseconds)
      Fail(status == SQLITE_ROW ? "cannot keep a write-ahead log" : sqlite3_errmsg(db_));
    std::this_thread::sleep_for(std::chrono::milliseconds(BusyStep));
  }
}

int ResultStore::Busy(void* data, int calls) {
  ResultStore& store = *static_cast<ResultStore*>(data);
  if (store.wait_.stop()) {
    store.ended_ = true;
    return 0;
  }
  const int waited = calls * BusyStep;
  if (waited >= BusyTell && !store.told_) {
    store.told_ = true;
    store.wait_.waiting();
  }
  if (waited >= BusyMilliseconds) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(BusyStep));
  return 1;
}

long ResultStore::Number(const char* sql) {
  Statement statement(db_, sql);
  if (!statement.Prepared() || statement.Step() != SQLITE_ROW) Fail(sqlite3_errmsg(db_));
  return statement.Column(0);
}

void ResultStore::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    Fail(message);
  }
}

void ResultStore::Fail(const std::string& what) {
  const int code = sqlite3_errcode(db_);
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
    throw ResultsError("Result store " + path_ + " is damaged (" + what + "). `sqlite3 " + path_ +
                       " .recover` may save what it holds; or move it away and start anew.");
  throw ResultsError("Result store " + path_ + ": " + what + ".");
}

std::optional<PairResult> ResultStore::Find(const std::vector<HillWarrior>& warriors,
                                            Pairing pairing) {
  Statement find(db_, R"sql(
      SELECT p.wins1, p.wins2, p.ties, p.cycles_run, p.first_win1, p.first_win2 FROM pairs p
        JOIN settings s ON s.id = p.settings
        JOIN warriors a ON a.id = p.warrior1
        JOIN warriors b ON b.id = p.warrior2
      WHERE s.run = ?1 AND a.code = ?2 AND b.code = ?3 AND p.cycles_run IS NOT NULL)sql");
  if (!find.Prepared()) Fail(sqlite3_errmsg(db_));
  const HillWarrior& warrior1 = warriors[pairing.warrior1];
  const HillWarrior& warrior2 = warriors[pairing.warrior2];
  const bool turned = FoughtTurned(warrior1, warrior2);
  const std::string code1 = CodeBytes(turned ? warrior2 : warrior1);
  const std::string code2 = CodeBytes(turned ? warrior1 : warrior2);
  // The latest result saved, though not yet committed.
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (it->code1 != code1 || it->code2 != code2) continue;
    PairResult saved = turned ? Turned(it->result) : it->result;
    saved.pairing = pairing;
    return saved;
  }
  find.Bind(1, runKey_);
  find.BindBlob(2, code1);
  find.BindBlob(3, code2);
  int status = find.Step();
  if (status != SQLITE_ROW) {
    if (status != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    return std::nullopt;
  }
  // Only a hand could have made a row that fails here: it would rank with
  // numbers no run can give.
  bool integers = true;
  for (int column = 0; column < 6; ++column) integers = integers && find.IsInteger(column);
  PairResult fought{pairing,        find.Column(0), find.Column(1), find.Column(2),
                    find.Column(3), find.Column(4), find.Column(5)};
  PairResult held = turned ? Turned(fought) : fought;
  held.pairing = pairing;
  auto round = [&](long number) { return number >= 0 && number <= rounds_; };
  if (!integers || held.wins1 < 0 || held.wins2 < 0 || held.ties < 0 ||
      held.wins1 + held.wins2 + held.ties != rounds_ || held.cyclesRun < 0 ||
      !round(held.firstWin1) || !round(held.firstWin2))
    throw ResultsError("Result store " + path_ + " holds a result of " + warrior1.File +
                       " against " + warrior2.File + " that is not one of " +
                       std::to_string(rounds_) + " rounds (wins " + find.Text(turned ? 1 : 0) +
                       " and " + find.Text(turned ? 0 : 1) + ", ties " + find.Text(2) + ").");
  return held;
}

void ResultStore::Save(const std::vector<HillWarrior>& warriors, const PairResult& result) {
  const HillWarrior& warrior1 = warriors[result.pairing.warrior1];
  const HillWarrior& warrior2 = warriors[result.pairing.warrior2];
  if (FoughtTurned(warrior1, warrior2))
    pending_.push_back({CodeBytes(warrior2), CodeBytes(warrior1), Turned(result)});
  else
    pending_.push_back({CodeBytes(warrior1), CodeBytes(warrior2), result});
  CommitDue();
}

void ResultStore::CommitDue() {
  if (!pending_.empty() && std::chrono::steady_clock::now() - lastCommit_ >= CommitEvery) Commit();
}

bool ResultStore::Commit() {
  if (pending_.empty()) return true;
  if (readOnly_ || !TakeWriteLock()) return false;
  try {
    Statement settings(db_, "INSERT OR IGNORE INTO settings (run) VALUES (?1)");
    Statement codes(db_, "INSERT OR IGNORE INTO warriors (code) VALUES (?1), (?2)");
    Statement pair(db_, R"sql(
        INSERT OR REPLACE INTO pairs
          (settings, warrior1, warrior2, wins1, wins2, ties, cycles_run, first_win1, first_win2)
        SELECT s.id, a.id, b.id, ?4, ?5, ?6, ?7, ?8, ?9 FROM settings s, warriors a, warriors b
        WHERE s.run = ?1 AND a.code = ?2 AND b.code = ?3)sql");
    if (!settings.Prepared() || !codes.Prepared() || !pair.Prepared()) Fail(sqlite3_errmsg(db_));
    settings.Bind(1, runKey_);
    if (settings.Step() != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    for (const Pending& p : pending_) {
      codes.Reset();
      codes.BindBlob(1, p.code1);
      codes.BindBlob(2, p.code2);
      pair.Reset();
      pair.Bind(1, runKey_);
      pair.BindBlob(2, p.code1);
      pair.BindBlob(3, p.code2);
      pair.Bind(4, p.result.wins1);
      pair.Bind(5, p.result.wins2);
      pair.Bind(6, p.result.ties);
      pair.Bind(7, static_cast<long>(p.result.cyclesRun));
      pair.Bind(8, p.result.firstWin1);
      pair.Bind(9, p.result.firstWin2);
      if (codes.Step() != SQLITE_DONE || pair.Step() != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    }
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  pending_.clear();
  lastCommit_ = std::chrono::steady_clock::now();
  return true;
}

}  // namespace skarmix
