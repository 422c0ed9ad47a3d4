// The statements both stores run, written once in the SQL that SQLite and
// PostgreSQL both read: $N parameters (SQLite numbers them by first use,
// which is their order here), ON CONFLICT, CASE rather than MAX/GREATEST.
// Every value a player sends is a parameter; table names are fixed.
#pragma once

#include <string>
#include <string_view>

namespace md::scores::sql {

// `seq` orders entries that tie on value and time: SQLite's rowid, or a
// PostgreSQL sequence.
inline std::string Schema(std::string_view seqColumn) {
  return "CREATE TABLE IF NOT EXISTS md_players(\n  " + std::string(seqColumn) + R"sql(,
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
)sql";
}

// The social network's accounts and friendships. A friendship is two rows,
// one each way, so a board reads one account's friends with one index.
inline std::string AccountSchema(std::string_view seqColumn) {
  return "CREATE TABLE IF NOT EXISTS md_accounts(\n  " + std::string(seqColumn) + R"sql(,
  id TEXT NOT NULL UNIQUE,
  first_name TEXT NOT NULL,
  portrait INTEGER NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  social_score BIGINT NOT NULL,
  has_score INTEGER NOT NULL,
  score_time BIGINT NOT NULL,
  created BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS md_friends(
  id_a TEXT NOT NULL,
  id_b TEXT NOT NULL,
  PRIMARY KEY(id_a, id_b));
)sql";
}

// $1 id, $2 first name, $3 portrait, $4 token hash, $5 time. Changes no row
// when the id or the token hash is taken.
inline constexpr const char* kAccountInsert =
    "INSERT INTO md_accounts(id, first_name, portrait, token_hash, social_score, has_score,"
    " score_time, created) VALUES($1, $2, $3, $4, 0, 0, 0, $5) ON CONFLICT DO NOTHING";
inline constexpr const char* kAccountByToken =
    "SELECT id, first_name, portrait, social_score, has_score FROM md_accounts"
    " WHERE token_hash = $1";
inline constexpr const char* kAccountById =
    "SELECT id, first_name, portrait, social_score, has_score FROM md_accounts WHERE id = $1";
// $1 score, $2 time, $3 id.
inline constexpr const char* kAccountScore =
    "UPDATE md_accounts SET social_score = $1, has_score = 1, score_time = $2 WHERE id = $3";
inline constexpr const char* kFriendship =
    "SELECT 1 FROM md_friends WHERE id_a = $1 AND id_b = $2";
inline constexpr const char* kFriendsBoard =
    "SELECT id, first_name, portrait, social_score, has_score FROM md_accounts"
    " WHERE id = $1 OR id IN (SELECT id_b FROM md_friends WHERE id_a = $1)"
    " ORDER BY social_score DESC, score_time, seq LIMIT $2";
inline constexpr const char* kInvitable =
    "SELECT id, first_name, portrait, social_score, has_score FROM md_accounts a"
    " WHERE id <> $1 AND NOT EXISTS"
    " (SELECT 1 FROM md_friends f WHERE f.id_a = $1 AND f.id_b = a.id)"
    " ORDER BY seq DESC LIMIT $2";
// One direction of a friendship; changes no row when it is there already.
inline constexpr const char* kBefriend =
    "INSERT INTO md_friends(id_a, id_b) VALUES($1, $2) ON CONFLICT DO NOTHING";

// Remembers a batch; changes no row when it was applied before.
inline constexpr const char* kBatch =
    "INSERT INTO md_batches(id_user, batch) VALUES($1, $2) ON CONFLICT DO NOTHING";

// One post: $1 id, $2 name, $3 avatar, $4 country, $5 score, $6 time, $7 win,
// $8 lose, $9 fail, $10 secret hash. Every right-hand side sees the stored
// row as it was before this update. Changes no row when the stored secret
// does not match, which the caller turns into a refusal.
inline constexpr const char* kUpsert = R"sql(
INSERT INTO md_players(id_user, name, avatar, country, score, score_time, win, win_time, lose,
                       fail, secret_hash)
VALUES($1, $2, $3, $4, $5, $6, $7, $6, $8, $9, $10)
ON CONFLICT(id_user) DO UPDATE SET
  name = excluded.name, avatar = excluded.avatar, country = excluded.country,
  score_time = CASE WHEN excluded.score > md_players.score THEN excluded.score_time
                    ELSE md_players.score_time END,
  score = CASE WHEN excluded.score > md_players.score THEN excluded.score
               ELSE md_players.score END,
  win_time = CASE WHEN excluded.win > 0 THEN excluded.win_time ELSE md_players.win_time END,
  win = md_players.win + excluded.win, lose = md_players.lose + excluded.lose,
  fail = md_players.fail + excluded.fail,
  secret_hash = CASE WHEN md_players.secret_hash = '' THEN excluded.secret_hash
                     ELSE md_players.secret_hash END
WHERE md_players.secret_hash = '' OR md_players.secret_hash = excluded.secret_hash
)sql";

// Boards, best first, ties to the entry that reached the value earlier.
inline constexpr const char* kWorld =
    "SELECT name, avatar, score FROM md_players ORDER BY score DESC, score_time, seq LIMIT $1";
inline constexpr const char* kCountry =
    "SELECT name, avatar, score FROM md_players WHERE country = $1"
    " ORDER BY score DESC, score_time, seq LIMIT $2";
inline constexpr const char* kRace =
    "SELECT name, avatar, win FROM md_players WHERE win > 0"
    " ORDER BY win DESC, win_time, seq LIMIT $1";

}  // namespace md::scores::sql
