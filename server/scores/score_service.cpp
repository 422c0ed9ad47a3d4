#include "server/scores/score_service.h"

#include <chrono>

#include "server/scores/secret_hash.h"
#include "platform/http/utf8_text.h"

namespace md::scores {

namespace {

constexpr std::string_view kNull = "null";

bool IsPlainId(std::string_view text, std::size_t maxBytes) {
  if (text.empty() || text.size() > maxBytes) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return IsValidUtf8(text);
}

bool IsBatchId(std::string_view text) {
  if (text.empty() || text.size() > kMaxBatchBytes) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

// Empty becomes the game's marker for a missing value, so a row never has an
// empty field where the game expects a name or an address.
std::string CleanOrNull(std::optional<std::string_view> text, std::size_t maxCodePoints) {
  std::string out = text ? CleanRowText(*text, maxCodePoints) : std::string();
  return out.empty() ? std::string("Null") : out;
}

}  // namespace

std::optional<std::int64_t> ParseCount(std::optional<std::string_view> text, std::int64_t max) {
  if (!text || text->empty() || text->size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : *text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > max) return std::nullopt;
  return v;
}

std::optional<Script> ScriptAtPath(std::string_view path) {
  for (const ScriptInfo& s : kScripts)
    if (s.path == path) return s.script;
  return std::nullopt;
}

int BoardLimit(std::optional<std::string_view> limit) {
  if (!limit || limit->empty()) return kMaxBoardRows;
  std::string_view digits = *limit;
  const bool negative = digits.front() == '-';
  if (negative || digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return kMaxBoardRows;
  std::int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return kMaxBoardRows;
    if (v < kMaxBoardRows) v = v * 10 + (c - '0');  // past 30 only "big" matters
  }
  if (negative || v < 1) return 1;
  return v > kMaxBoardRows ? kMaxBoardRows : static_cast<int>(v);
}

ScoreService::ScoreService(ScoreStore& store, const DailyContent& daily,
                           std::vector<std::string> linkTargets, Clock clock)
    : store_(store),
      daily_(daily),
      linkTargets_(std::move(linkTargets)),
      clock_(std::move(clock)) {}

std::int64_t MicrosNow(const ServerClock& clock) {
  if (clock) return clock();
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t ScoreService::Now() const { return MicrosNow(clock_); }

std::string ScoreService::Handle(Script script, const Form& form) {
  std::string_view table;
  for (const ScriptInfo& s : kScripts)
    if (s.script == script) table = s.table;
  if (form.Get("table") != table) return std::string(kNull);

  switch (script) {
    case Script::kPostScore:
      return Post(form);
    case Script::kGetScore:
    case Script::kGetScoreCountry:
    case Script::kGetDataMultiplayer:
      return Board(script, form);
    case Script::kGetMissions:
      return daily_.MissionRecord(Now() / 1'000'000);
    case Script::kGetChallenge:
      return daily_.ChallengeRecord(Now() / 1'000'000);
  }
  return std::string(kNull);
}

std::string ScoreService::Post(const Form& form) {
  PlayerPost post;
  const std::optional<std::string_view> id = form.Get("idUser");
  if (!id || !IsPlainId(*id, kMaxIdBytes)) return std::string(kNull);
  post.idUser = *id;
  post.name = CleanOrNull(form.Get("name"), kMaxNameCodePoints);
  post.avatar = CleanOrNull(form.Get("avatar"), kMaxAvatarCodePoints);
  post.country = CleanOrNull(form.Get("country"), kMaxCountryCodePoints);

  const std::optional<std::int64_t> score = ParseCount(form.Get("score"), kMaxScore);
  if (!score) return std::string(kNull);
  post.score = *score;
  // Race counters may be left out (a post of the score alone); when given
  // they must read as counts.
  std::int64_t* counters[] = {&post.win, &post.lose, &post.fail};
  const char* names[] = {"win", "lose", "fail"};
  for (int i = 0; i < 3; ++i) {
    const std::optional<std::string_view> text = form.Get(names[i]);
    if (!text) continue;
    const std::optional<std::int64_t> v = ParseCount(text, kMaxRaceCount);
    if (!v) return std::string(kNull);
    *counters[i] = *v;
  }

  if (const std::optional<std::string_view> secret = form.Get("secret");
      secret && !secret->empty()) {
    if (secret->size() > kMaxSecretBytes) return std::string(kNull);
    post.secretHash = Sha256Hex(*secret);
  }
  if (const std::optional<std::string_view> batch = form.Get("batch"); batch && !batch->empty()) {
    if (!IsBatchId(*batch)) return std::string(kNull);
    post.batch = *batch;
  }
  post.nowMicros = Now();

  switch (store_.Post(post)) {
    case PostResult::kDone:
      return "Done";
    case PostResult::kRefused:
      return "Refused";
    case PostResult::kFailed:
      return "Failed";
  }
  return "Failed";
}

std::string ScoreService::Board(Script script, const Form& form) {
  const int limit = BoardLimit(form.Get("limit"));
  std::vector<BoardRow> rows;
  bool ok = false;
  if (script == Script::kGetScore) {
    ok = store_.TopWorld(limit, rows);
  } else if (script == Script::kGetScoreCountry) {
    ok = store_.TopCountry(CleanOrNull(form.Get("country"), kMaxCountryCodePoints), limit, rows);
  } else {
    ok = store_.TopRace(limit, rows);
  }
  if (!ok || rows.empty()) return std::string(kNull);
  std::string reply;
  for (const BoardRow& row : rows) {
    reply += row.name;
    reply += ';';
    reply += row.avatar;
    reply += ';';
    reply += std::to_string(row.value);
    reply += '\n';
  }
  return reply;
}

const std::string* ScoreService::LinkTarget(std::string_view index) const {
  if (index.empty() || index.size() > 3) return nullptr;
  std::size_t i = 0;
  for (char c : index) {
    if (c < '0' || c > '9') return nullptr;
    i = i * 10 + static_cast<std::size_t>(c - '0');
  }
  return i < linkTargets_.size() ? &linkTargets_[i] : nullptr;
}

}  // namespace md::scores
