// Where the score server keeps its players. One interface, two backends:
// SqliteStore for one process (the default, and the game's embedded server),
// PgStore when several server processes share one database.
//
// A store sees only values the service has already checked and cleaned; it
// binds every one of them, so nothing a player sends ever becomes SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace md::scores {

// One post, cleaned. Lives for one request.
struct PlayerPost {
  std::string idUser;
  std::string name;
  std::string avatar;
  std::string country;
  std::int64_t score = 0;
  std::int64_t win = 0;
  std::int64_t lose = 0;
  std::int64_t fail = 0;
  // Hex SHA-256 of the install's secret; empty when the post carried none.
  std::string secretHash;
  // The install's batch of race counters; empty when the post named none
  // (the counters are then added every time).
  std::string batch;
  // Server time of the post, microseconds; orders ties on the boards.
  std::int64_t nowMicros = 0;
};

enum class PostResult {
  kDone,     // stored
  kRefused,  // the id holds a secret and the post's does not match it; nothing changed
  kFailed,   // the database failed; nothing changed
};

struct BoardRow {
  std::string name;
  std::string avatar;
  std::int64_t value = 0;
};

// The race counters a post adds; zero when its batch was applied before.
struct PostCounters {
  std::int64_t win = 0;
  std::int64_t lose = 0;
  std::int64_t fail = 0;
};

inline PostCounters CountersOf(const PlayerPost& post) {
  return {post.win, post.lose, post.fail};
}

// A batch is remembered only when it adds something: resending a batch of
// zeros changes nothing anyway, and the table stays small.
inline bool NeedsBatchRecord(const PlayerPost& post) {
  return !post.batch.empty() && (post.win != 0 || post.lose != 0 || post.fail != 0);
}

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // One upsert, atomic: the best score is kept, name, avatar and country are
  // replaced, the race counters are added unless `batch` was applied before
  // for this id. The first post that carries a secret stores its hash; from
  // then on a post must carry the same secret.
  virtual PostResult Post(const PlayerPost& post) = 0;

  // Boards, best first, ties to the entry that reached the value earlier.
  // False when the database failed (`rows` is then empty).
  virtual bool TopWorld(int limit, std::vector<BoardRow>& rows) = 0;
  virtual bool TopCountry(const std::string& country, int limit, std::vector<BoardRow>& rows) = 0;
  // By races won (the row's value); players who never won are not listed.
  virtual bool TopRace(int limit, std::vector<BoardRow>& rows) = 0;
};

}  // namespace md::scores
