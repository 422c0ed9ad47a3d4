// The score server's rules, with no HTTP: a script and its form in, the reply
// text out. HttpFront puts it on the network; tests and the benchmark can call
// it directly.
//
// Replies: a post answers "Done" when stored, "Refused" when the id's secret
// does not match, "Failed" when the database failed and "null" for a form it
// does not accept. Boards answer rows "name;avatar;value", each ending in LF,
// or "null" when there are none. Missions and challenges answer one record,
// or "null".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/scores/daily_content.h"
#include "server/scores/form.h"
#include "server/scores/score_store.h"

namespace md::scores {

enum class Script {
  kPostScore,
  kGetScore,
  kGetScoreCountry,
  kGetDataMultiplayer,
  kGetMissions,
  kGetChallenge
};

struct ScriptInfo {
  Script script;
  std::string_view path;
  // The only "table" value the script answers; checked here and never put
  // into SQL, where the tables have fixed names.
  std::string_view table;
};

inline constexpr ScriptInfo kScripts[] = {
    {Script::kPostScore, "/PostScoreMD.php", "useMetroDash"},
    {Script::kGetScore, "/GetScoreMD.php", "useMetroDash"},
    {Script::kGetScoreCountry, "/GetScoreCountryMD.php", "useMetroDash"},
    {Script::kGetDataMultiplayer, "/GetDataMultiplayerMD.php", "useMetroDash"},
    {Script::kGetMissions, "/GetMissions.php", "MissionsVexa"},
    {Script::kGetChallenge, "/GetChallenge.php", "ChallengeVexa"},
};

inline constexpr std::string_view kChangeLinkPath = "/Others/ChangeLink.php";
inline constexpr std::string_view kLinkIconPath = "/Others/Icons/IconPlumquest.png";
// The privacy policy the game's settings open.
inline constexpr std::string_view kPrivacyPath = "/privacy.html";

// Limits on what a post may store. Names and addresses are cut by code point.
inline constexpr std::size_t kMaxNameCodePoints = 40;
inline constexpr std::size_t kMaxAvatarCodePoints = 512;
inline constexpr std::size_t kMaxCountryCodePoints = 8;
inline constexpr std::size_t kMaxIdBytes = 128;
inline constexpr std::size_t kMaxSecretBytes = 256;
inline constexpr std::size_t kMaxBatchBytes = 64;
inline constexpr std::int64_t kMaxScore = 999'999'999'999'999;
inline constexpr std::int64_t kMaxRaceCount = 1'000'000;  // per post
inline constexpr int kMaxBoardRows = 30;

std::optional<Script> ScriptAtPath(std::string_view path);

// A whole number of at most 18 digits (so it fits int64) and no sign, at most
// `max`: race counts and scores are never negative.
std::optional<std::int64_t> ParseCount(std::optional<std::string_view> text, std::int64_t max);

// The board size a "limit" field asks for, clamped to 1..30; a missing or
// unreadable one asks for 30, what the game always sends.
int BoardLimit(std::optional<std::string_view> limit);

// Microseconds since 1970 UTC; tests fix it to pin the day.
using ServerClock = std::function<std::int64_t()>;
// The clock's time, or the system's when the clock is empty.
std::int64_t MicrosNow(const ServerClock& clock);

class ScoreService {
 public:
  using Clock = ServerClock;

  // `linkTargets` are the redirect targets by index; index 0 is the store
  // page. `store` and `daily` must outlive the service.
  ScoreService(ScoreStore& store, const DailyContent& daily, std::vector<std::string> linkTargets,
               Clock clock = {});

  // Safe to call from several threads at once (the store takes care of it).
  std::string Handle(Script script, const Form& form);

  // Where the redirect with this "index" query value goes; null for an index
  // that names no configured target. The request never supplies the target.
  const std::string* LinkTarget(std::string_view index) const;

 private:
  std::string Post(const Form& form);
  std::string Board(Script script, const Form& form);
  std::int64_t Now() const;

  ScoreStore& store_;
  const DailyContent& daily_;
  std::vector<std::string> linkTargets_;
  Clock clock_;
};

}  // namespace md::scores
