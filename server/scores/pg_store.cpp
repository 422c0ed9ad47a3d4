#include "server/scores/pg_store.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "platform/engine/log.h"
#include "server/scores/store_sql.h"

namespace md::scores {

namespace {

// Several processes may start on an empty database at once; the advisory
// lock makes the table creation run one at a time (concurrent CREATE ... IF
// NOT EXISTS can still collide in the catalogue).
std::string SchemaScript() {
  return "SET client_min_messages = warning; SELECT pg_advisory_lock(84700);" +
         sql::Schema("seq BIGSERIAL PRIMARY KEY") +
         sql::AccountSchema("seq BIGSERIAL PRIMARY KEY") + "SELECT pg_advisory_unlock(84700);";
}

struct Statement {
  const char* name;
  const char* sql;
};

const Statement kStatements[] = {
    {"batch", sql::kBatch},
    {"upsert", sql::kUpsert},
    {"world", sql::kWorld},
    {"country", sql::kCountry},
    {"race", sql::kRace},
    {"account_insert", sql::kAccountInsert},
    {"account_by_token", sql::kAccountByToken},
    {"account_by_id", sql::kAccountById},
    {"account_score", sql::kAccountScore},
    {"friendship", sql::kFriendship},
    {"friends_board", sql::kFriendsBoard},
    {"invitable", sql::kInvitable},
    {"befriend", sql::kBefriend},
};

// Rows of id, first name, portrait, score, has-score.
std::vector<Account> AccountsOf(PGresult* r) {
  std::vector<Account> rows;
  const int n = PQntuples(r);
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Account a;
    a.id = PQgetvalue(r, i, 0);
    a.firstName = PQgetvalue(r, i, 1);
    a.portrait = std::atoi(PQgetvalue(r, i, 2));
    a.score = std::strtoll(PQgetvalue(r, i, 3), nullptr, 10);
    a.hasScore = std::atoi(PQgetvalue(r, i, 4)) != 0;
    rows.push_back(std::move(a));
  }
  return rows;
}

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
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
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
      Result r(PQexec(conn, SchemaScript().c_str()));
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

using Lease = ConnectionPool<PgStore::Connection>::Lease;

PgStore::PgStore(const std::string& conninfo)
    : pool_(
          [conninfo](std::string& error) {
            auto c = std::make_unique<Connection>();
            if (c->Open(conninfo, false, error)) return c;
            error = "PostgreSQL: " + WithoutPassword(error, conninfo);
            return std::unique_ptr<Connection>();
          },
          // A connection the server dropped is not kept; the next lease opens anew.
          [](const Connection& c) { return PQstatus(c.conn) == CONNECTION_OK; },
          "scores-pg-connect") {}

PgStore::~PgStore() = default;

std::unique_ptr<PgStore> PgStore::Open(const std::string& conninfo, std::string& error) {
  auto first = std::make_unique<Connection>();
  if (!first->Open(conninfo, true, error)) {
    error = "cannot open the PostgreSQL database: " + WithoutPassword(error, conninfo);
    return nullptr;
  }
  std::unique_ptr<PgStore> store(new PgStore(conninfo));
  store->pool_.Add(std::move(first));
  return store;
}

PostResult PgStore::Post(const PlayerPost& post) {
  Lease c(pool_);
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
  Result r(c->Run("upsert",
                  {post.idUser, post.name, post.avatar, post.country, std::to_string(post.score),
                   std::to_string(post.nowMicros), std::to_string(counters.win),
                   std::to_string(counters.lose), std::to_string(counters.fail), post.secretHash}));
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
  Lease c(pool_);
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

namespace {

void LogAccountFailure(const char* what, PGconn* conn) {
  LogOnce(LogLevel::kError, std::string("scores-pg-") + what,
          std::string("score store: ") + what + " failed: " + PQerrorMessage(conn));
}

}  // namespace

CreateResult PgStore::CreateAccount(const NewAccount& account) {
  Lease c(pool_);
  if (!c) return CreateResult::kFailed;
  Result r(
      c->Run("account_insert", {account.id, account.firstName, std::to_string(account.portrait),
                                account.tokenHash, std::to_string(account.nowMicros)}));
  if (!r.Ok()) {
    LogAccountFailure("account_insert", c->conn);
    return CreateResult::kFailed;
  }
  return r.Touched() ? CreateResult::kDone : CreateResult::kTaken;
}

bool PgStore::Accounts(const char* statement, const std::vector<std::string>& params,
                       std::vector<Account>& rows) {
  rows.clear();
  Lease c(pool_);
  if (!c) return false;
  Result r(c->Run(statement, params));
  if (!r.Ok()) {
    LogAccountFailure(statement, c->conn);
    return false;
  }
  rows = AccountsOf(r.get());
  return true;
}

StoreRead PgStore::AccountByToken(const std::string& tokenHash, Account& out) {
  std::vector<Account> rows;
  if (!Accounts("account_by_token", {tokenHash}, rows)) return StoreRead::kFailed;
  if (rows.empty()) return StoreRead::kMissing;
  out = std::move(rows.front());
  return StoreRead::kFound;
}

StoreRead PgStore::AccountById(const std::string& id, Account& out) {
  std::vector<Account> rows;
  if (!Accounts("account_by_id", {id}, rows)) return StoreRead::kFailed;
  if (rows.empty()) return StoreRead::kMissing;
  out = std::move(rows.front());
  return StoreRead::kFound;
}

bool PgStore::SetSocialScore(const std::string& id, std::int64_t score, std::int64_t nowMicros) {
  Lease c(pool_);
  if (!c) return false;
  Result r(c->Run("account_score", {std::to_string(score), std::to_string(nowMicros), id}));
  if (r.Ok()) return true;
  LogAccountFailure("account_score", c->conn);
  return false;
}

StoreRead PgStore::Friendship(const std::string& id, const std::string& other) {
  Lease c(pool_);
  if (!c) return StoreRead::kFailed;
  Result r(c->Run("friendship", {id, other}));
  if (!r.Ok()) {
    LogAccountFailure("friendship", c->conn);
    return StoreRead::kFailed;
  }
  return PQntuples(r.get()) > 0 ? StoreRead::kFound : StoreRead::kMissing;
}

bool PgStore::FriendsBoard(const std::string& id, int limit, std::vector<Account>& rows) {
  return Accounts("friends_board", {id, std::to_string(limit)}, rows);
}

bool PgStore::Invitable(const std::string& id, int limit, std::vector<Account>& rows) {
  return Accounts("invitable", {id, std::to_string(limit)}, rows);
}

bool PgStore::Befriend(const std::string& id, const std::vector<std::string>& others,
                       std::vector<std::string>& befriended) {
  befriended.clear();
  Lease c(pool_);
  if (!c) return false;
  auto fail = [&](const char* what) {
    LogAccountFailure(what, c->conn);
    c->Exec("ROLLBACK");
    befriended.clear();
    return false;
  };
  if (!c->Exec("BEGIN")) return fail("befriend begin");
  for (const std::string& other : others) {
    if (other == id) continue;
    Result found(c->Run("account_by_id", {other}));
    if (!found.Ok()) return fail("account_by_id");
    if (PQntuples(found.get()) == 0) continue;
    Result there(c->Run("befriend", {id, other}));
    if (!there.Ok()) return fail("befriend");
    Result back(c->Run("befriend", {other, id}));
    if (!back.Ok()) return fail("befriend");
    if (there.Touched()) befriended.push_back(other);
  }
  if (!c->Exec("COMMIT")) return fail("befriend commit");
  return true;
}

}  // namespace md::scores
