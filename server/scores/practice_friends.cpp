#include "server/scores/practice_friends.h"

#include <nlohmann/json.hpp>

#include "platform/http/utf8_text.h"
#include "platform/social/social_account_rules.h"
#include "server/scores/content_file.h"
#include "server/scores/score_service.h"

namespace md::scores {

namespace {

using nlohmann::json;

bool IsPracticeId(std::string_view id) {
  return id.starts_with(kPracticeIdPrefix) && id.size() > kPracticeIdPrefix.size() &&
         IsSocialId(id);
}

}  // namespace

std::optional<PracticeFriends> PracticeFriends::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadContentFile(path, text, error)) return std::nullopt;
  return Parse(text, path, error);
}

std::optional<PracticeFriends> PracticeFriends::Parse(std::string_view text,
                                                      const std::string& name, std::string& error) {
  auto fail = [&](const std::string& at, const std::string& what) {
    error = name + ": " + at + ": " + what;
    return std::nullopt;
  };
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("(file)", "is not valid JSON");
  if (!doc.is_object() || !doc.contains("friends") || !doc["friends"].is_array())
    return fail("friends", "must be a list");
  const json& list = doc["friends"];
  if (list.empty() || list.size() > kMaxPracticeFriends)
    return fail("friends", "must hold 1 to " + std::to_string(kMaxPracticeFriends) + " entries");

  PracticeFriends out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string at = "friends[" + std::to_string(i) + "]";
    if (!e.is_object()) return fail(at, "must be an object");
    PracticeFriend f;
    if (!e.contains("id") || !e["id"].is_string() || !IsPracticeId(e["id"].get<std::string>()))
      return fail(at + ".id", "must be \"" + std::string(kPracticeIdPrefix) +
                                  "\" and letters, digits, \"-\" or \"_\" (at most 40 in all)");
    f.id = e["id"].get<std::string>();
    if (out.Find(f.id)) return fail(at + ".id", "\"" + f.id + "\" is listed twice");
    if (!e.contains("name") || !e["name"].is_string()) return fail(at + ".name", "must be a text");
    const std::string raw = e["name"].get<std::string>();
    f.name = CleanRowText(raw, kSocialNameCodePoints);
    if (f.name.empty() || f.name != raw)
      return fail(at + ".name", "must be 1 to " + std::to_string(kSocialNameCodePoints) +
                                    " code points without \";\" or control characters");
    if (!e.contains("portrait") || !e["portrait"].is_number_integer() ||
        e["portrait"].get<std::int64_t>() < 0 ||
        e["portrait"].get<std::int64_t>() >= kSocialPortraitCount)
      return fail(at + ".portrait",
                  "must be a portrait index, 0 to " + std::to_string(kSocialPortraitCount - 1));
    f.portrait = e["portrait"].get<int>();
    if (!e.contains("score") || !e["score"].is_number_integer() ||
        e["score"].get<std::int64_t>() < 0 || e["score"].get<std::int64_t>() > kMaxScore)
      return fail(at + ".score", "must be a whole number, 0 to " + std::to_string(kMaxScore));
    f.score = e["score"].get<std::int64_t>();
    out.friends_.push_back(std::move(f));
  }
  return out;
}

const PracticeFriend* PracticeFriends::Find(std::string_view id) const {
  for (const PracticeFriend& f : friends_)
    if (f.id == id) return &f;
  return nullptr;
}

}  // namespace md::scores
