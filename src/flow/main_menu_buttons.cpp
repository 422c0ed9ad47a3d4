/*
 * Binds the menu's buttons once and puts their captions in the current language. Start finds the
 * controllers the scene holds and passes them to Bind, which either shows a button and gives it a
 * click listener or hides it. The share and invite buttons take a path of their own in Start,
 * because their handlers play the click sound themselves. Availability is decided a single time,
 * so the shared containers in Modules must be filled before Start runs.
 */
#include "flow/main_menu_buttons.h"

#include <functional>
#include <tuple>

#include "flow/challenge_controller.h"
#include "flow/missions_controller.h"
#include "flow/page_main_game.h"
#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "online/message_find_opponent.h"
#include "online/network_magnager.h"
#include "online/social_dialogs.h"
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

// Stops at the first match in root order, so an earlier root wins over a later one. Null means the
// scene lacks the component, and Start then hides the button.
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
  // A button authored as a plain picture gets its UiButton here, so the listener has something to
  // attach to.
  if (!ui) ui = button->AddComponent<UiButton>();
  ui->AddClickListener([action = std::move(action)] {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    action();
  });
}

// Opens the dialog's messageBox, or the controller's own object when no box is set, before the
// message starts.
void OpenRecordDialog(RecordOfferDialog* dialog) {
  if (!dialog) return;
  OpenDialog(dialog->messageBox.Get() ? dialog->messageBox.Get() : &dialog->Object());
  dialog->StartShowMessage(true);
}

// Looked up again at each click rather than captured; null when the main page is of another type.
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
      .Field("textSetting", &MainMenuButtons::textSetting)
      .Field("buttonShareFB", &MainMenuButtons::buttonShareFB)
      .Field("buttonInviteFB", &MainMenuButtons::buttonInviteFB)
      .Field("textShareFB", &MainMenuButtons::textShareFB)
      .Field("textInviteFB", &MainMenuButtons::textInviteFB);
}

void MainMenuButtons::Start() {
  // AddClickListener adds to what is there, so a second pass would run every action twice per
  // click.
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
  // The dialog is asked for here to decide visibility and again inside the click, where it may be
  // gone.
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
  // The share and invite buttons play their own sound (it comes before
  // their choice between a dialog and a share at once).
  PageMainGame* page = Page();
  const bool social = static_cast<bool>(Modules::facebookController);
  // Each tuple pairs a button with its box and a flag, true for share and false for invite.
  // Without a page the box is an empty reference, which hides the button.
  for (auto [ref, box, share] : {std::tuple{&buttonShareFB, page ? page->shareFBBox : ObjectRef(), true},
                                 std::tuple{&buttonInviteFB, page ? page->inviteFBBox : ObjectRef(), false}}) {
    GameObject* button = ref->Get();
    if (!button) continue;
    button->SetActive(social && box.Get());
    auto* ui = button->GetComponent<UiButton>();
    // Unlike Bind, this adds no UiButton: a button authored without one shows but gets no
    // listener.
    if (!ui || !box.Get()) continue;
    ui->AddClickListener([box, share] {
      if (share)
        SocialButtons::ButtonShareFacebook(box.Get());
      else
        SocialButtons::ButtonInviteFacebook(box.Get());
    });
  }
  ChangeAllLanguage();
}

void MainMenuButtons::ChangeAllLanguage() {
  if (UiText* text = textSetting.Get())
    SetLangText(text, AllLanguages::menuSetting[Modules::indexLanguage]);
  SetLangText(textShareFB.Get(), AllLanguages::menuShare);
  SetLangText(textInviteFB.Get(), AllLanguages::menuInvite);
}

}  // namespace md
