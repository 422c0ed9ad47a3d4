/*
 * Asks the ScoreClient service to post the score; without that service nothing happens.
 */
#include "online/game_over_post.h"

#include "online/score_client.h"
#include "platform/engine/engine.h"

namespace md {

void GameOverPost::PostGameOver() {
  if (auto* client = GetEngine().GetService<ScoreClient>()) client->PostScore();
}

}  // namespace md
