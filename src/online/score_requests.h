// The score server's forms and replies, apart from any network: what each of
// the six requests sends, in the order the server reads the fields, and how a
// reply reads. Every value is text; integers in decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_client.h"

namespace md {

inline constexpr const char* kScoreTable = "useMetroDash";
inline constexpr const char* kMissionsTable = "MissionsVexa";
inline constexpr const char* kChallengeTable = "ChallengeVexa";
inline constexpr int kBoardLimit = 30;
// The game's marker for a missing value in posted fields and avatar addresses.
inline constexpr const char* kNullText = "Null";

// What a post carries. `secret` proves the install owns `idUser`; `batch`
// names the race results it adds, so the server adds them once however often
// a lost reply makes the game send them again.
struct ScorePost {
  std::string idUser, name, avatar, country;
  int64_t score = 0;
  int win = 0, lose = 0, fail = 0;
  std::string secret, batch;
};

HttpForm PostScoreForm(const ScorePost& post);

enum class BoardKind { kWorld, kCountry, kRace };
// `country` is sent only on the country board.
HttpForm BoardForm(BoardKind board, std::string_view country);
HttpForm MissionsForm();
HttpForm ChallengeForm();

// A post succeeded only when the reply is exactly "Done".
bool IsPostDone(std::string_view reply);

struct BoardRow {
  int position = 0;  // the line's place in the reply, from 1, empty lines counted
  std::string name, avatar, value;
};

// Rows of a board reply: one per line of three or more ";" fields, in reply
// order. "null" and the empty reply have none. A line with fewer fields is
// skipped (and counted in `skipped`) but still takes its position.
std::vector<BoardRow> ParseBoardReply(std::string_view reply, int* skipped = nullptr);

// True when `reply` is a record of exactly `fields` ";" fields (missions six,
// the challenge five), not "null" and not empty.
bool IsRecordOfFields(std::string_view reply, int fields);

}  // namespace md
