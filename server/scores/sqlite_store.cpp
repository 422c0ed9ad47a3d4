/*
 * Runs the score and account statements against one SQLite file, through connections that each
 * keep their statements prepared. A call leases a connection from the pool, binds its values,
 * steps the statement and turns the outcome into rows or a result code. Calls that write also hold
 * one process-wide mutex, taken after the lease, while reads go ahead under WAL without it. The
 * first connection creates the tables before the pool opens further ones, because preparing a
 * statement needs its tables to exist. SQLite's automatic checkpoints are off, so a background
 * thread copies the log into the file until the store is destroyed.
 */
#include "server/scores/sqlite_store.h"

#include <sqlite3.h>

#include "platform/engine/log.h"
#include "server/scores/store_sql.h"

namespace md::scores {

namespace {

// Waits this long for the writer lock before a post fails; posts are short,
// so only a stuck disk reaches it.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

// One database handle with its prepared statements. It is opened without SQLite's own mutex, so
// one thread at a time may use it; holding a lease ensures that. Each statement is left reset and
// without bound values after use, ready for the next holder.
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
  sqlite3_stmt* accountInsert = nullptr;
  sqlite3_stmt* accountByToken = nullptr;
  sqlite3_stmt* accountById = nullptr;
  sqlite3_stmt* accountScore = nullptr;
  sqlite3_stmt* friendship = nullptr;
  sqlite3_stmt* friendsBoard = nullptr;
  sqlite3_stmt* invitable = nullptr;
  sqlite3_stmt* befriend = nullptr;

  ~Connection() {
    // Statements go before the handle: sqlite3_close refuses to close while one is still
    // unfinalized, and the handle would leak. Both calls accept null, so a connection whose Open
    // stopped halfway is cleaned up here too. A new statement field must be added to this list.
    for (sqlite3_stmt* s :
         {begin, commit, rollback, batch, upsert, world, country, race, accountInsert,
          accountByToken, accountById, accountScore, friendship, friendsBoard, invitable, befriend})
      sqlite3_finalize(s);
    sqlite3_close(db);
  }

  bool Prepare(const char* sql, sqlite3_stmt** out, std::string& error) {
    if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
  }

  // Leaves the object only partly set up on failure; the caller drops it and the destructor
  // releases what was acquired.
  bool Open(const std::string& path, bool makeSchema, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails, and the reason is read from
      // it; the handle is null only when it could not be allocated.
      error = db ? sqlite3_errmsg(db) : "out of memory";
      return false;
    }
    // Set before the first SQL runs, so the setup below is covered as well.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    char* message = nullptr;
    // WAL mode is stored in the file, but the settings in the second call belong to the connection
    // and must be repeated on each one. With WAL, synchronous=NORMAL leaves the disk sync to
    // checkpoints rather than commits: a power cut may lose the latest posts but does not corrupt
    // the file.
    const std::string setup =
        "PRAGMA journal_mode=WAL;" + (makeSchema ? sql::Schema("seq INTEGER PRIMARY KEY") +
                                                       sql::AccountSchema("seq INTEGER PRIMARY KEY")
                                                 : "");
    // Board reads jump around a file of a hundred megabytes or so; mapped
    // pages are shared by every connection, where each connection's own page
    // cache would read the same pages again through system calls.
    if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA synchronous=NORMAL; PRAGMA mmap_size=1073741824;"
                     " PRAGMA wal_autocheckpoint=0;",
                     nullptr, nullptr, &message) != SQLITE_OK) {
      error = message ? message : sqlite3_errmsg(db);
      sqlite3_free(message);
      return false;
    }
    // BEGIN IMMEDIATE takes the write lock at the start, so a transaction does not read first and
    // then fail when it tries to become a writer. The chain stops at the first statement that does
    // not compile, with its message in `error`.
    return Prepare("BEGIN IMMEDIATE", &begin, error) && Prepare("COMMIT", &commit, error) &&
           Prepare("ROLLBACK", &rollback, error) && Prepare(sql::kBatch, &batch, error) &&
           Prepare(sql::kUpsert, &upsert, error) && Prepare(sql::kWorld, &world, error) &&
           Prepare(sql::kCountry, &country, error) && Prepare(sql::kRace, &race, error) &&
           Prepare(sql::kAccountInsert, &accountInsert, error) &&
           Prepare(sql::kAccountByToken, &accountByToken, error) &&
           Prepare(sql::kAccountById, &accountById, error) &&
           Prepare(sql::kAccountScore, &accountScore, error) &&
           Prepare(sql::kFriendship, &friendship, error) &&
           Prepare(sql::kFriendsBoard, &friendsBoard, error) &&
           Prepare(sql::kInvitable, &invitable, error) && Prepare(sql::kBefriend, &befriend, error);
  }

  // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so `v` need not
  // outlive the call.
  static void BindText(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }

  // Runs a statement that returns no rows and clears its values; -1 on an
  // error, else the rows it changed.
  int Change(sqlite3_stmt* s) {
    const bool ok = Step(s);
    sqlite3_clear_bindings(s);
    // The count belongs to the connection's latest completed INSERT, UPDATE or DELETE, so it must
    // be read before another one runs. Zero is a normal answer, such as a conflict that did
    // nothing.
    return ok ? sqlite3_changes(db) : -1;
  }

  // Rows of id, first name, portrait, score, has-score.
  bool ReadAccounts(sqlite3_stmt* s, std::vector<Account>& rows) {
    rows.clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      Account a;
      a.id = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      a.firstName = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      a.portrait = sqlite3_column_int(s, 2);
      a.score = sqlite3_column_int64(s, 3);
      a.hasScore = sqlite3_column_int(s, 4) != 0;
      rows.push_back(std::move(a));
    }
    // The reset also ends the read; a statement left open would pin its WAL snapshot and keep
    // checkpoints from completing. `rc` still holds the loop's last result, which tells a finished
    // read from a broken one.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_DONE) return true;
    // Rows read before the error are dropped, so a failure never looks like a short list.
    rows.clear();
    return false;
  }

  // For lookups by a unique column, which give one row at most. `out` is written only when the
  // result is kFound.
  StoreRead ReadAccount(sqlite3_stmt* s, Account& out) {
    std::vector<Account> rows;
    if (!ReadAccounts(s, rows)) return StoreRead::kFailed;
    if (rows.empty()) return StoreRead::kMissing;
    out = std::move(rows.front());
    return StoreRead::kFound;
  }

  // Runs a statement that returns no rows; false on any error.
  bool Step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }

  // Expects name, avatar and value in that order, which the three board queries share; the value
  // is a score or a count of wins.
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

using Lease = ConnectionPool<SqliteStore::Connection>::Lease;

SqliteStore::SqliteStore(const std::string& path)
    : pool_(
          [path](std::string& error) {
            // Connections made later skip the schema, which Open has already created through the
            // first one. A null result tells the pool that opening failed.
            auto c = std::make_unique<Connection>();
            if (!c->Open(path, false, error)) return std::unique_ptr<Connection>();
            return c;
          },
          {}, "scores-sqlite-open") {}

SqliteStore::~SqliteStore() {
  {
    // The flag changes under the mutex the checkpoint thread waits with, so the wake-up cannot
    // fall between its test of the flag and its sleep. The join must finish before the members go,
    // since that thread uses the pool.
    std::lock_guard lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWake_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
}

void SqliteStore::Checkpoints() {
  // Often enough that the log stays a few megabytes at a thousand posts a
  // second; a passive checkpoint never blocks a reader or the writer.
  constexpr auto kEvery = std::chrono::milliseconds(500);
  std::unique_lock lock(checkpointMutex_);
  // wait_for returns false when the interval passes, which runs a checkpoint, and true once
  // stopping_ is set, which ends the loop.
  while (!checkpointWake_.wait_for(lock, kEvery, [this] { return stopping_; })) {
    // Unlocked during the copy, so the destructor can set stopping_ meanwhile. If no connection
    // can be leased, this round is skipped and the next one tries again.
    lock.unlock();
    {
      Lease c(pool_);
      if (c) sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    lock.lock();
  }
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
  auto first = std::make_unique<Connection>();
  if (!first->Open(path, true, error)) {
    error = "cannot open " + path + ": " + error;
    return nullptr;
  }
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  store->pool_.Add(std::move(first));
  // The thread keeps a plain pointer to the store. Moving the unique_ptr to the caller does not
  // move the object, and the destructor joins the thread.
  store->checkpointer_ = std::thread([s = store.get()] { s->Checkpoints(); });
  return store;
}

PostResult SqliteStore::Post(const PlayerPost& post) {
  Lease c(pool_);
  if (!c) return PostResult::kFailed;
  // Locked after the lease, so a thread still waiting for a connection does not hold up the other
  // writers.
  std::lock_guard writer(writer_);
  if (!c->Step(c->begin)) {
    LogOnce(LogLevel::kError, "scores-sqlite-begin",
            std::string("score store: cannot begin a post: ") + sqlite3_errmsg(c->db));
    return PostResult::kFailed;
  }
  // Logs before rolling back, because the rollback would replace the connection's error message.
  auto fail = [&](const char* what) {
    LogOnce(LogLevel::kError, std::string("scores-sqlite-") + what,
            std::string("score store: post failed at ") + what + ": " + sqlite3_errmsg(c->db));
    c->Step(c->rollback);
    return PostResult::kFailed;
  };

  PostCounters counters = CountersOf(post);
  // The batch record and the counters share one transaction, so neither is stored without the
  // other. If a post with win 1 is sent twice under one batch, the second insert changes no row,
  // the counters become zero and the win total rises by 1, not 2. Its name and score still go
  // through the upsert.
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

  // Parameter 6, the time, serves as both score_time and win_time in the statement, so the numbers
  // after it do not follow the column list.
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
    // Also undoes the batch record made above. Otherwise a later post with the right secret and
    // the same batch would find it recorded, and its races would not be counted.
    c->Step(c->rollback);
    return PostResult::kRefused;
  }
  if (!c->Step(c->commit)) return fail("commit");
  return PostResult::kDone;
}

bool SqliteStore::TopWorld(int limit, std::vector<BoardRow>& rows) {
  Lease c(pool_);
  if (!c) return false;
  sqlite3_bind_int(c->world, 1, limit);
  return c->ReadRows(c->world, rows);
}

bool SqliteStore::TopCountry(const std::string& country, int limit, std::vector<BoardRow>& rows) {
  Lease c(pool_);
  if (!c) return false;
  sqlite3_bind_text(c->country, 1, country.data(), static_cast<int>(country.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(c->country, 2, limit);
  return c->ReadRows(c->country, rows);
}

bool SqliteStore::TopRace(int limit, std::vector<BoardRow>& rows) {
  Lease c(pool_);
  if (!c) return false;
  sqlite3_bind_int(c->race, 1, limit);
  return c->ReadRows(c->race, rows);
}

// A single insert needs no explicit transaction, as SQLite commits it by itself. kTaken covers a
// clash on either the id or the token hash, without telling which.
CreateResult SqliteStore::CreateAccount(const NewAccount& account) {
  Lease c(pool_);
  if (!c) return CreateResult::kFailed;
  std::lock_guard writer(writer_);
  sqlite3_stmt* s = c->accountInsert;
  Connection::BindText(s, 1, account.id);
  Connection::BindText(s, 2, account.firstName);
  sqlite3_bind_int(s, 3, account.portrait);
  Connection::BindText(s, 4, account.tokenHash);
  sqlite3_bind_int64(s, 5, account.nowMicros);
  const int changed = c->Change(s);
  if (changed < 0) {
    LogOnce(LogLevel::kError, "scores-sqlite-account",
            std::string("score store: cannot add an account: ") + sqlite3_errmsg(c->db));
    return CreateResult::kFailed;
  }
  return changed == 0 ? CreateResult::kTaken : CreateResult::kDone;
}

StoreRead SqliteStore::AccountByToken(const std::string& tokenHash, Account& out) {
  Lease c(pool_);
  if (!c) return StoreRead::kFailed;
  Connection::BindText(c->accountByToken, 1, tokenHash);
  return c->ReadAccount(c->accountByToken, out);
}

StoreRead SqliteStore::AccountById(const std::string& id, Account& out) {
  Lease c(pool_);
  if (!c) return StoreRead::kFailed;
  Connection::BindText(c->accountById, 1, id);
  return c->ReadAccount(c->accountById, out);
}

// Replaces the stored score even with a lower one: 300 after 500 leaves 300. An unknown id changes
// no row and still returns true; false means a database error.
bool SqliteStore::SetSocialScore(const std::string& id, std::int64_t score,
                                 std::int64_t nowMicros) {
  Lease c(pool_);
  if (!c) return false;
  std::lock_guard writer(writer_);
  sqlite3_bind_int64(c->accountScore, 1, score);
  sqlite3_bind_int64(c->accountScore, 2, nowMicros);
  Connection::BindText(c->accountScore, 3, id);
  if (c->Change(c->accountScore) >= 0) return true;
  LogOnce(LogLevel::kError, "scores-sqlite-social-score",
          std::string("score store: cannot store a social score: ") + sqlite3_errmsg(c->db));
  return false;
}

// Looks up one direction only, which is enough because Befriend writes both rows in one
// transaction. The query yields a bare 1, so the presence of a row is the answer.
StoreRead SqliteStore::Friendship(const std::string& id, const std::string& other) {
  Lease c(pool_);
  if (!c) return StoreRead::kFailed;
  sqlite3_stmt* s = c->friendship;
  Connection::BindText(s, 1, id);
  Connection::BindText(s, 2, other);
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc == SQLITE_ROW) return StoreRead::kFound;
  return rc == SQLITE_DONE ? StoreRead::kMissing : StoreRead::kFailed;
}

// The account's own row is part of the board and counts towards `limit`.
bool SqliteStore::FriendsBoard(const std::string& id, int limit, std::vector<Account>& rows) {
  Lease c(pool_);
  if (!c) return false;
  Connection::BindText(c->friendsBoard, 1, id);
  sqlite3_bind_int(c->friendsBoard, 2, limit);
  return c->ReadAccounts(c->friendsBoard, rows);
}

// Lists the newest accounts first, leaving out the account itself and those it is already friends
// with.
bool SqliteStore::Invitable(const std::string& id, int limit, std::vector<Account>& rows) {
  Lease c(pool_);
  if (!c) return false;
  Connection::BindText(c->invitable, 1, id);
  sqlite3_bind_int(c->invitable, 2, limit);
  return c->ReadAccounts(c->invitable, rows);
}

// Adds the whole list or nothing. `befriended` receives only ids that were newly linked: for
// account A and the list B, B, A, the first B is added, the second changes no row, A is skipped,
// and the result is B alone.
bool SqliteStore::Befriend(const std::string& id, const std::vector<std::string>& others,
                           std::vector<std::string>& befriended) {
  befriended.clear();
  Lease c(pool_);
  if (!c) return false;
  std::lock_guard writer(writer_);
  auto fail = [&] {
    LogOnce(LogLevel::kError, "scores-sqlite-befriend",
            std::string("score store: cannot add friends: ") + sqlite3_errmsg(c->db));
    c->Step(c->rollback);
    befriended.clear();
    return false;
  };
  if (!c->Step(c->begin)) return fail();
  for (const std::string& other : others) {
    if (other == id) continue;
    Account found;
    // Uses this connection's statement rather than calling AccountById, which would lease a second
    // connection and read outside this transaction.
    Connection::BindText(c->accountById, 1, other);
    const StoreRead read = c->ReadAccount(c->accountById, found);
    if (read == StoreRead::kFailed) return fail();
    // An id without an account is passed over, and the rest of the list still goes in.
    if (read == StoreRead::kMissing) continue;
    Connection::BindText(c->befriend, 1, id);
    Connection::BindText(c->befriend, 2, other);
    const int there = c->Change(c->befriend);
    Connection::BindText(c->befriend, 1, other);
    Connection::BindText(c->befriend, 2, id);
    const int back = c->Change(c->befriend);
    // Zero means the row was already there and is fine; only -1 undoes the whole call.
    if (there < 0 || back < 0) return fail();
    if (there > 0) befriended.push_back(other);
  }
  if (!c->Step(c->commit)) return fail();
  return true;
}

}  // namespace md::scores
