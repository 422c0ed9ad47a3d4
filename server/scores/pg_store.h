// The score store in PostgreSQL, for several server processes that share one
// database. Every post is one transaction whose upsert adds the counters in
// the database itself, so posts from any number of processes add up exactly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/scores/account_store.h"
#include "server/scores/connection_pool.h"
#include "server/scores/score_store.h"

namespace md::scores {

class PgStore final : public ScoreStore, public AccountStore {
 public:
  // `conninfo` is a libpq connection string or a postgresql:// address. It
  // may hold a password, so it is never logged nor put into `error`.
  static std::unique_ptr<PgStore> Open(const std::string& conninfo, std::string& error);
  ~PgStore() override;

  PostResult Post(const PlayerPost& post) override;
  bool TopWorld(int limit, std::vector<BoardRow>& rows) override;
  bool TopCountry(const std::string& country, int limit, std::vector<BoardRow>& rows) override;
  bool TopRace(int limit, std::vector<BoardRow>& rows) override;

  CreateResult CreateAccount(const NewAccount& account) override;
  StoreRead AccountByToken(const std::string& tokenHash, Account& out) override;
  StoreRead AccountById(const std::string& id, Account& out) override;
  bool SetSocialScore(const std::string& id, std::int64_t score, std::int64_t nowMicros) override;
  StoreRead Friendship(const std::string& id, const std::string& other) override;
  bool FriendsBoard(const std::string& id, int limit, std::vector<Account>& rows) override;
  bool Invitable(const std::string& id, int limit, std::vector<Account>& rows) override;
  bool Befriend(const std::string& id, const std::vector<std::string>& others,
                std::vector<std::string>& befriended) override;

  struct Connection;

 private:
  explicit PgStore(const std::string& conninfo);

  bool Board(const char* statement, const std::vector<std::string>& params,
             std::vector<BoardRow>& rows);
  bool Accounts(const char* statement, const std::vector<std::string>& params,
                std::vector<Account>& rows);

  ConnectionPool<Connection> pool_;
};

}  // namespace md::scores
