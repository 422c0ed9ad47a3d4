#include "app/social_scenarios.h"

#include "app/run_report.h"
#include "flow/page_main_game.h"
#include "flow/result_pages.h"
#include "localisation/all_languages.h"
#include "online/social_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/social/social_client.h"
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {

namespace {

// Frames between two login attempts of a scenario whose screen was closed
// or whose client refused, and how many attempts it makes (a client with no
// network refuses every one).
constexpr int kLoginRetryFrames = 600;
constexpr int kLoginTries = 3;

}  // namespace

SocialScenario::SocialScenario(Engine& engine, const std::string& dataDir,
                               const std::string& scenario)
    : engine_(engine) {
  SocialShareScreen::sharesFolder = dataDir + "/shares";
  social_ = scenario == "social";
  invite_ = scenario == "invite";
  logIn_ = social_ || invite_;
}

void SocialScenario::AfterLoad() {
  // Friends as rivals for this run only: the setting is not saved.
  if (social_) Modules::countryEnemy = 2;
}

void SocialScenario::AfterFrame() {
  if (!logIn_) return;
  FacebookController* fb = FacebookController::Find();
  auto* client = engine_.GetService<SocialClient>();
  if (!fb || !client) return;
  if (client->IsLoggedIn()) {
    logIn_ = false;
    return;
  }
  if (nextTry_ > 0) {
    --nextTry_;
    return;
  }
  nextTry_ = kLoginRetryFrames;
  if (++tries_ > kLoginTries) {
    logIn_ = false;
    return;
  }
  fb->FBlogin();
}

void SocialScenario::FillReport(RunReport& report) const {
  auto* client = engine_.GetService<SocialClient>();
  report.socialLoggedIn = client && client->IsLoggedIn();
  report.socialFriends = SocialCounters::friends;
  report.socialPosts = SocialCounters::posts;
  report.socialInvited = SocialCounters::invited;
}

bool IsSocialPage(std::string_view page) {
  return page == "login" || page == "share" || page == "invite" || page == "friends";
}

bool OpenSocialPage(Engine& engine, std::string_view page) {
  if (page == "friends") {
    auto* main = dynamic_cast<PageMainGame*>(FindMainPage());
    GameObject* container = Modules::containAchievement.Get();
    if (!main || !container) return false;
    main->ButtonRankingClick();
    GameObject* camera = Modules::GetChildObject(container, "MainCamera");
    if (auto* board = camera ? camera->GetComponent<PageAchievement>() : nullptr)
      board->ButtonTopFacebookClick();
    return true;
  }
  // The screens as the client shows them, asked for directly: what they look
  // like does not depend on an account or a server.
  auto* screens = engine.GetService<SocialScreens>();
  if (!screens) return false;
  if (page == "login") {
    screens->ShowLogin(FacebookController::ReadPermissions(), nullptr);
  } else if (page == "share") {
    screens->ShowShare({"Metro Dash", Modules::ShareDescription(), Modules::linkIconGame,
                        Modules::linkChange + Modules::linkStoreGame},
                       nullptr);
  } else if (page == "invite") {
    const int lang = Modules::indexLanguage;
    std::vector<SocialScreens::InviteCandidate> candidates;
    // The accounts a fresh server holds besides the player's: none. The
    // page shows the list's own layout with a few rows so it can be judged.
    for (const char* name : {"Ana", "Kenji", "Mariam", "Lucas"})
      candidates.push_back({std::string("sample-") + name, name});
    screens->ShowInvite(AllLanguages::menuTitleInvite[lang], AllLanguages::menuMessageInvite[lang],
                        candidates, nullptr);
  }
  return true;
}

}  // namespace md
