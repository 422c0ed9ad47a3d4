#include "server/scores/sqlite_store.h"

#include <sqlite3.h>

#include "platform/engine/log.h"

namespace md::scores {

namespace {

// Waits this long for the writer lock before a post fails; posts are short,
// so only a stuck disk reaches it.
constexpr int kBusyTimeoutMs = 5000;

const char* const kSchema = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS md_players(
  seq INTEGER PRIMARY KEY,
  id_user TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  avatar TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  score_time INTEGER NOT NULL,
  win INTEGER NOT NULL,
  win_time INTEGER NOT NULL,
  lose INTEGER NOT NULL,
  fail INTEGER NOT NULL,
  secret_hash TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS md_players_world ON md_players(score DESC, score_time, seq);
CREATE INDEX IF NOT EXISTS md_players_country ON md_players(country, score DESC, score_time, seq);
CREATE INDEX IF NOT EXISTS md_players_race ON md_players(win DESC, win_time, seq);
CREATE TABLE IF NOT EXISTS md_batches(
  id_user TEXT NOT NULL,
  batch TEXT NOT NULL,
  PRIMARY KEY(id_user, batch)) WITHOUT ROWID;
)sql";

// Unqualified columns in DO UPDATE read the stored row, `excluded` the post;
// every right-hand side sees the row as it was before this update.
const char* const kUpsert = R"sql(
INSERT INTO md_players(id_user, name, avatar, country, score, score_time, win, win_time, lose,
                       fail, secret_hash)
VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?6, ?8, ?9, ?10)
ON CONFLICT(id_user) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country,
  score_time = CASE WHEN excluded.score > score THEN excluded.score_time ELSE score_time END,
  score = MAX(score, excluded.score),
  win_time = CASE WHEN excluded.win > 0 THEN excluded.win_time ELSE win_time END,
  win = win + excluded.win, lose = lose + excluded.lose, fail = fail + excluded.fail,
  secret_hash = CASE WHEN secret_hash = '' THEN excluded.secret_hash ELSE secret_hash END
WHERE secret_hash = '' OR secret_hash = excluded.secret_hash
)sql";

}  // namespace

struct SqliteStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* batch = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* world = nullptr;
  sqlite3_stmt* country = nullptr;
  sqlite3_stmt* race = nullptr;

  ~Connection() {
    for (sqlite3_stmt* s : {begin, commit, rollback, batch, upsert, world, country, race})
      sqlite3_finalize(s);
    sqlite3_close(db);
  }

  bool Prepare(const char* sql, sqlite3_stmt** out, std::string& error) {
    if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
  }

  bool Open(const std::string& path, bool makeSchema, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db) : "out of memory";
      return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    char* message = nullptr;
    const char* setup = makeSchema ? kSchema : "PRAGMA journal_mode=WAL;";
    // Board reads jump around a file of a hundred megabytes or so; mapped
    // pages are shared by every connection, where each connection's own page
    // cache would read the same pages again through system calls.
    if (sqlite3_exec(db, setup, nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA mmap_size=1073741824;", nullptr,
                     nullptr, &message) != SQLITE_OK) {
      error = message ? message : sqlite3_errmsg(db);
      sqlite3_free(message);
      return false;
    }
    return Prepare("BEGIN IMMEDIATE", &begin, error) && Prepare("COMMIT", &commit, error) &&
           Prepare("ROLLBACK", &rollback, error) &&
           Prepare("INSERT OR IGNORE INTO md_batches(id_user, batch) VALUES(?1, ?2)", &batch,
                   error) &&
           Prepare(kUpsert, &upsert, error) &&
           Prepare("SELECT name, avatar, score FROM md_players"
                   " ORDER BY score DESC, score_time, seq LIMIT ?1",
                   &world, error) &&
           Prepare("SELECT name, avatar, score FROM md_players WHERE country = ?1"
                   " ORDER BY score DESC, score_time, seq LIMIT ?2",
                   &country, error) &&
           Prepare("SELECT name, avatar, win FROM md_players WHERE win > 0"
                   " ORDER BY win DESC, win_time, seq LIMIT ?1",
                   &race, error);
  }

  // Runs a statement that returns no rows; false on any error.
  bool Step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  bool ReadRows(sqlite3_stmt* s, std::vector<BoardRow>& rows) {
    rows.clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      BoardRow row;
      row.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      row.avatar = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      row.value = sqlite3_column_int64(s, 2);
      rows.push_back(std::move(row));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) return true;
    rows.clear();
    return false;
  }
};

class SqliteStore::Lease {
 public:
  explicit Lease(SqliteStore& store) : store_(store) {
    std::string error;
    connection_ = store_.Acquire(error);
    if (!connection_) LogOnce(LogLevel::kError, "scores-sqlite-open", "score store: " + error);
  }
  ~Lease() {
    if (connection_) store_.Release(std::move(connection_));
  }
  Connection* operator->() const { return connection_.get(); }
  explicit operator bool() const { return connection_ != nullptr; }

 private:
  SqliteStore& store_;
  std::unique_ptr<Connection> connection_;
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {}
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
  auto first = std::make_unique<Connection>();
  if (!first->Open(path, true, error)) {
    error = "cannot open " + path + ": " + error;
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  store->idle_.push_back(std::move(first));
  return store;
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::Acquire(std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Connection> c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  auto c = std::make_unique<Connection>();
  if (!c->Open(path_, false, error)) return nullptr;
  return c;
}

void SqliteStore::Release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

PostResult SqliteStore::Post(const PlayerPost& post) {
  Lease c(*this);
  if (!c) return PostResult::kFailed;
  std::lock_guard writer(writer_);
  if (!c->Step(c->begin)) {
    LogOnce(LogLevel::kError, "scores-sqlite-begin",
            std::string("score store: cannot begin a post: ") + sqlite3_errmsg(c->db));
    return PostResult::kFailed;
  }
  auto fail = [&](const char* what) {
    LogOnce(LogLevel::kError, std::string("scores-sqlite-") + what,
            std::string("score store: post failed at ") + what + ": " + sqlite3_errmsg(c->db));
    c->Step(c->rollback);
    return PostResult::kFailed;
  };

  PostCounters counters = CountersOf(post);
  if (NeedsBatchRecord(post)) {
    sqlite3_bind_text(c->batch, 1, post.idUser.data(), static_cast<int>(post.idUser.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(c->batch, 2, post.batch.data(), static_cast<int>(post.batch.size()),
                      SQLITE_TRANSIENT);
    const bool ok = c->Step(c->batch);
    sqlite3_clear_bindings(c->batch);
    if (!ok) return fail("batch");
    if (sqlite3_changes(c->db) == 0) counters = {};  // applied before: the counters are in
  }

  sqlite3_stmt* u = c->upsert;
  auto text = [u](int i, const std::string& v) {
    sqlite3_bind_text(u, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  text(1, post.idUser);
  text(2, post.name);
  text(3, post.avatar);
  text(4, post.country);
  sqlite3_bind_int64(u, 5, post.score);
  sqlite3_bind_int64(u, 6, post.nowMicros);
  sqlite3_bind_int64(u, 7, counters.win);
  sqlite3_bind_int64(u, 8, counters.lose);
  sqlite3_bind_int64(u, 9, counters.fail);
  text(10, post.secretHash);
  const bool ok = c->Step(u);
  sqlite3_clear_bindings(u);
  if (!ok) return fail("upsert");
  if (sqlite3_changes(c->db) == 0) {  // the stored secret did not match
    c->Step(c->rollback);
    return PostResult::kRefused;
  }
  if (!c->Step(c->commit)) return fail("commit");
  return PostResult::kDone;
}

bool SqliteStore::TopWorld(int limit, std::vector<BoardRow>& rows) {
  Lease c(*this);
  if (!c) return false;
  sqlite3_bind_int(c->world, 1, limit);
  return c->ReadRows(c->world, rows);
}

bool SqliteStore::TopCountry(const std::string& country, int limit, std::vector<BoardRow>& rows) {
  Lease c(*this);
  if (!c) return false;
  sqlite3_bind_text(c->country, 1, country.data(), static_cast<int>(country.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(c->country, 2, limit);
  return c->ReadRows(c->country, rows);
}

bool SqliteStore::TopRace(int limit, std::vector<BoardRow>& rows) {
  Lease c(*this);
  if (!c) return false;
  sqlite3_bind_int(c->race, 1, limit);
  return c->ReadRows(c->race, rows);
}

}  // namespace md::scores
