// The missions and daily challenges the server hands out, authored in
// assets/online/daily.json and checked whole at load: a broken entry is an
// error at start-up, never a record the game would refuse.
//
// Each UTC day serves one mission and one challenge. The entries rotate: the
// days are cut into cycles as long as the list, and each cycle walks the list
// in its own order, drawn from the authored seed, so every entry comes once a
// cycle and every server process picks the same one on the same day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md::scores {

struct MissionEntry {
  std::string id;
  int kind = 0;        // index into the game's list of token kinds
  int count = 0;       // tokens to collect in one run
  int rewardKind = 0;  // 0 coins ... 4 score boosters
  int amount = 0;
};

struct ChallengeEntry {
  std::string id;
  std::string word;
  int rewardKind = 0;
  int low = 0;  // the reward is drawn from low to high
  int high = 0;
};

class DailyContent {
 public:
  // Null with `error` naming the file and the path of the fault.
  static std::optional<DailyContent> Load(const std::string& path, std::string& error);
  // `name` stands for the file in messages.
  static std::optional<DailyContent> Parse(std::string_view json, const std::string& name,
                                           std::string& error);

  // The records served on the UTC day holding `unixSeconds`; field 0 is that
  // day as YYYYMMDD, field 1 the entry's id.
  std::string MissionRecord(std::int64_t unixSeconds) const;
  std::string ChallengeRecord(std::int64_t unixSeconds) const;

  int tokenKinds() const { return tokenKinds_; }
  const std::vector<MissionEntry>& missions() const { return missions_; }
  const std::vector<ChallengeEntry>& challenges() const { return challenges_; }

 private:
  std::uint64_t seed_ = 0;
  int tokenKinds_ = 0;
  std::vector<MissionEntry> missions_;
  std::vector<ChallengeEntry> challenges_;
};

// The entry of `count` served on day `day` (days since 1970-01-01 UTC).
std::size_t RotationIndex(std::uint64_t seed, std::uint64_t salt, std::int64_t day,
                          std::size_t count);

// "YYYYMMDD" of the UTC day holding `unixSeconds`.
std::string UtcDate(std::int64_t unixSeconds);

}  // namespace md::scores
