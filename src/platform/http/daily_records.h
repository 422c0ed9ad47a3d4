// The mission and challenge records as texts: six and five ";"-separated
// fields. The game accepts a record whole or refuses it whole; the score
// server checks every record it could serve, and the game every record it
// receives or finds saved, against these same rules, so both sides hold one
// rule and neither trusts the other.
//
// Mission:   date;id;kind;count;rewardKind;amount
// Challenge: date;id;word;rewardKind;low,high
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace md {

// The reward kinds run 0 coins, 1 keys, 2 hoverboards, 3 head starts,
// 4 score boosters.
inline constexpr int kLastRewardKind = 4;

// 1 to 9 decimal digits, so every number fits the game's int.
bool IsRecordNumber(std::string_view text);

// `tokenKinds` is how many token kinds the game authors (its mission list).
bool IsValidMissionRecord(std::string_view record, int tokenKinds);

// The word must be non-empty UTF-8 (its letters are its code points), the
// range two numbers low,high with low <= high.
bool IsValidChallengeRecord(std::string_view record);

}  // namespace md
