/*
 * Runs each start as a chain of routines that carry that start's number. CallStart empties the
 * rival lists, then either hands the work to the social component or posts the score while a
 * second routine polls statusPost and starts the board fetch once it is true. After a wait the
 * routines compare their number with start_ before they store results. The three lists are filled
 * together and share one index.
 */
#include "online/load_list_enemy.h"

#include <charconv>

#include "online/online_counters.h"
#include "online/score_client.h"
#include "online/score_wait.h"
#include "online/social_controller.h"
#include "platform/engine/engine.h"
#include "state/modules.h"

namespace md {

// The end check refuses trailing text and ec refuses overflow: "250" reads as 250, while "250x"
// stops early and gives false. The number may have been written even when the result is false.
bool LoadListEnemy::ReadRivalScore(std::string_view field, long long* score) {
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  auto [at, ec] = std::from_chars(field.data(), end, *score);
  return ec == std::errc() && at == end;
}

void LoadListEnemy::CallStart() {
  ++start_;
  if (check_) StopRoutine(check_);
  check_ = 0;
  statusPost = false;
  Modules::fbAvatarEnemy.clear();
  Modules::fbNameEnemy.clear();
  Modules::fbHighScore.clear();
  OnlineCounters::rivals = 0;
  // Friends as rivals come from the social network, which fills the lists
  // itself once the player is logged in.
  if (Modules::countryEnemy != 1) {
    FacebookController* social = FacebookController::Find();
    if (!social) return;
    social->isPostDone = false;
    social->isGetDone = false;
    social->getEnemy = true;
    StartRoutine(FriendsScoreStep(start_));
    StartRoutine(FriendsFetchStep(start_));
    return;
  }
  StartRoutine(PostScore(start_));
  check_ = StartRoutine(CheckPostThenFetch(start_));
}

Routine LoadListEnemy::PostScore(int start) {
  auto* client = GetEngine().GetService<ScoreClient>();
  if (!client) co_return;
  HttpRequestRef post = client->PostScore();
  // No identifier to post under: nothing is sent and the fetch may go.
  if (!post) {
    if (start == start_) statusPost = true;
    co_return;
  }
  co_await WaitForScoreReply(post, Modules::requestTime, Modules::maxTime);
  // A reply to an older start's post must not let the newer start fetch before its own post is
  // done.
  if (start == start_) statusPost = IsPostDone(post->Text());
}

Routine LoadListEnemy::CheckPostThenFetch(int start) {
  co_await NextFrame{};
  while (!statusPost) co_await WaitSeconds{1};
  if (start != start_) co_return;
  // The id is dropped before this routine ends, so a later CallStart does not try to stop a
  // routine that has finished.
  check_ = 0;
  StartRoutine(GetScoreCountry(start));
}

Routine LoadListEnemy::GetScoreCountry(int start) {
  auto* client = GetEngine().GetService<ScoreClient>();
  if (!client) co_return;
  HttpRequestRef request = client->GetBoard(BoardKind::kCountry);
  co_await WaitForScoreReply(request, Modules::requestTime, Modules::maxTime);
  if (start != start_) co_return;
  for (const BoardRow& row : ParseBoardReply(request->Text())) {
    long long score = 0;
    if (!ReadRivalScore(row.value, &score)) continue;
    // A score equal to the player's best still counts: with a best of 500, a row of 500 stays and
    // 499 is skipped.
    if (static_cast<double>(score) < Modules::totalScore) continue;
    Modules::fbNameEnemy.push_back(row.name);
    Modules::fbHighScore.push_back(static_cast<float>(score));
    Modules::fbAvatarEnemy.push_back(row.avatar);
    ++OnlineCounters::rivals;
  }
}

Routine LoadListEnemy::FriendsScoreStep(int start) {
  co_await NextFrame{};
  while (start == start_) {
    FacebookController* social = FacebookController::Find();
    if (!social || social->ScoreStep()) co_return;
    co_await WaitSeconds{1};
  }
}

Routine LoadListEnemy::FriendsFetchStep(int start) {
  co_await NextFrame{};
  while (start == start_) {
    FacebookController* social = FacebookController::Find();
    if (!social || social->FetchStep()) co_return;
    co_await WaitSeconds{1};
  }
}

}  // namespace md
