#include "hill/store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <utility>

#include "hill/round_draw.h"

namespace skarmix {
namespace {

// Marks the database as this program's: "SK88" in the header's application id.
constexpr int StoreApplicationId = 0x534b3838;

// How long a run waits for another one's commit to the same store.
constexpr int BusyMilliseconds = 60000;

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
  // SQLITE_ROW while rows come, then SQLITE_DONE, or an error code.
  int Step() { return status_ = sqlite3_step(stmt_); }
  long Column(int index) { return static_cast<long>(sqlite3_column_int64(stmt_, index)); }
  std::string Text(int index) {
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int status_;
};

}  // namespace

ResultStore::ResultStore(const std::string& path, std::string runKey)
    : path_(path), runKey_(std::move(runKey)) {
  try {
    Open();
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

ResultStore::~ResultStore() {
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
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    Fail(db_ ? sqlite3_errmsg(db_) : "cannot open");
  if (sqlite3_db_readonly(db_, "main") == 1)
    throw ResultsError("Result store " + path_ + " is read-only.");
  // Other runs may write the same store (shards on one machine): wait for
  // their commits instead of failing.
  sqlite3_busy_timeout(db_, BusyMilliseconds);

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
  // connection on a refusal rolls it back.
  Execute("BEGIN IMMEDIATE");
  const long id = Number("PRAGMA application_id");
  const long objects = Number("SELECT count(*) FROM sqlite_schema");
  if (objects > 0 && id != StoreApplicationId)
    throw ResultsError("Result store " + path_ + " is a database of another program.");
  if (objects == 0) {
    Execute(("PRAGMA application_id=" + std::to_string(StoreApplicationId)).c_str());
    Execute(StoreSchema);
  } else if (Number("SELECT count(*) FROM pragma_table_info('pairs') WHERE name = 'cycles_run'") ==
             0) {
    Execute(ChallengeColumns);
  }
  Execute("COMMIT");
  UseWal();
  // NORMAL sync keeps every commit through a crash of the program.
  Execute("PRAGMA synchronous=NORMAL");
}

// WAL lets a reader see a whole table while a run commits pair by pair.
// Turning it on needs the file alone, and SQLite does not wait for that:
// another run opening the same new store may hold it for a moment.
void ResultStore::UseWal() {
  for (int waited = 0;; waited += 10) {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    int status = mode.Prepared() ? mode.Step() : SQLITE_ERROR;
    if (status == SQLITE_ROW && mode.Text(0) == "wal") return;
    if (status != SQLITE_BUSY || waited >= BusyMilliseconds)
      Fail(status == SQLITE_ROW ? "cannot keep a write-ahead log" : sqlite3_errmsg(db_));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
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
  find.Bind(1, runKey_);
  find.BindBlob(2, CodeBytes(warriors[pairing.warrior1]));
  find.BindBlob(3, CodeBytes(warriors[pairing.warrior2]));
  int status = find.Step();
  if (status == SQLITE_ROW)
    return PairResult{pairing,        find.Column(0), find.Column(1), find.Column(2),
                      find.Column(3), find.Column(4), find.Column(5)};
  if (status != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
  return std::nullopt;
}

void ResultStore::Save(const std::vector<HillWarrior>& warriors, const PairResult& result) {
  const std::string code1 = CodeBytes(warriors[result.pairing.warrior1]);
  const std::string code2 = CodeBytes(warriors[result.pairing.warrior2]);
  Execute("BEGIN IMMEDIATE");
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
    codes.BindBlob(1, code1);
    codes.BindBlob(2, code2);
    pair.Bind(1, runKey_);
    pair.BindBlob(2, code1);
    pair.BindBlob(3, code2);
    pair.Bind(4, result.wins1);
    pair.Bind(5, result.wins2);
    pair.Bind(6, result.ties);
    pair.Bind(7, static_cast<long>(result.cyclesRun));
    pair.Bind(8, result.firstWin1);
    pair.Bind(9, result.firstWin2);
    for (Statement* s : {&settings, &codes, &pair})
      if (s->Step() != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace skarmix
