// Where the score server keeps the social network's accounts and who is whose
// friend. Both score stores implement it beside ScoreStore, on tables of their
// own, so the social scores never mix with the game's boards.
//
// Like ScoreStore it sees only values GraphService has already checked and
// cleaned, and binds every one of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace md::scores {

struct Account {
  std::string id;
  std::string firstName;
  int portrait = 0;
  std::int64_t score = 0;  // the last social score posted; 0 before any
  bool hasScore = false;
};

struct NewAccount {
  std::string id;
  std::string firstName;
  int portrait = 0;
  std::string tokenHash;  // hex SHA-256 of the account's token; the token itself is never kept
  std::int64_t nowMicros = 0;
};

enum class CreateResult {
  kDone,
  kTaken,   // the id or the token hash is in use already; nothing stored
  kFailed,  // the database failed
};

enum class StoreRead { kFound, kMissing, kFailed };

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  virtual CreateResult CreateAccount(const NewAccount& account) = 0;
  virtual StoreRead AccountByToken(const std::string& tokenHash, Account& out) = 0;
  virtual StoreRead AccountById(const std::string& id, Account& out) = 0;
  // Replaces the account's social score with `score` (what the game posts is
  // what it wants kept). False when the database failed.
  virtual bool SetSocialScore(const std::string& id, std::int64_t score,
                              std::int64_t nowMicros) = 0;
  // kFound when `other` is a friend of `id`.
  virtual StoreRead Friendship(const std::string& id, const std::string& other) = 0;
  // The account and its friends, best score first, ties to the one that
  // reached it earlier; at most `limit`.
  virtual bool FriendsBoard(const std::string& id, int limit, std::vector<Account>& rows) = 0;
  // Accounts that are neither `id` nor its friends, newest first.
  virtual bool Invitable(const std::string& id, int limit, std::vector<Account>& rows) = 0;
  // Makes each of `others` that is an account other than `id` a friend of
  // `id`, both ways, in one transaction; `befriended` gets those that were
  // not friends before. False (nothing changed) when the database failed.
  virtual bool Befriend(const std::string& id, const std::vector<std::string>& others,
                        std::vector<std::string>& befriended) = 0;
};

}  // namespace md::scores
