// The score store in one SQLite file, for one server process. WAL lets the
// board reads of every worker thread run beside the one writer; each thread
// takes its own connection from a small pool.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/scores/account_store.h"
#include "server/scores/connection_pool.h"
#include "server/scores/score_store.h"

namespace md::scores {

class SqliteStore final : public ScoreStore, public AccountStore {
 public:
  // Opens (creating if needed) the file and its tables. Null with `error`
  // set when the file cannot be opened or the tables cannot be made.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);
  ~SqliteStore() override;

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
  explicit SqliteStore(const std::string& path);

  ConnectionPool<Connection> pool_;
  // SQLite lets one writer in at a time and makes the others sleep and
  // retry in growing steps, which shows as tens of milliseconds on a busy
  // server; queueing the posts here instead keeps each one short.
  std::mutex writer_;

  // Copies the write-ahead log into the file in the background, so no post
  // waits for that copy (SQLite would otherwise make every thousandth
  // commit do it while holding the writer lock).
  void Checkpoints();
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWake_;
  bool stopping_ = false;
  std::thread checkpointer_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace md::scores
