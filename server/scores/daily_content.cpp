/*
 * Loads the authored missions and challenges from JSON and serves one of each per UTC day as a
 * ';'-separated record. Parse returns content only when the whole text passes its checks, and
 * otherwise names the first fault in error. Nothing is stored per day: the record methods derive
 * the day from the given time, and RotationIndex works out the entry from the seed, the list's
 * salt, the day and the list's length. Servers with the same content therefore give the same
 * record for the same day.
 */
#include "server/scores/daily_content.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "platform/http/daily_records.h"
#include "server/scores/content_file.h"

namespace md::scores {

namespace {

using nlohmann::json;

constexpr std::int64_t kSecondsPerDay = 86400;
// Differs from the challenge salt so that one seed gives the two lists orders of their own.
constexpr std::uint64_t kMissionSalt = 0x6d697373696f6e73ULL;
constexpr std::uint64_t kChallengeSalt = 0x6368616c6c656e67ULL;
constexpr std::int64_t kMaxRecordNumber = 999999999;  // nine digits

std::int64_t DayOf(std::int64_t unixSeconds) {
  std::int64_t day = unixSeconds / kSecondsPerDay;
  // Division drops the fraction, so second -1 gives day 0 with remainder -1 and is moved to day
  // -1.
  if (unixSeconds % kSecondsPerDay < 0) --day;  // before 1970: round down, not toward zero
  return day;
}

std::uint64_t SplitMix(std::uint64_t& state) {
  // A SplitMix64 step: the state moves on with each call and unsigned overflow simply wraps, so
  // one starting state gives the same numbers on every platform. Changing a constant would reorder
  // the entries of both lists.
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Reads the authored JSON into entries; the first fault ends it.
class Reader {
 public:
  Reader(std::string name, std::string& error) : name_(std::move(name)), error_(error) {}

  // Returns false so that a check can report its fault and end in one statement.
  bool Fail(const std::string& path, const std::string& what) {
    error_ = name_ + ": " + path + ": " + what;
    return false;
  }

  bool Int(const json& obj, const std::string& path, const char* key, std::int64_t min,
           std::int64_t max, int& out) {
    const std::string at = path.empty() ? key : path + "." + key;
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(at, "missing");
    // A number written as 5.0 is a float to the JSON library and is refused.
    if (!it->is_number_integer()) return Fail(at, "must be a whole number");
    const std::int64_t v = it->get<std::int64_t>();
    if (v < min || v > max)
      return Fail(at, "must be " + std::to_string(min) + " to " + std::to_string(max));
    // The cast keeps the value as long as callers pass limits that fit an int.
    out = static_cast<int>(v);
    return true;
  }

  bool Text(const json& obj, const std::string& path, const char* key, std::string& out) {
    const std::string at = path + "." + key;
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(at, "missing");
    if (!it->is_string()) return Fail(at, "must be a text");
    out = it->get<std::string>();
    return true;
  }

  // An entry id becomes field 1 of a record: short, plain and unique.
  bool Id(const json& obj, const std::string& path, std::vector<std::string>& seen,
          std::string& out) {
    if (!Text(obj, path, "id", out)) return false;
    if (out.empty() || out.size() > 32) return Fail(path + ".id", "must be 1 to 32 characters");
    for (char c : out)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
        return Fail(path + ".id", "only letters, digits, '-' and '_'");
    for (const std::string& s : seen)
      if (s == out) return Fail(path + ".id", "\"" + out + "\" is used twice");
    seen.push_back(out);
    return true;
  }

 private:
  std::string name_;
  std::string& error_;
};

std::string MissionText(const std::string& date, const MissionEntry& m) {
  // For example 19700101;m1;3;50;1;200 is mission m1 with kind 3, count 50, reward kind 1 and
  // amount 200. The character rule in Reader::Id keeps ';' out of the id, so it cannot add a
  // field.
  return date + ";" + m.id + ";" + std::to_string(m.kind) + ";" + std::to_string(m.count) + ";" +
         std::to_string(m.rewardKind) + ";" + std::to_string(m.amount);
}

std::string ChallengeText(const std::string& date, const ChallengeEntry& c) {
  return date + ";" + c.id + ";" + c.word + ";" + std::to_string(c.rewardKind) + ";" +
         std::to_string(c.low) + "," + std::to_string(c.high);
}

}  // namespace

std::size_t RotationIndex(std::uint64_t seed, std::uint64_t salt, std::int64_t day,
                          std::size_t count) {
  // Guards both the division below and count - 1, which would wrap round for 0.
  if (count == 0) return 0;
  const auto n = static_cast<std::int64_t>(count);
  // Days are grouped into cycles of n, and a cycle uses each entry once. With 3 entries, day 7 is
  // cycle 2, place 1; day -1 divides to cycle 0, place -1 and is corrected to cycle -1, place 2.
  // Each cycle is shuffled afresh, so the last entry of one can also be the first of the next.
  std::int64_t cycle = day / n;
  std::int64_t at = day % n;
  if (at < 0) at += n, --cycle;
  // This cycle's order: a Fisher-Yates shuffle from the seed and the cycle.
  std::uint64_t state = seed ^ salt ^ (static_cast<std::uint64_t>(cycle) * 0xd1b54a32d192ed03ULL);
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  for (std::size_t i = count - 1; i > 0; --i) std::swap(order[i], order[SplitMix(state) % (i + 1)]);
  return order[static_cast<std::size_t>(at)];
}

std::string UtcDate(std::int64_t unixSeconds) {
  using namespace std::chrono;
  // The sys_days count starts at 1970-01-01, so second 0 gives 19700101 and second 86400 gives
  // 19700102.
  const year_month_day ymd{sys_days{days{DayOf(unixSeconds)}}};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buffer;
}

std::optional<DailyContent> DailyContent::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadContentFile(path, text, error)) return std::nullopt;
  return Parse(text, path, error);
}

std::optional<DailyContent> DailyContent::Parse(std::string_view text, const std::string& name,
                                                std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
  const json root = json::parse(text, nullptr, false);
  Reader r(name, error);
  if (root.is_discarded()) {
    r.Fail("(file)", "not valid JSON");
    return std::nullopt;
  }
  if (!root.is_object()) {
    r.Fail("(file)", "must be an object");
    return std::nullopt;
  }

  DailyContent content;
  int seed = 0;
  // The token kinds are read before the missions because they bound a mission's kind: with 5 of
  // them, 0 to 4 are accepted.
  if (!r.Int(root, "", "seed", 0, std::numeric_limits<int>::max(), seed) ||
      !r.Int(root, "", "tokenKinds", 1, kMaxRecordNumber, content.tokenKinds_))
    return std::nullopt;
  content.seed_ = static_cast<std::uint64_t>(seed);

  for (const char* list : {"missions", "challenges"}) {
    auto it = root.find(list);
    if (it == root.end() || !it->is_array() || it->empty()) {
      r.Fail(list, "must be a list of at least one entry");
      return std::nullopt;
    }
  }

  std::vector<std::string> seen;
  // On a const object [] cannot insert and needs the key to exist, which the loop above has
  // established.
  const json& missions = root["missions"];
  for (std::size_t i = 0; i < missions.size(); ++i) {
    const std::string path = "missions[" + std::to_string(i) + "]";
    const json& e = missions[i];
    MissionEntry m;
    if (!e.is_object()) return r.Fail(path, "must be an object"), std::nullopt;
    if (!r.Id(e, path, seen, m.id) || !r.Int(e, path, "kind", 0, content.tokenKinds_ - 1, m.kind) ||
        !r.Int(e, path, "count", 1, kMaxRecordNumber, m.count) ||
        !r.Int(e, path, "rewardKind", 0, kLastRewardKind, m.rewardKind) ||
        !r.Int(e, path, "amount", 1, kMaxRecordNumber, m.amount))
      return std::nullopt;
    content.missions_.push_back(std::move(m));
  }

  // Ids need to be unique only within their own list, so a mission and a challenge may share one.
  seen.clear();
  const json& challenges = root["challenges"];
  for (std::size_t i = 0; i < challenges.size(); ++i) {
    const std::string path = "challenges[" + std::to_string(i) + "]";
    const json& e = challenges[i];
    ChallengeEntry c;
    if (!e.is_object()) return r.Fail(path, "must be an object"), std::nullopt;
    if (!r.Id(e, path, seen, c.id) || !r.Text(e, path, "word", c.word) ||
        !r.Int(e, path, "rewardKind", 0, kLastRewardKind, c.rewardKind))
      return std::nullopt;
    auto range = e.find("range");
    if (range == e.end() || !range->is_array() || range->size() != 2 ||
        !(*range)[0].is_number_integer() || !(*range)[1].is_number_integer())
      return r.Fail(path + ".range", "must be [low, high]"), std::nullopt;
    const std::int64_t low = (*range)[0].get<std::int64_t>();
    const std::int64_t high = (*range)[1].get<std::int64_t>();
    // The order of low and high together with the cap on high bounds both ends, so both casts
    // below fit an int.
    if (low < 0 || high > kMaxRecordNumber || low > high)
      return r.Fail(path + ".range", "must hold 0 <= low <= high <= 999999999"), std::nullopt;
    c.low = static_cast<int>(low);
    c.high = static_cast<int>(high);
    // The word is the one free text; the record check says whether the game
    // can split it (no ';', no control characters, valid UTF-8).
    if (!IsValidChallengeRecord(ChallengeText(UtcDate(0), c)))
      return r.Fail(path + ".word", "must be non-empty UTF-8 without ';' or control characters"),
             std::nullopt;
    content.challenges_.push_back(std::move(c));
  }

  // Whatever the checks above let through must also be a record the game
  // accepts; this keeps the two sets of rules from drifting apart.
  for (std::size_t i = 0; i < content.missions_.size(); ++i)
    if (!IsValidMissionRecord(MissionText(UtcDate(0), content.missions_[i]), content.tokenKinds_))
      return r.Fail("missions[" + std::to_string(i) + "]", "makes a record the game refuses"),
             std::nullopt;
  return content;
}

std::string DailyContent::MissionRecord(std::int64_t unixSeconds) const {
  const std::int64_t day = DayOf(unixSeconds);
  // The index is in range because Parse refuses an empty list. The date and the index come from
  // the same time, so both turn over together at midnight UTC.
  return MissionText(UtcDate(unixSeconds),
                     missions_[RotationIndex(seed_, kMissionSalt, day, missions_.size())]);
}

std::string DailyContent::ChallengeRecord(std::int64_t unixSeconds) const {
  const std::int64_t day = DayOf(unixSeconds);
  return ChallengeText(UtcDate(unixSeconds),
                       challenges_[RotationIndex(seed_, kChallengeSalt, day, challenges_.size())]);
}

}  // namespace md::scores
