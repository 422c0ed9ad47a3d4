/*
 * Runs the screens that follow a run: the high score page, the achievement page with its
 * leaderboards, their loading labels, and the publishing of page containers into Modules. Those
 * published references are what the pages give to ShowResultPage to move on, with a detour to the
 * mystery box page when boxes are waiting. CallStart prepares a page for a showing and replaces
 * the hero copy left by the previous one, while Update follows language changes and the back key.
 * The friends board is shared with FacebookController: two routines drive its steps, and a
 * repeating check picks up the finished board.
 */
#include "flow/result_pages.h"

#include <algorithm>
#include <cmath>

#include "collection/page_open_mystery_box.h"
#include "flow/run_dialogs.h"
#include "flow/text_effect_banner.h"
#include "localisation/lang_text.h"
#include "online/social_controller.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "runner/create_hero_use.h"
#include "runner/hero_controller.h"
#include "runner/hero_model.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "state/show_result_page.h"
#include "world/scenery_effects.h"

namespace md {

namespace {

// Gives null both for an empty reference and for an object that has no UiText of its own.
UiText* TextOf(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<UiText>() : nullptr;
}

// Prefers the counting effect; without one, the final number is written at once. lround takes
// halves away from zero, so 1234.5 is written as 1235. An empty reference, or an object with
// neither component, is left alone.
void CountUp(const ObjectRef& ref, float value) {
  GameObject* o = ref.Get();
  if (!o) return;
  if (auto* effect = o->GetComponent<EffectUpScore>())
    effect->StartEffect(value);
  else if (auto* text = o->GetComponent<UiText>())
    text->SetText(std::to_string(static_cast<long long>(std::lround(value))));
}

bool BackPressed(const Component& c) {
  const auto* input = c.GetEngine().GetService<Input>();
  return input && input->GetKeyDown(InputKey::kBack);
}

// A display copy: never runs, never falls, plays `clip` looped at speed 1.
void ShowOnPage(GameObject* copy, int displayMode, const AnimationClipRef& clip) {
  if (auto* controller = copy->GetComponent<HeroController>())
    controller->SetupShowMenu(displayMode);
  // The player named by the model comes first; the search through the children is only for copies
  // without a model or whose model names none.
  auto* model = copy->GetComponent<HeroModel>();
  ClipPlayer* player = model ? model->aniHero.Get() : nullptr;
  if (!player) player = copy->GetComponentInChildren<ClipPlayer>();
  if (!player || !clip) return;
  // The state belongs to the player, not to the clip, so a clip the player does not know yet has
  // to be added before its looping and speed can be set.
  ClipPlayer::ClipState* state = player->GetState(clip->name);
  if (!state) state = player->AddClip(clip);
  if (state) {
    state->wrap = WrapMode::kLoop;
    state->speed = 1;
  }
  player->Play(clip);
}

void SetCaption(const std::vector<ObjectRef>& labels, const LangList& list) {
  for (const ObjectRef& label : labels) SetLangText(label.Get(), list);
}

}  // namespace

// ---- PageHighScore -------------------------------------------------------------------

void PageHighScore::Describe(TypeBuilder<PageHighScore>& t) {
  t.Field("textHighScore", &PageHighScore::textHighScore)
      .Field("pointBeginHero", &PageHighScore::pointBeginHero)
      .Field("pointShowHero", &PageHighScore::pointShowHero)
      .Field("angleBeginHero", &PageHighScore::angleBeginHero)
      .Field("speedMove", &PageHighScore::speedMove)
      .Field("myHero", &PageHighScore::myHero)
      .Field("textTitleHighScore", &PageHighScore::textTitleHighScore)
      .Field("textTapToContinue", &PageHighScore::textTapToContinue)
      .Operation("CallStart", &PageHighScore::CallStart)
      .Operation("TapToContinue", &PageHighScore::TapToContinue)
      .Operation("MovePageOver", &PageHighScore::MovePageOver)
      .Operation("ChangeAllLanguage", &PageHighScore::ChangeAllLanguage);
}

void PageHighScore::ChangeAllLanguage() {
  // Update compares this stored index with the current one, so a language change while the page is
  // up relabels it once and not on every frame.
  language_ = Modules::indexLanguage;
  SetLangText(textTitleHighScore.Get(), AllLanguages::otherNewHighScore);
  SetLangText(textTapToContinue.Get(), AllLanguages::otherTapContinue, LangFont::kB);
}

// Prepares one showing: allows the tap again, counts the score up and puts a new hero copy at
// pointBeginHero, from where Update moves it to pointShowHero. If the hero in use has no template,
// the page is shown without a hero.
void PageHighScore::CallStart() {
  leaving_ = false;
  ChangeAllLanguage();
  CountUp(textHighScore, Modules::totalScore);
  if (GameObject* old = myHero.Get()) GetEngine().Destroy(old);
  // Emptied before the early return below, so the field does not go on naming the destroyed copy
  // when no template is found.
  myHero = ObjectRef();
  GameObject* source = CreateHeroUse::FindHeroTemplate(Modules::codeHeroUse);
  if (!source) return;
  GameObject* hero =
      GetEngine().Instantiate(*source, pointBeginHero, Quat::FromEuler(angleBeginHero));
  hero->SetName("HeroHighScore");
  if (GameObject* container = Modules::containHighScore.Get()) hero->SetParent(container, true);
  myHero = ObjectRef(hero);
  auto* model = hero->GetComponent<HeroModel>();
  ShowOnPage(hero, 1, model ? model->aniRunNormal : nullptr);
}

void PageHighScore::Update() {
  if (language_ != Modules::indexLanguage) ChangeAllLanguage();
  if (GameObject* hero = myHero.Get()) {
    Transform& tr = hero->GetTransform();
    Vec3 to = pointShowHero - tr.Position();
    float step = speedMove * GetEngine().GetClock().DeltaTime();
    float left = Length(to);
    // Moves by one step, or straight onto the target when less than a step is left. With speedMove
    // 5 and a frame of 0.1 s the step is 0.5: at distance 2 the hero covers a quarter of the way,
    // at 0.4 it lands exactly on the point. The second test keeps a zero distance out of the
    // division even if the step were negative.
    tr.SetPosition(left <= step || left <= 0 ? pointShowHero : tr.Position() + to * (step / left));
  }
  if (BackPressed(*this)) TapToContinue();
}

void PageHighScore::TapToContinue() {
  // The tap and the back key both lead here and may come more than once before the page is gone.
  // The first one sets leaving_ in MovePageOver, and the rest are ignored until CallStart clears
  // it.
  if (leaving_) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  MovePageOver();
}

void PageHighScore::MovePageOver() {
  leaving_ = true;
  if (Modules::totalMysteryBox > 0) {
    // Written before the box page is shown, so the name of the page to follow is already in place
    // when that page starts.
    Modules::nextPageOpenBox = "ShowAchievement";
    ShowResultPage(Modules::containOpenBox, Modules::containHighScore);
  } else {
    ShowResultPage(Modules::containAchievement, Modules::containHighScore);
  }
}

// ---- PageAchievement -------------------------------------------------------------------

void PageAchievement::Describe(TypeBuilder<PageAchievement>& t) {
  t.Field("textKey", &PageAchievement::textKey)
      .Field("textCoin", &PageAchievement::textCoin)
      .Field("textHighScore", &PageAchievement::textHighScore)
      .Field("textHighCoin", &PageAchievement::textHighCoin)
      .Field("pointShowHero", &PageAchievement::pointShowHero)
      .Field("scaleShowHero", &PageAchievement::scaleShowHero)
      .Field("fbAvatar", &PageAchievement::fbAvatar)
      .Field("fbName", &PageAchievement::fbName)
      .Field("fbScore", &PageAchievement::fbScore)
      .Field("fbIndex", &PageAchievement::fbIndex)
      .Field("doubleCoin", &PageAchievement::doubleCoin)
      .Field("listTempFriend", &PageAchievement::listTempFriend)
      .Field("listTempCountry", &PageAchievement::listTempCountry)
      .Field("listTempWorld", &PageAchievement::listTempWorld)
      .Field("listTempMultiplayer", &PageAchievement::listTempMultiplayer)
      .Field("parentListFriend", &PageAchievement::parentListFriend)
      .Field("parentListCountry", &PageAchievement::parentListCountry)
      .Field("parentListWorld", &PageAchievement::parentListWorld)
      .Field("parentListMultiplayer", &PageAchievement::parentListMultiplayer)
      .Field("pointListFriend", &PageAchievement::pointListFriend)
      .Field("pointListCountry", &PageAchievement::pointListCountry)
      .Field("pointListWorld", &PageAchievement::pointListWorld)
      .Field("pointListMultiplayer", &PageAchievement::pointListMultiplayer)
      .Field("panelFBLogin", &PageAchievement::panelFBLogin)
      .Field("panelLoadingA", &PageAchievement::panelLoadingA)
      .Field("panelLoadingB", &PageAchievement::panelLoadingB)
      .Field("panelLoadingC", &PageAchievement::panelLoadingC)
      .Field("panelLoadingD", &PageAchievement::panelLoadingD)
      .Field("panelTopCountry", &PageAchievement::panelTopCountry)
      .Field("panelTopWorld", &PageAchievement::panelTopWorld)
      .Field("panelTopMultiplayer", &PageAchievement::panelTopMultiplayer)
      .Field("mainCharacter", &PageAchievement::mainCharacter)
      .Field("colorBlinkCoinA", &PageAchievement::colorBlinkCoinA)
      .Field("colorBlinkCoinB", &PageAchievement::colorBlinkCoinB)
      .Field("colorBlinkTextA", &PageAchievement::colorBlinkTextA)
      .Field("colorBlinkTextB", &PageAchievement::colorBlinkTextB)
      .Field("butTopFriend", &PageAchievement::butTopFriend)
      .Field("butShop", &PageAchievement::butShop)
      .Field("textPlay", &PageAchievement::textPlay)
      .Field("textHome", &PageAchievement::textHome)
      .Field("textScore", &PageAchievement::textScore)
      .Field("textDoubleCoin", &PageAchievement::textDoubleCoin)
      .Field("textNoName", &PageAchievement::textNoName)
      .Field("textLoginFB", &PageAchievement::textLoginFB)
      .Field("textNoteBonus", &PageAchievement::textNoteBonus)
      .Field("textTopFriend", &PageAchievement::textTopFriend)
      .Field("textTopCountry", &PageAchievement::textTopCountry)
      .Field("textTopWorld", &PageAchievement::textTopWorld)
      .Field("textTopMultiplayer", &PageAchievement::textTopMultiplayer)
      .Operation("CallStart", &PageAchievement::CallStart)
      .Operation("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick)
      .Operation("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick)
      .Operation("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick)
      .Operation("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick)
      .Operation("ButtonPlayClick", &PageAchievement::ButtonPlayClick)
      .Operation("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick)
      .Operation("ButtonShopClick", &PageAchievement::ButtonShopClick)
      .Operation("DoubleCoins", &PageAchievement::DoubleCoins)
      .Operation("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin)
      .Operation("ChangeAllLanguage", &PageAchievement::ChangeAllLanguage)
      .Operation("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook)
      .Operation("CheckFriendsBoard", &PageAchievement::CheckFriendsBoard);
}

void PageAchievement::ChangeAllLanguage() {
  language_ = Modules::indexLanguage;
  SetLangText(textPlay.Get(), AllLanguages::menuPlay);
  SetLangText(textHome.Get(), AllLanguages::playGoHome);
  SetLangText(textScore.Get(), AllLanguages::topScore);
  SetLangText(textDoubleCoin.Get(), AllLanguages::topDoubleCoin);
  SetLangText(textNoName.Get(), AllLanguages::topNoName);
  SetLangText(textLoginFB.Get(), AllLanguages::topLoginFacebook);
  SetLangText(textNoteBonus.Get(), AllLanguages::topNoteGetEnd);
  SetCaption(textTopFriend, AllLanguages::topTopFriend);
  SetCaption(textTopCountry, AllLanguages::topTopCountry);
  SetCaption(textTopWorld, AllLanguages::topTopWorld);
  SetCaption(textTopMultiplayer, AllLanguages::topTopMultiplayer);
  // The loading indicators write their own "Loading" with its dots.
  for (const ObjectRef* loading : {&panelLoadingA, &panelLoadingB, &panelLoadingC, &panelLoadingD})
    if (GameObject* o = loading->Get())
      if (auto* dots = o->GetComponentInChildren<LoadingDots>()) dots->Refresh();
}

// Sets usability and both colours in one go, so picture and label stay in the same phase.
// BlinkDoubleCoin reads the picture's colour back to learn the phase, so changing that colour
// elsewhere to something other than A or B would upset the alternation.
void PageAchievement::SetDoubleCoin(bool usable, bool colourB) {
  GameObject* button = doubleCoin.Get();
  if (!button) return;
  if (auto* b = button->GetComponent<UiButton>()) b->interactable = usable;
  if (auto* picture = button->GetComponent<UiPicture>())
    picture->color = colourB ? colorBlinkCoinB : colorBlinkCoinA;
  if (auto* text = button->GetComponentInChildren<UiText>())
    text->color = colourB ? colorBlinkTextB : colorBlinkTextA;
}

// Rebuilds the page for one showing: labels, numbers, character, the three kept boards, then the
// friends tab. It may run many times on the same page, so whatever it creates, binds or schedules
// is either replaced, guarded by a flag or cancelled first.
void PageAchievement::CallStart() {
  ChangeAllLanguage();
  CancelCall("BlinkDoubleCoin");
  // A one-shot choice, cleared further down: when set, this showing presents the run's own score
  // and coins and the stunned pose. A later showing, for example on the way back from the shop,
  // finds it false and presents the totals, unless it has been set again.
  const bool afterRun = Modules::showScorePlay;
  const float score = afterRun ? Modules::scorePlayer : Modules::totalScore;
  const int coins = afterRun ? Modules::coinPlayer : Modules::totalCoin;
  // Doubling the run's coins needs a rewarded video, which the game cannot
  // show yet: the button stays in colours A and unusable, and does not blink.
  SetDoubleCoin(false, false);
  // CallReward pays at most once between two calls of CallStart; this opens the next turn.
  rewardTaken_ = false;

  // The key and coin balances are the player's totals in either case; only the two counters after
  // them depend on showScorePlay.
  SetLangText(TextOf(textKey), std::to_string(Modules::totalKey));
  SetLangText(TextOf(textCoin), std::to_string(Modules::totalCoin));
  CountUp(textHighScore, score);
  CountUp(textHighCoin, static_cast<float>(coins));
  SetLangText(TextOf(fbScore),
              std::to_string(static_cast<long long>(std::lround(Modules::totalScore))));

  if (GameObject* old = mainCharacter.Get()) GetEngine().Destroy(old);
  mainCharacter = ObjectRef();
  if (GameObject* source = CreateHeroUse::FindHeroTemplate(Modules::codeHeroUse)) {
    auto* model = source->GetComponent<HeroModel>();
    // The stunned figure is a separate object named by the template's model, and it is copied in
    // place of the whole hero only after a run. A missing model or figure falls back to the
    // template itself.
    GameObject* stunned = afterRun && model ? model->modelIdelStun.Get() : nullptr;
    GameObject* copy = GetEngine().Instantiate(stunned ? *stunned : *source, pointShowHero, Quat());
    copy->SetName("HeroAchievement");
    copy->SetParent(&Object(), true);
    // Scale and turn are local values, so they are set after the parent is: they are then measured
    // against the page, and the change of parent cannot alter them.
    copy->GetTransform().SetLocalScale(scaleShowHero);
    copy->GetTransform().SetLocalEulerAngles({0, 180, 0});
    // A character without a stunned pose stands in its menu idle instead.
    if (!stunned) ShowOnPage(copy, afterRun ? 1 : 2, model ? model->aniIdleMenu : nullptr);
    mainCharacter = ObjectRef(copy);
  }
  Modules::showScorePlay = false;

  // The boards: each tab area holds its board, made once and kept; its
  // loading indicator shows while the area has no board yet.
  struct Board {
    // The only pointer the loop writes through: a newly made board is stored in the page's own
    // field, which is how the next CallStart knows that it exists.
    ObjectRef* panel;
    const ObjectRef* temp;
    const ObjectRef* area;
    const Vec3* point;
    const ObjectRef* loading;
  };
  // The letters of the loading indicators do not follow the order of the tabs: C goes with
  // country, B with world and D with multiplayer, while A is kept for friends. A wrong pairing
  // would leave one tab loading for ever and another without its indicator.
  const Board boards[] = {
      {&panelTopCountry, &listTempCountry, &parentListCountry, &pointListCountry, &panelLoadingC},
      {&panelTopWorld, &listTempWorld, &parentListWorld, &pointListWorld, &panelLoadingB},
      {&panelTopMultiplayer, &listTempMultiplayer, &parentListMultiplayer, &pointListMultiplayer,
       &panelLoadingD}};
  for (const Board& b : boards) {
    GameObject* area = b.area->Get();
    // A board that already exists is left as it is, so reopening the page makes no second copy.
    // Without a template or an area nothing is made, and the indicator below stays on.
    if (!b.panel->Get() && b.temp->Get() && area) {
      GameObject* panel = GetEngine().Instantiate(*b.temp->Get(), area);
      panel->GetTransform().SetLocalPosition(*b.point);
      *b.panel = ObjectRef(panel);
    }
    if (GameObject* loading = b.loading->Get()) loading->SetActive(!b.panel->Get());
  }

  // Friends need the social network: without its component the tab stays
  // hidden and its area shows nothing.
  FacebookController* fb = FacebookController::Find();
  const bool social = fb != nullptr;
  const bool loggedIn = social && fb->IsLoggedIn();
  if (GameObject* tab = butTopFriend.Get()) tab->SetActive(social);
  if (fb) {
    // Clears what the previous showing left in the controller before the routines below start. A
    // leftover isGetDone could make CheckFriendsBoard take a board before the new fetch has
    // finished.
    fb->isPostDone = false;
    fb->isGetDone = false;
    fb->getEnemy = false;
    if (GameObject* old = fb->panelGetInfo.Get()) GetEngine().Destroy(old);
    fb->panelGetInfo = nullptr;
  }
  if (GameObject* login = panelFBLogin.Get()) {
    login->SetActive(social && !loggedIn);
    // The listener outlives this call, so loginBound_ lets it be added only once; otherwise a page
    // opened three times would start three logins from one tap.
    if (auto* button = login->GetComponent<UiButton>(); button && !loginBound_) {
      loginBound_ = true;
      // The listener keeps a component reference in place of a raw pointer, so it can tell when
      // the page is gone and do nothing.
      ComponentRef<PageAchievement> self(this);
      button->AddClickListener([self] {
        if (PageAchievement* page = self.Get()) page->ButtonLoginFacebook();
      });
    }
  }
  // Before login the login panel stands in the friends area, so the indicator waits;
  // CheckFriendsBoard switches it on once the login has gone through.
  if (GameObject* loading = panelLoadingA.Get()) loading->SetActive(loggedIn);
  if (!social) {
    // If the hidden friends tab was the open one, the page would show an empty area, so it moves
    // to the country board. This goes through the click handler, so the button sound plays as
    // well.
    if (GameObject* friends = parentListFriend.Get(); friends && friends->ActiveSelf())
      ButtonTopCountryClick();
  } else {
    StartRoutine(FriendsScoreStep());
    StartRoutine(FriendsFetchStep());
    // Cancelled first, so that a second CallStart without a disable in between does not leave two
    // repeating checks running. The direct call then handles a state that is already settled
    // without waiting for the first repeat.
    CancelCall("CheckFriendsBoard");
    CheckFriendsBoard();
    CallRepeating("CheckFriendsBoard", 1, 1);
  }
  if (GameObject* shop = butShop.Get())
    shop->SetActive(static_cast<bool>(Modules::containShopItem));
}

void PageAchievement::ButtonLoginFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (FacebookController* fb = FacebookController::Find()) fb->FBlogin();
}

// Tries once a second until the player is logged in, then fills in the player's own row, calls
// ScoreStep a single time and ends. It therefore also serves a player who logs in while the page
// is already open.
Routine PageAchievement::FriendsScoreStep() {
  co_await NextFrame{};
  for (;;) {
    // Looked up again on every pass, because the controller may disappear during a wait; the
    // routine then simply ends.
    FacebookController* fb = FacebookController::Find();
    if (!fb) co_return;
    if (fb->IsLoggedIn()) {
      // The player's own entry first, while the board is on its way.
      if (GameObject* avatar = fbAvatar.Get())
        if (auto* picture = avatar->GetComponent<UiPicture>()) picture->SetSprite(Modules::fbMyAvatar);
      SetLangText(TextOf(fbName), Modules::fbName);
      SetLangText(TextOf(fbScore),
                  std::to_string(static_cast<long long>(std::lround(Modules::totalScore))));
      SetLangText(TextOf(fbIndex), "1");
      fb->ScoreStep();
      co_return;
    }
    co_await WaitSeconds{1};
  }
}

// Calls FetchStep once a second until it returns true or the controller is gone. The routine keeps
// no progress of its own, so whatever has been reached so far lives in the controller.
Routine PageAchievement::FriendsFetchStep() {
  co_await NextFrame{};
  for (;;) {
    FacebookController* fb = FacebookController::Find();
    if (!fb || fb->FetchStep()) co_return;
    co_await WaitSeconds{1};
  }
}

void PageAchievement::ShowCoinTotal() {
  SetLangText(TextOf(textCoin), std::to_string(Modules::totalCoin));
}

// Does two separate jobs on each call. Once login succeeds it swaps the login panel for the
// loading indicator, and once the controller has both a board and isGetDone it moves that board
// into the friends area and hides the indicator. Until then a call changes nothing more, so it can
// be repeated freely.
void PageAchievement::CheckFriendsBoard() {
  FacebookController* fb = FacebookController::Find();
  if (!fb) return;
  if (fb->IsLoggedIn())
    if (GameObject* login = panelFBLogin.Get(); login && login->ActiveSelf()) {
      login->SetActive(false);
      if (GameObject* loading = panelLoadingA.Get()) loading->SetActive(true);
    }
  GameObject* board = fb->panelGetInfo.Get();
  if (!board || !fb->isGetDone) return;
  if (GameObject* area = parentListFriend.Get()) {
    // The parent is set before the local position, because pointListFriend is measured inside the
    // friends area.
    board->SetParent(area, false);
    board->GetTransform().SetLocalPosition(pointListFriend);
  }
  if (GameObject* login = panelFBLogin.Get()) login->SetActive(false);
  if (GameObject* loading = panelLoadingA.Get()) loading->SetActive(false);
  // With the flag down, later checks return early, so a finished board is moved into place once
  // for each fetch.
  fb->isGetDone = false;
}

void PageAchievement::ShowTabs(int friends, int country, int world, int race) {
  // 1 shown, 0 hidden, -1 unchanged.
  auto set = [](const ObjectRef& area, int state) {
    if (GameObject* o = area.Get(); o && state >= 0) o->SetActive(state == 1);
  };
  set(parentListFriend, friends);
  set(parentListCountry, country);
  set(parentListWorld, world);
  set(parentListMultiplayer, race);
}

void PageAchievement::ButtonTopFacebookClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTabs(1, 0, -1, 0);
}
void PageAchievement::ButtonTopCountryClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTabs(0, 1, -1, 0);
}
void PageAchievement::ButtonTopWorldClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTabs(0, 0, 1, -1);
}
void PageAchievement::ButtonTopMultiplayerClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowTabs(0, 0, -1, 1);
}

// Shared way out for the play and home buttons: brings the main page back, hides this one, then
// either resets a finished game or, for play alone, calls CheckTapNow. A game that is over is
// reset whichever button was used.
void PageAchievement::LeaveTo(bool play) {
  GameObject* main = Modules::containMainGame.Get();
  if (main) main->SetActive(true);
  // If both references named the same object, hiding the page would switch off the main page that
  // was just switched on.
  if (GameObject* page = Modules::containAchievement.Get(); page && page != main)
    page->SetActive(false);
  MainPageControl* control = FindMainPage();
  if (!control) return;
  if (Modules::statusGame == StatusGame::over)
    control->ResetGame();
  else if (play)
    control->CheckTapNow();
}

void PageAchievement::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  // Raised before LeaveTo, so it is already in place when ResetGame or CheckTapNow runs inside
  // that call.
  Modules::autoTapPlay = true;
  LeaveTo(true);
}

void PageAchievement::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  LeaveTo(false);
}

void PageAchievement::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ShowResultPage(Modules::containShopItem, Modules::containAchievement);
}

void PageAchievement::DoubleCoins() {
  Modules::itemBonusViewAds = "DoubleCoins";
}

// Pays the run's coins once more, provided the video was watched, this showing has not paid yet
// and the page is really on screen. With coinPlayer 120 and totalCoin 1000, the balance becomes
// 1120 and the run's counter goes to 240.
void PageAchievement::CallReward(bool watched) {
  GameObject* page = Modules::containAchievement.Get();
  if (!watched || rewardTaken_ || !page || !page->ActiveInHierarchy()) return;
  rewardTaken_ = true;
  Modules::totalCoin += Modules::coinPlayer;
  SetLangText(TextOf(textCoin), std::to_string(Modules::totalCoin));
  CountUp(textHighCoin, 2.0f * static_cast<float>(Modules::coinPlayer));
  SetDoubleCoin(false, false);
  // A blink still pending would put colours B back on a button that has just become unusable.
  CancelCall("BlinkDoubleCoin");
}

// Each call flips the colours by looking at the picture: if it shows A, nowA is true and is passed
// on as colourB, so B comes next; otherwise A does. Usability is read back and passed through
// unchanged, because SetDoubleCoin writes both. A button without a picture does not blink.
void PageAchievement::BlinkDoubleCoin() {
  GameObject* button = doubleCoin.Get();
  auto* picture = button ? button->GetComponent<UiPicture>() : nullptr;
  if (!picture) return;
  bool nowA = picture->color == colorBlinkCoinA;
  auto* b = button->GetComponent<UiButton>();
  SetDoubleCoin(b && b->interactable, nowA);
}

void PageAchievement::Update() {
  if (language_ != Modules::indexLanguage) ChangeAllLanguage();
  if (BackPressed(*this)) ButtonGoHomeClick();
}

// Ends the repeating friends check along with the page's other scheduled calls, so they do not go
// on behind a hidden page. Enabling the page does not bring them back; CallStart has to run again.
void PageAchievement::OnDisable() {
  CancelAllCalls();
}

// ---- LoadingDots -------------------------------------------------------------------------

void LoadingDots::Describe(TypeBuilder<LoadingDots>& t) {
  t.Field("text", &LoadingDots::text).Operation("NextDot", &LoadingDots::NextDot);
}

void LoadingDots::OnEnable() {
  // Each appearance starts without dots, whatever count the label had when it was last hidden.
  dots = 0;
  Refresh();
  CallRepeating("NextDot", 0.25f, 1.0f);
}

void LoadingDots::OnDisable() {
  CancelCall("NextDot");
}

void LoadingDots::NextDot() {
  // Runs 0, 1, 2, 3 and back to 0: from 3, (3 + 1) % 4 gives 0 and the dots vanish. The count
  // never goes negative, which the conversion to a string length in Refresh relies on.
  dots = (dots + 1) % 4;
  Refresh();
}

// Builds the whole label anew from the current language and dot count instead of adding to the old
// text. The achievement page can therefore call it after a language change without disturbing the
// count.
void LoadingDots::Refresh() {
  // An empty text field means that the label is on this same object.
  GameObject* holder = text.Get() ? text.Get() : &Object();
  SetLangText(holder->GetComponent<UiText>(),
              AllLanguages::topLoading[Modules::indexLanguage] +
                  std::string(static_cast<size_t>(dots), '.'),
              LangFont::kB);
}

// ---- PublishPages ------------------------------------------------------------------------

void PublishPages::OnCreate() {
  // Everything is searched for from this object downwards, so pages and dialogs have to sit under
  // it to be found.
  GameObject& root = Object();
  // A field that is already filled is kept, so whatever was published earlier wins, and a missing
  // object leaves the field empty.
  auto publish = [](ObjectRef& field, GameObject* object) {
    if (!field && object) field = ObjectRef(object);
  };
  auto objectOf = [](Component* c) { return c ? &c->Object() : nullptr; };
  // A page sits on its container's "MainCamera" child: the container is published.
  auto containerOf = [](Component* c) { return c ? c->Object().Parent() : nullptr; };
  publish(Modules::mesSaveMeBox, objectOf(root.GetComponentInChildren<MessageSaveMe>()));
  publish(Modules::mesNotEnoughKey, objectOf(root.GetComponentInChildren<MessageBuyKeys>()));
  publish(Modules::bonusFirstBox, objectOf(root.GetComponentInChildren<MessageBonusFirst>()));
  // The page's parent is published because that is the object switched on and off as a whole. A
  // page without a parent publishes nothing.
  publish(Modules::containHighScore, containerOf(root.GetComponentInChildren<PageHighScore>()));
  publish(Modules::containOpenBox, containerOf(root.GetComponentInChildren<PageOpenMysteryBox>()));
  publish(Modules::containAchievement, containerOf(root.GetComponentInChildren<PageAchievement>()));
  // Two banners of one type: the flag tells them apart.
  std::vector<GameObject*> stack = {&root};
  // GetComponentInChildren gives one component, which cannot reach both banners, so the whole tree
  // is walked with a stack of its own. The last child is visited first; should two banners carry
  // the same flag, the one reached first keeps the field.
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* banner = o->GetComponent<TextEffectBanner>())
      publish(banner->winLose ? Modules::panelTextEffectWinLose : Modules::panelTextEffectBonus, o);
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
}

}  // namespace md
