// The share flow's shared routines: a share of the game's store address
// unlocks the reward character once, whatever the share screen's outcome
// (the player is never asked to prove a post).
#include <algorithm>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/social/social_client.h"
#include "state/modules.h"
#include "state/social_share.h"

namespace md {

namespace {

// The share card's title: the game's own name.
constexpr const char* kShareTitle = "Metro Dash";

std::string ScoreText(float score) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(score));
  return text;
}

}  // namespace

bool Modules::CheckReceivedFB() {
  return std::find(listHeroUnlock.begin(), listHeroUnlock.end(), codeHeroReward) !=
         listHeroUnlock.end();
}

void Modules::RewardShareFB(const SocialResult&) {
  if (CheckReceivedFB()) return;
  listHeroUnlock.push_back(codeHeroReward);
  SaveListHeroUnlock();
}

std::string Modules::ShareDescription() {
  GameObject* holder = facebookController.Get();
  if (auto* text = holder ? holder->GetComponent<SocialShareText>() : nullptr)
    return text->ShareDescription();
  return ScoreText(totalScore);
}

std::string Modules::ShareScoreText() { return ScoreText(totalScore); }

void Modules::ClickShareFB() {
  auto* social = engine ? engine->GetService<SocialClient>() : nullptr;
  if (!social) return;
  social->ShareLink(linkChange + linkStoreGame, kShareTitle, ShareDescription(), linkIconGame,
                    [](const SocialResult& result) { RewardShareFB(result); });
}

}  // namespace md
