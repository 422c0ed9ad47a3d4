/*
 * Carries a finished race from its outcome to the menu. StartView counts the result, shows the
 * banner and pays and saves a win's bonus; when the banner ends, by an animation event or a timer,
 * HideEffect adds the run's coins, saves, poses the hero and opens the result dialog, whose OKAY
 * resets the game. The two steps share mesWin, stringTitle and bonusCoins, so what StartView
 * leaves there is what HideEffect shows. ResetView has to run before each race, since StartView
 * ignores further results until then.
 */
#include "online/race_result.h"

#include "localisation/all_languages.h"
#include "online/network_magnager.h"
#include "online/race_rules.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "runner/hero_controller.h"
#include "runner/hero_model.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "state/saved_values.h"

namespace md {

namespace {

// The two other triggers are cleared before the new one is set, so that one still waiting from an
// earlier state cannot compete with it. An object without an Animator is left alone.
void Triggers(GameObject& object, std::string_view set, std::string_view resetA,
              std::string_view resetB) {
  auto* animator = object.GetComponent<Animator>();
  if (!animator) return;
  animator->ResetTrigger(resetA);
  animator->ResetTrigger(resetB);
  animator->SetTrigger(set);
}

// Only the first '?' is replaced: a text such as "Won ? races" with milestone 5 becomes "Won 5
// races". A translation without the mark is returned as it is.
std::string WinTitle(int milestone) {
  std::string title = AllLanguages::playWinXTimes[Modules::indexLanguage];
  if (size_t mark = title.find('?'); mark != std::string::npos)
    title.replace(mark, 1, std::to_string(milestone));
  return title;
}

}  // namespace

// Takes keys, not values: the values are read here, so callers must change them before the call.
// Each row is written twice, plain under its key and passed through MaHoaVigenere under the key
// plus "mh", and the two must stay in step. One Flush at the end covers all the rows. An unknown
// key is skipped, and without a store nothing is saved.
void SaveRowsTogether(std::initializer_list<std::string_view> keys) {
  Preferences* store = SaveLoadData::Store();
  if (!store) return;
  for (std::string_view key : keys) {
    const SavedValue* row = SavedValues::Find(key);
    if (!row) continue;
    const std::string text = SavedValues::Text(*row);
    store->SetString(row->key, text);
    store->SetString(std::string(row->key) + "mh",
                     SaveLoadData::MaHoaVigenere(text, SaveLoadData::khoaBiMat));
  }
  store->Flush();
}

// ---- RunEffectViewEnemy ------------------------------------------------------

void RunEffectViewEnemy::Describe(TypeBuilder<RunEffectViewEnemy>& t) {
  t.Field("textMessage", &RunEffectViewEnemy::textMessage)
      .Field("colorWin", &RunEffectViewEnemy::colorWin)
      .Field("colorLose", &RunEffectViewEnemy::colorLose)
      .Field("audioEffect", &RunEffectViewEnemy::audioEffect)
      .Field("avatarEnemy", &RunEffectViewEnemy::avatarEnemy)
      .Field("imageCheck", &RunEffectViewEnemy::imageCheck)
      .Field("imageLoading", &RunEffectViewEnemy::imageLoading)
      .Operation("ResetView", &RunEffectViewEnemy::ResetView)
      .Operation("HideEffect", &RunEffectViewEnemy::HideEffect);
}

// Puts the panel back to waiting for a race; clearing statusRun is what lets StartView accept the
// next result.
void RunEffectViewEnemy::ResetView() {
  CancelCall("HideEffect");  // a banner of the last race that is still standing
  if (UiPicture* avatar = avatarEnemy.Get())
    avatar->SetSprite(Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull);
  Triggers(Object(), "TriClose", "TriWin", "TriLose");
  if (UiPicture* check = imageCheck.Get()) check->SetSprite(nullptr);
  if (GameObject* loading = imageLoading.Get()) loading->SetActive(true);
  statusRun = false;
}

// The first result after a ResetView wins. A second one, whichever way it goes, returns at once,
// so a race is counted and paid a single time.
void RunEffectViewEnemy::StartView(bool gameWin) {
  if (statusRun) return;
  statusRun = true;
  UiText* banner = textMessage.Get();
  if (!gameWin) {
    Triggers(Object(), "TriLose", "TriWin", "TriClose");
    if (banner) {
      banner->SetText("YOU\nLOSE");
      banner->color = colorLose;
    }
    ++Modules::loseNow;
    mesWin = false;
  } else {
    Triggers(Object(), "TriWin", "TriLose", "TriClose");
    if (banner) {
      banner->SetText("YOU\nWIN");
      banner->color = colorWin;
    }
    ++Modules::winNow;
    mesWin = true;
    // Cleared because HideEffect reads both after a win, and a win without a milestone would
    // otherwise show the last bonus again. The losing branch can leave them, as HideEffect does
    // not use them for a loss.
    stringTitle.clear();
    bonusCoins = 0;
    // The win is counted before the bonus is looked up, so WinBonusFor sees the total with this
    // win in it. Once the cap is reached, wins still raise winNow but no longer add to totalWin,
    // earn a bonus or save here.
    if (Modules::totalWin < kMaxCountedWins) {
      ++Modules::totalWin;
      const WinBonus bonus = WinBonusFor(Modules::totalWin, Modules::bonusWin);
      if (bonus.coins > 0) {
        stringTitle = WinTitle(bonus.milestone);
        bonusCoins = bonus.coins;
        Modules::bonusWin = bonus.bonusWinAfter;
        // Paid now, with the milestone, in one flush: a quit before the banner
        // ends would otherwise keep the milestone and lose its coins.
        Modules::totalCoin += bonus.coins;
        bonusCoinsPaid += bonus.coins;
      }
      SaveRowsTogether({"SaveBonusWinFirst", "SaveCoin"});
    }
  }
  if (audioEffect) Modules::PlayAudioClipFree(audioEffect, false);
  // Without a banner animation there is no end event: the banner stands for
  // as long as the animation would.
  if (!Object().GetComponent<Animator>()) CallLater("HideEffect", kBannerSeconds);
}

void RunEffectViewEnemy::OnAnimationEvent(std::string_view name) {
  if (name == "HideEffect") HideEffect();
}

// Must run once per result, because each run adds the race's coins to the total.
void RunEffectViewEnemy::HideEffect() {
  Object().SetActive(false);
  if (GameObject* rival = Modules::panelHighScoreNow.Get()) rival->SetActive(true);
  GameObject* runner = Modules::mainCharacter.Get();
  HeroModel* model = runner ? runner->GetComponentInChildren<HeroModel>() : nullptr;
  // Stays null when there is no runner or no HeroModel under it; the result then shows without a
  // figure.
  GameObject* pose = nullptr;
  if (!mesWin) {
    Modules::ShowMessageWinLose(1, "", 0);
    if (model) pose = model->modelIdelLose.Get();
  } else {
    if (runner)
      if (auto* hero = runner->GetComponent<HeroController>()) hero->SetStopGame();
    // The bonus was paid when the win came in; the banner shows it and pays
    // it again, so it is taken back first and the saved total stays as it is.
    Modules::totalCoin -= bonusCoins;
    // With 1000 coins and a bonus of 50, StartView has already made it 1050. It is 1000 again
    // here, and either ShowMessageWinLose pays the 50 or the check below does, so both ways end at
    // 1050.
    const int before = Modules::totalCoin;
    Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
    if (Modules::totalCoin == before)
      Modules::totalCoin += bonusCoins;  // a banner that pays nothing
    if (model) pose = model->modelIdelWin.Get();
  }
  // The run's coins and best score are the player's as soon as the result shows.
  if (Modules::scorePlayer > Modules::totalScore) Modules::totalScore = Modules::scorePlayer;
  Modules::totalCoin += Modules::coinPlayer;
  SaveRowsTogether({"SaveScore", "SaveCoin"});

  if (GameObject* parent = Modules::parentResultOnline.Get()) {
    // The figure of the last race goes first, and the reference is cleared at once so that it does
    // not point at a destroyed object when there is no new pose.
    if (GameObject* old = modelResultOnline.Get()) GetEngine().Destroy(old);
    modelResultOnline = nullptr;
    if (pose) {
      GameObject* copy = GetEngine().Instantiate(*pose, parent);
      // The pose may have an offset, turn or scale of its own under the hero; resetting them puts
      // the copy exactly where the parent stands.
      copy->GetTransform().SetLocalPosition({0, 0, 0});
      copy->GetTransform().SetLocalEulerAngles({0, 0, 0});
      copy->GetTransform().SetLocalScale({1, 1, 1});
      modelResultOnline = ObjectRef(copy);
    }
    // Coloured before the parent is activated, so that it comes on in this result's colours and
    // not the last one's.
    if (auto* colors = parent->GetComponent<ColorBGWinLose>()) colors->SetColor(mesWin);
    parent->SetActive(true);
  }
  if (GameObject* box = Modules::resultOnlineBox.Get()) {
    box->SetActive(true);
    if (auto* result = box->GetComponent<MessageResultOnline>()) result->ShowMessageBox();
  }
  // NetworkMagnager::RaceOn reads this flag, so the race counts as on until the result dialog has
  // been set up.
  Modules::startViewOnline = false;
}

// ---- MessageResultOnline -----------------------------------------------------

void MessageResultOnline::Describe(TypeBuilder<MessageResultOnline>& t) {
  t.Field("textButton", &MessageResultOnline::textButton)
      .Operation("ShowMessageBox", &MessageResultOnline::ShowMessageBox)
      .Operation("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
}

// Text and font are looked up at each showing, so a language changed since the last race is
// followed.
void MessageResultOnline::ShowMessageBox() {
  if (UiText* text = textButton.Get()) {
    text->SetText(AllLanguages::playBonusButton[Modules::indexLanguage]);
    text->SetFont(AllLanguages::FontLangA(Modules::indexLanguage));
  }
}

void MessageResultOnline::ButtonOkayClick() {
  Modules::CheckShowAds();
  Modules::UpdateIndexRunTerrain();
  // The score and coins were saved when the result showed; OKAY only moves on.
  Object().SetActive(false);
  Modules::autoTapPlay = false;
  // Before the reset lays the menu's road, which the tutorial lays its own way.
  if (NetworkMagnager* race = FindNetworkManager()) race->GiveBackTutorial();
  // In a scene without a main page the dialog still closes and the tutorial is still given back;
  // only the reset is left out.
  if (MainPageControl* page = FindMainPage()) page->ResetGame();
}

// ---- ColorBGWinLose ----------------------------------------------------------

void ColorBGWinLose::Describe(TypeBuilder<ColorBGWinLose>& t) {
  t.Field("matBackground", &ColorBGWinLose::matBackground)
      .Field("matGlow", &ColorBGWinLose::matGlow)
      .Field("winBackground", &ColorBGWinLose::winBackground)
      .Field("loseBackground", &ColorBGWinLose::loseBackground)
      .Field("winGlow", &ColorBGWinLose::winGlow)
      .Field("loseGlow", &ColorBGWinLose::loseGlow);
}

// Either material may be unset and is then skipped. The colours stay on the materials until the
// next result.
void ColorBGWinLose::SetColor(bool winStatus) {
  if (matBackground) matBackground->SetColor(winStatus ? winBackground : loseBackground);
  if (matGlow) matGlow->SetColor(winStatus ? winGlow : loseGlow);
}

}  // namespace md
