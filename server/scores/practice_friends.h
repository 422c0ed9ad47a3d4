// The practice friends: built-in players authored in
// assets/online/friends.json that every social account has as friends from
// the start, so a new player's friends board and rival list are never empty.
// They are marked built-in wherever they are listed, and nobody can log in as
// one. The file is checked whole at load: a broken entry is an error at
// start-up.
//
//   {"friends": [{"id": "practice-ava", "name": "Ava", "portrait": 1, "score": 1200}, ...]}
//
// An id starts with "practice-" (so it never meets an account's, which are
// digits) and is otherwise letters, digits, "-" and "_"; the name follows the
// accounts' rules; the portrait is a built-in portrait's index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace md::scores {

inline constexpr std::string_view kPracticeIdPrefix = "practice-";
inline constexpr std::size_t kMaxPracticeFriends = 20;

struct PracticeFriend {
  std::string id;
  std::string name;
  int portrait = 0;
  std::int64_t score = 0;
};

class PracticeFriends {
 public:
  // Null with `error` naming the file and the path of the fault.
  static std::optional<PracticeFriends> Load(const std::string& path, std::string& error);
  // `name` stands for the file in messages.
  static std::optional<PracticeFriends> Parse(std::string_view json, const std::string& name,
                                              std::string& error);

  const std::vector<PracticeFriend>& All() const { return friends_; }
  const PracticeFriend* Find(std::string_view id) const;

 private:
  std::vector<PracticeFriend> friends_;
};

}  // namespace md::scores
