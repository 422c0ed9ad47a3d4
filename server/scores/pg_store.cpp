#include "server/scores/pg_store.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "platform/engine/log.h"

namespace md::scores {

namespace {

// Several processes may start on an empty database at once; the advisory
// lock makes the table creation run one at a time (concurrent CREATE ... IF
// NOT EXISTS can still collide in the catalogue).
const char* const kSchema = R"sql(
SET client_min_messages = warning;
SELECT pg_advisory_lock(84700);
CREATE TABLE IF NOT EXISTS md_players(
  seq BIGSERIAL PRIMARY KEY,
  id_user TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  avatar TEXT NOT NULL,
  country TEXT NOT NULL,
  score BIGINT NOT NULL,
  score_time BIGINT NOT NULL,
  win BIGINT NOT NULL,
  win_time BIGINT NOT NULL,
  lose BIGINT NOT NULL,
  fail BIGINT NOT NULL,
  secret_hash TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS md_players_world ON md_players(score DESC, score_time, seq);
CREATE INDEX IF NOT EXISTS md_players_country ON md_players(country, score DESC, score_time, seq);
CREATE INDEX IF NOT EXISTS md_players_race ON md_players(win DESC, win_time, seq);
CREATE TABLE IF NOT EXISTS md_batches(
  id_user TEXT NOT NULL,
  batch TEXT NOT NULL,
  PRIMARY KEY(id_user, batch));
SELECT pg_advisory_unlock(84700);
)sql";

const char* const kUpsert = R"sql(
INSERT INTO md_players(id_user, name, avatar, country, score, score_time, win, win_time, lose,
                       fail, secret_hash)
VALUES($1, $2, $3, $4, $5, $6, $7, $6, $8, $9, $10)
ON CONFLICT(id_user) DO UPDATE SET
  name = EXCLUDED.name, avatar = EXCLUDED.avatar, country = EXCLUDED.country,
  score_time = CASE WHEN EXCLUDED.score > md_players.score THEN EXCLUDED.score_time
                    ELSE md_players.score_time END,
  score = GREATEST(md_players.score, EXCLUDED.score),
  win_time = CASE WHEN EXCLUDED.win > 0 THEN EXCLUDED.win_time ELSE md_players.win_time END,
  win = md_players.win + EXCLUDED.win, lose = md_players.lose + EXCLUDED.lose,
  fail = md_players.fail + EXCLUDED.fail,
  secret_hash = CASE WHEN md_players.secret_hash = '' THEN EXCLUDED.secret_hash
                     ELSE md_players.secret_hash END
WHERE md_players.secret_hash = '' OR md_players.secret_hash = EXCLUDED.secret_hash
)sql";

struct Statement {
  const char* name;
  const char* sql;
};

constexpr Statement kStatements[] = {
    {"batch", "INSERT INTO md_batches(id_user, batch) VALUES($1, $2) ON CONFLICT DO NOTHING"},
    {"upsert", kUpsert},
    {"world",
     "SELECT name, avatar, score FROM md_players ORDER BY score DESC, score_time, seq LIMIT $1"},
    {"country",
     "SELECT name, avatar, score FROM md_players WHERE country = $1"
     " ORDER BY score DESC, score_time, seq LIMIT $2"},
    {"race",
     "SELECT name, avatar, win FROM md_players WHERE win > 0"
     " ORDER BY win DESC, win_time, seq LIMIT $1"},
};

// Owns one PGresult.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* get() const { return r_; }
  bool Ok() const {
    const ExecStatusType s = PQresultStatus(r_);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
  bool Touched() const {  // the command changed at least one row
    const char* n = PQcmdTuples(r_);
    return n && *n && std::atoi(n) > 0;
  }

 private:
  PGresult* r_;
};

// The password of a postgresql://user:password@host address or of a
// password=... keyword; empty when there is none.
std::string PasswordOf(const std::string& conninfo) {
  std::string password;
  const std::size_t scheme = conninfo.find("://");
  if (scheme != std::string::npos) {
    const std::size_t at = conninfo.find('@', scheme + 3);
    const std::size_t colon = conninfo.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at)
      password = conninfo.substr(colon + 1, at - colon - 1);
  }
  const std::size_t keyword = conninfo.find("password=");
  if (password.empty() && keyword != std::string::npos) {
    const std::size_t start = keyword + 9;
    const std::size_t end = conninfo.find_first_of(" &", start);
    password = conninfo.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return password;
}

// libpq's messages name hosts and users, and a malformed address can come
// back quoted in part; whatever holds the password is cut out before the
// message goes anywhere.
std::string WithoutPassword(std::string message, const std::string& conninfo) {
  // libpq ends its messages with a line feed and indents a hint on a second
  // line; the log wants one line.
  while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
    message.pop_back();
  for (char& c : message)
    if (c == '\n' || c == '\t') c = ' ';
  const std::string password = PasswordOf(conninfo);
  if (password.empty()) return message;
  auto cut = [&message](const std::string& part) {
    for (std::size_t at = 0; (at = message.find(part, at)) != std::string::npos; at += 3)
      message.replace(at, part.size(), "***");
  };
  cut(password);
  // A fragment of a percent-encoded password can be quoted alone.
  for (std::size_t i = 0; i + 4 <= password.size(); ++i) cut(password.substr(i, 4));
  return message;
}

}  // namespace

struct PgStore::Connection {
  PGconn* conn = nullptr;
  ~Connection() { PQfinish(conn); }

  bool Open(const std::string& conninfo, bool makeSchema, std::string& error) {
    conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      error = PQerrorMessage(conn);
      return false;
    }
    if (makeSchema) {
      Result r(PQexec(conn, kSchema));
      if (!r.Ok()) {
        error = PQerrorMessage(conn);
        return false;
      }
    }
    for (const Statement& s : kStatements) {
      Result r(PQprepare(conn, s.name, s.sql, 0, nullptr));
      if (!r.Ok()) {
        error = PQerrorMessage(conn);
        return false;
      }
    }
    return true;
  }

  bool Exec(const char* sql) {
    Result r(PQexec(conn, sql));
    return r.Ok();
  }

  PGresult* Run(const char* statement, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    return PQexecPrepared(conn, statement, static_cast<int>(values.size()), values.data(), nullptr,
                          nullptr, 0);
  }
};

class PgStore::Lease {
 public:
  explicit Lease(PgStore& store) : store_(store) {
    std::string error;
    connection_ = store_.Acquire(error);
    if (!connection_)
      LogOnce(LogLevel::kError, "scores-pg-connect",
              "score store: PostgreSQL: " + WithoutPassword(error, store_.conninfo_));
  }
  ~Lease() {
    if (connection_) store_.Release(std::move(connection_));
  }
  Connection* operator->() const { return connection_.get(); }
  explicit operator bool() const { return connection_ != nullptr; }

 private:
  PgStore& store_;
  std::unique_ptr<Connection> connection_;
};

PgStore::PgStore(std::string conninfo) : conninfo_(std::move(conninfo)) {}
PgStore::~PgStore() = default;

std::unique_ptr<PgStore> PgStore::Open(const std::string& conninfo, std::string& error) {
  auto first = std::make_unique<Connection>();
  if (!first->Open(conninfo, true, error)) {
    error = "cannot open the PostgreSQL database: " + WithoutPassword(error, conninfo);
    return nullptr;
  }
  std::unique_ptr<PgStore> store(new PgStore(conninfo));
  store->idle_.push_back(std::move(first));
  return store;
}

std::unique_ptr<PgStore::Connection> PgStore::Acquire(std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<Connection> c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
  }
  auto c = std::make_unique<Connection>();
  if (!c->Open(conninfo_, false, error)) return nullptr;
  return c;
}

void PgStore::Release(std::unique_ptr<Connection> connection) {
  // A connection the server dropped is not kept; the next lease opens anew.
  if (PQstatus(connection->conn) != CONNECTION_OK) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

PostResult PgStore::Post(const PlayerPost& post) {
  Lease c(*this);
  if (!c) return PostResult::kFailed;
  auto fail = [&](const char* what) {
    LogOnce(LogLevel::kError, std::string("scores-pg-") + what,
            std::string("score store: post failed at ") + what + ": " + PQerrorMessage(c->conn));
    c->Exec("ROLLBACK");
    return PostResult::kFailed;
  };
  if (!c->Exec("BEGIN")) return fail("begin");

  PostCounters counters = CountersOf(post);
  if (NeedsBatchRecord(post)) {
    Result r(c->Run("batch", {post.idUser, post.batch}));
    if (!r.Ok()) return fail("batch");
    if (!r.Touched()) counters = {};  // applied before: the counters are in
  }
  Result r(c->Run("upsert", {post.idUser, post.name, post.avatar, post.country,
                             std::to_string(post.score), std::to_string(post.nowMicros),
                             std::to_string(counters.win), std::to_string(counters.lose),
                             std::to_string(counters.fail), post.secretHash}));
  if (!r.Ok()) return fail("upsert");
  if (!r.Touched()) {  // the stored secret did not match
    c->Exec("ROLLBACK");
    return PostResult::kRefused;
  }
  if (!c->Exec("COMMIT")) return fail("commit");
  return PostResult::kDone;
}

bool PgStore::Board(const char* statement, const std::vector<std::string>& params,
                    std::vector<BoardRow>& rows) {
  rows.clear();
  Lease c(*this);
  if (!c) return false;
  Result r(c->Run(statement, params));
  if (!r.Ok()) {
    LogOnce(LogLevel::kError, std::string("scores-pg-") + statement,
            std::string("score store: board read failed: ") + PQerrorMessage(c->conn));
    return false;
  }
  const int n = PQntuples(r.get());
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    rows.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1),
                    std::strtoll(PQgetvalue(r.get(), i, 2), nullptr, 10)});
  return true;
}

bool PgStore::TopWorld(int limit, std::vector<BoardRow>& rows) {
  return Board("world", {std::to_string(limit)}, rows);
}

bool PgStore::TopCountry(const std::string& country, int limit, std::vector<BoardRow>& rows) {
  return Board("country", {country, std::to_string(limit)}, rows);
}

bool PgStore::TopRace(int limit, std::vector<BoardRow>& rows) {
  return Board("race", {std::to_string(limit)}, rows);
}

}  // namespace md::scores
