#include "flow/main_menu_buttons.h"

#include <functional>

#include "flow/challenge_controller.h"
#include "flow/missions_controller.h"
#include "flow/page_main_game.h"
#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "online/message_find_opponent.h"
#include "online/network_magnager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_text.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "store/cooldown_reward.h"
#include "store/store_pages.h"

namespace md {
namespace {

template <class T>
T* FindInScene(Engine& engine) {
  for (GameObject* root : engine.Roots())
    if (T* found = root->GetComponentInChildren<T>()) return found;
  return nullptr;
}

// Shows `button` when `available`, and has its click run `action` (with the
// button's sound, as every menu button has).
void Bind(const ObjectRef& ref, bool available, std::function<void()> action) {
  GameObject* button = ref.Get();
  if (!button) return;
  button->SetActive(available);
  if (!available) return;
  auto* ui = button->GetComponent<UiButton>();
  if (!ui) ui = button->AddComponent<UiButton>();
  ui->AddClickListener([action = std::move(action)] {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    action();
  });
}

void OpenRecordDialog(RecordOfferDialog* dialog) {
  if (!dialog) return;
  OpenDialog(dialog->messageBox.Get() ? dialog->messageBox.Get() : &dialog->Object());
  dialog->StartShowMessage(true);
}

PageMainGame* Page() { return dynamic_cast<PageMainGame*>(FindMainPage()); }

}  // namespace

void MainMenuButtons::Describe(TypeBuilder<MainMenuButtons>& t) {
  t.Field("buttonMissions", &MainMenuButtons::buttonMissions)
      .Field("buttonChallenge", &MainMenuButtons::buttonChallenge)
      .Field("buttonTopRun", &MainMenuButtons::buttonTopRun)
      .Field("buttonHero", &MainMenuButtons::buttonHero)
      .Field("buttonShop", &MainMenuButtons::buttonShop)
      .Field("buttonOnline", &MainMenuButtons::buttonOnline)
      .Field("buttonSetting", &MainMenuButtons::buttonSetting)
      .Field("buttonGetKeys", &MainMenuButtons::buttonGetKeys)
      .Field("buttonGetSkis", &MainMenuButtons::buttonGetSkis)
      .Field("textSetting", &MainMenuButtons::textSetting);
}

void MainMenuButtons::Start() {
  if (bound_) return;
  bound_ = true;
  Engine& engine = GetEngine();
  auto* missions = FindInScene<MissionsController>(engine);
  auto* challenge = FindInScene<ChallengeController>(engine);
  NetworkMagnager* race = FindNetworkManager();
  Bind(buttonMissions, missions != nullptr, [missions] { OpenRecordDialog(missions); });
  Bind(buttonChallenge, challenge != nullptr, [challenge] { OpenRecordDialog(challenge); });
  Bind(buttonTopRun, Modules::containAchievement.Get() != nullptr, [] {
    if (PageMainGame* page = Page()) page->ButtonRankingClick();
  });
  Bind(buttonHero, Modules::containHeroConstruct.Get() != nullptr,
       [] { StorePages::OpenCollection(); });
  Bind(buttonShop, Modules::containShopItem.Get() != nullptr, [] { StorePages::OpenShop(); });
  Bind(buttonOnline, race && race->FindOpponentDialog(), [race] {
    if (MessageFindOpponent* dialog = race->FindOpponentDialog()) {
      OpenDialog(&dialog->Object());
      dialog->CallStart();
    }
  });
  Bind(buttonSetting, true, [] {
    if (PageMainGame* page = Page()) page->ButtonSettingClick();
  });
  Bind(buttonGetKeys, true, [] { StorePages::OpenFreeReward(FreeReward::kKey); });
  Bind(buttonGetSkis, true, [] { StorePages::OpenFreeReward(FreeReward::kSkis); });
  ChangeAllLanguage();
}

void MainMenuButtons::ChangeAllLanguage() {
  if (UiText* text = textSetting.Get())
    SetLangText(text, AllLanguages::menuSetting[Modules::indexLanguage]);
}

}  // namespace md
