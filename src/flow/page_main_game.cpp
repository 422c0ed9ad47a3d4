/*
 * Runs the main page: the menu, the start of a run, the player's input, the HUD and the way back
 * to the menu. OnCreate publishes the page's references to Modules, and Start ends in ResetGame,
 * which rebuilds the menu and its characters. Modules::statusGame steers the rest: ClickPlayGame
 * waits for the menu's slide, StartMainGame sets start and begins the walk-in, and RunAniStart,
 * driven by Update, sets play. Delayed steps are scheduled by the names registered in Describe,
 * and ResetGame cancels those that could act on a new menu.
 */
#include "flow/page_main_game.h"

#include <algorithm>
#include <cmath>

#include "flow/recorder.h"
#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "localisation/message_setting.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_display.h"
#include "platform/input/input.h"
#include "platform/physics/physics_body.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input_feed.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "runner/camera_controller.h"
#include "runner/hero_controller.h"
#include "runner/runner_rules.h"
#include "runner/shadow_fixed.h"
#include "runner/skis_controller.h"
#include "state/chaser_control.h"
#include "state/modules.h"
#include "store/button_item_buy.h"
#include "world/scenery_effects.h"
#include "world/terrain_controller.h"

namespace md {

namespace {

// Calls the operation `name` on the first component of `object` that has one
// (or on every one, with `all`); false when there is none (a page not built
// yet is nothing to do).
bool CallIfPresent(GameObject* object, std::string_view name, bool all = false) {
  if (!object) return false;
  bool called = false;
  for (size_t slot = 0; slot < object->ComponentSlots(); ++slot) {
    Component* c = object->ComponentAt(slot);
    // Slots can be empty, so a null entry is passed over rather than taken as the end of the list.
    if (!c) continue;
    const int op = c->GetType().FindOperation(name);
    if (op < 0) continue;
    c->GetType().operations[static_cast<size_t>(op)].call(*c);
    called = true;
    if (!all) break;
  }
  return called;
}

void SetActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.Get()) o->SetActive(active);
}

// An unset reference counts as not active, so a box or page the scene lacks does not block
// CheckNoMessageShow or NothingAfterRun.
bool IsActive(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o && o->ActiveSelf();
}

void SetNumber(const ObjectRef& ref, int value) {
  if (GameObject* o = ref.Get())
    if (auto* text = o->GetComponent<TextDisplay>()) text->SetText(std::to_string(value));
}

void FireTrigger(GameObject* object, std::string_view trigger) {
  if (!object) return;
  if (auto* animator = object->GetComponent<Animator>()) animator->SetTrigger(trigger);
}

// A table text on a label, in the current language's font.
void SetLabel(const ObjectRef& ref, const LangList& list, LangFont font = LangFont::kA) {
  SetLangText(ref.Get(), list, font);
}

// Names on the rival panel are shown in capitals.
std::string Capitals(std::string s) {
  // The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
  // 127 give where char is signed. In the default C locale just a to z change, so multi-byte UTF-8
  // letters pass through intact.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The operation names are what CallLater, CallRepeating and the scene use, so renaming one means
// changing those strings too. Operations are called with the component alone; that is why
// "ClickPlayGame" and "ButtonUploadVideo" are bound to ClickPlayButton and ButtonUploadVideoClick,
// and not to the methods that take an argument.
void PageMainGame::Describe(TypeBuilder<PageMainGame>& t) {
  t.Field("containMainGame", &PageMainGame::containMainGame)
      .Field("containHeroConstruct", &PageMainGame::containHeroConstruct)
      .Field("containAchievement", &PageMainGame::containAchievement)
      .Field("containShopItem", &PageMainGame::containShopItem)
      .Field("containHighScore", &PageMainGame::containHighScore)
      .Field("containOpenBox", &PageMainGame::containOpenBox)
      .Field("containUIMenu", &PageMainGame::containUIMenu)
      .Field("containUIPlay", &PageMainGame::containUIPlay)
      .Field("mainCamera", &PageMainGame::mainCamera)
      .Field("textTotalSkis", &PageMainGame::textTotalSkis)
      .Field("textTotalKeys", &PageMainGame::textTotalKeys)
      .Field("textSkis", &PageMainGame::textSkis)
      .Field("textKey", &PageMainGame::textKey)
      .Field("textCoinPlay", &PageMainGame::textCoinPlay)
      .Field("textScorePlay", &PageMainGame::textScorePlay)
      .Field("textXPointPlay", &PageMainGame::textXPointPlay)
      .Field("textHighScore", &PageMainGame::textHighScore)
      .Field("textNeedKeys", &PageMainGame::textNeedKeys)
      .Field("textTotalKeySave", &PageMainGame::textTotalKeySave)
      .Field("textTapToPlay", &PageMainGame::textTapToPlay)
      .Field("textButMission", &PageMainGame::textButMission)
      .Field("textButChallenge", &PageMainGame::textButChallenge)
      .Field("textButTopRun", &PageMainGame::textButTopRun)
      .Field("textButHero", &PageMainGame::textButHero)
      .Field("textButShop", &PageMainGame::textButShop)
      .Field("textButOnline", &PageMainGame::textButOnline)
      .Field("textButApply", &PageMainGame::textButApply)
      .Field("textButCancel", &PageMainGame::textButCancel)
      .Field("textButUpVideo", &PageMainGame::textButUpVideo)
      .Field("textFindOpponents", &PageMainGame::textFindOpponents)
      .Field("textTitleBonusFirst", &PageMainGame::textTitleBonusFirst)
      .Field("textContentBonusFirst", &PageMainGame::textContentBonusFirst)
      .Field("textButtonBonusFirst", &PageMainGame::textButtonBonusFirst)
      .Field("textNoteGetFree", &PageMainGame::textNoteGetFree)
      .Field("containMesItems", &PageMainGame::containMesItems)
      .Field("containButtonBuy", &PageMainGame::containButtonBuy)
      .Field("containEffectAddPoint", &PageMainGame::containEffectAddPoint)
      .Field("panelShowEatItemsLeft", &PageMainGame::panelShowEatItemsLeft)
      .Field("panelShowEatItemsRight", &PageMainGame::panelShowEatItemsRight)
      .Field("panelShowBuyItems", &PageMainGame::panelShowBuyItems)
      .Field("panelEffectAddPoint", &PageMainGame::panelEffectAddPoint)
      .Field("panelHighScoreNow", &PageMainGame::panelHighScoreNow)
      .Field("panelViewEnemy", &PageMainGame::panelViewEnemy)
      .Field("panelGameGuide", &PageMainGame::panelGameGuide)
      .Field("panelMissions", &PageMainGame::panelMissions)
      .Field("panelChallenge", &PageMainGame::panelChallenge)
      .Field("panelBonus", &PageMainGame::panelBonus)
      .Field("panelCrackGlass", &PageMainGame::panelCrackGlass)
      .Field("panelFakeCity", &PageMainGame::panelFakeCity)
      .Field("panelBGEffectBonus", &PageMainGame::panelBGEffectBonus)
      .Field("panelTextEffectBonus", &PageMainGame::panelTextEffectBonus)
      .Field("panelTextEffectWinLose", &PageMainGame::panelTextEffectWinLose)
      .Field("parentResultOnline", &PageMainGame::parentResultOnline)
      .Field("mesSaveMeBox", &PageMainGame::mesSaveMeBox)
      .Field("mesPauseGame", &PageMainGame::mesPauseGame)
      .Field("mesCountTime", &PageMainGame::mesCountTime)
      .Field("mesNotEnoughKey", &PageMainGame::mesNotEnoughKey)
      .Field("mesSetting", &PageMainGame::mesSetting)
      .Field("getSkisBox", &PageMainGame::getSkisBox)
      .Field("getKeysBox", &PageMainGame::getKeysBox)
      .Field("missionsBox", &PageMainGame::missionsBox)
      .Field("challengeBox", &PageMainGame::challengeBox)
      .Field("listLanguageBox", &PageMainGame::listLanguageBox)
      .Field("rateBox", &PageMainGame::rateBox)
      .Field("shareFBBox", &PageMainGame::shareFBBox)
      .Field("inviteFBBox", &PageMainGame::inviteFBBox)
      .Field("networkBox", &PageMainGame::networkBox)
      .Field("roomBox", &PageMainGame::roomBox)
      .Field("bonusFirstBox", &PageMainGame::bonusFirstBox)
      .Field("findOpponentsBox", &PageMainGame::findOpponentsBox)
      .Field("resultOnlineBox", &PageMainGame::resultOnlineBox)
      .Field("enemyLeft", &PageMainGame::enemyLeft)
      .Field("pointStartEnemyLeft", &PageMainGame::pointStartEnemyLeft)
      .Field("pointStartEnemyRight", &PageMainGame::pointStartEnemyRight)
      .Field("pointEnemyLeftNear", &PageMainGame::pointEnemyLeftNear)
      .Field("policeCar", &PageMainGame::policeCar)
      .Field("pointPoliceCar", &PageMainGame::pointPoliceCar)
      .Field("parentCam", &PageMainGame::parentCam)
      .Field("parentSkis", &PageMainGame::parentSkis)
      .Field("parentKey", &PageMainGame::parentKey)
      .Field("itemShoeLeft", &PageMainGame::itemShoeLeft)
      .Field("itemShoeRight", &PageMainGame::itemShoeRight)
      .Field("itemMagnet", &PageMainGame::itemMagnet)
      .Field("itemRocket", &PageMainGame::itemRocket)
      .Field("itemCable", &PageMainGame::itemCable)
      .Field("parSpeedFly", &PageMainGame::parSpeedFly)
      .Field("parReborn", &PageMainGame::parReborn)
      .Field("parSkisCollider", &PageMainGame::parSkisCollider)
      .Field("butShareVideo", &PageMainGame::butShareVideo)
      .Field("buttonPause", &PageMainGame::buttonPause)
      .Field("playButton", &PageMainGame::playButton)
      .Field("imgRecordIcon", &PageMainGame::imgRecordIcon)
      .Field("colorRecordStop", &PageMainGame::colorRecordStop)
      .Field("colorRecordStart", &PageMainGame::colorRecordStart)
      .Field("minSwipeDistX", &PageMainGame::minSwipeDistX)
      .Field("minSwipeDistY", &PageMainGame::minSwipeDistY)
      .Field("timePlayTransition", &PageMainGame::timePlayTransition)
      .Field("speedWalkIn", &PageMainGame::speedWalkIn)
      .Field("gravityRunner", &PageMainGame::gravityRunner)
      .Field("timeBackToMenu", &PageMainGame::timeBackToMenu)
      .Operation("ResetGame", &PageMainGame::ResetGame)
      .Operation("CheckTapNow", &PageMainGame::CheckTapNow)
      .Operation("ClickPlayGame", &PageMainGame::ClickPlayButton)
      .Operation("StartMainGame", &PageMainGame::StartMainGame)
      .Operation("HideCarPolice", &PageMainGame::HideCarPolice)
      .Operation("ResetDoubleTap", &PageMainGame::ResetDoubleTap)
      .Operation("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy)
      .Operation("AudoHideChallenge", &PageMainGame::AudoHideChallenge)
      .Operation("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys)
      .Operation("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis)
      .Operation("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey)
      .Operation("ReCreateButtonItemBuys", &PageMainGame::ReCreateButtonItemBuys)
      .Operation("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage)
      .Operation("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick)
      .Operation("ButtonSettingClick", &PageMainGame::ButtonSettingClick)
      .Operation("ButtonRankingClick", &PageMainGame::ButtonRankingClick)
      .Operation("ShowRateBox", &PageMainGame::ShowRateBox)
      .Operation("ButtonRecord", &PageMainGame::ButtonRecord)
      .Operation("ButtonStopRecord", &PageMainGame::ButtonStopRecord)
      .Operation("ButtonUploadVideo", &PageMainGame::ButtonUploadVideoClick)
      .Operation("ButtonRateClick", &PageMainGame::ButtonRateClick);
}

// ---- Creation and first frame ---------------------------------------------------------

namespace {

// The page hands over what its scene gives it; a reference it was not given
// leaves what another part of the scene published (a stand-in panel, a
// dialog canvas) in place.
void Publish(ObjectRef& shared, const ObjectRef& own) {
  if (own.Get()) shared = own;
}

}  // namespace

void PageMainGame::OnCreate() {
  // The authored distances are saved before UpdateSwipeSensitivity, further down, overwrites
  // minSwipeDistX and minSwipeDistY. Taken any later, they would already include the sensitivity
  // offset.
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  Publish(Modules::containMainGame, containMainGame);
  Publish(Modules::containHeroConstruct, containHeroConstruct);
  Publish(Modules::containAchievement, containAchievement);
  Publish(Modules::containShopItem, containShopItem);
  Publish(Modules::containHighScore, containHighScore);
  Publish(Modules::containOpenBox, containOpenBox);
  Publish(Modules::textCoinPlay, textCoinPlay);
  Publish(Modules::textScorePlay, textScorePlay);
  Publish(Modules::textXPointPlay, textXPointPlay);
  Publish(Modules::textHighScore, textHighScore);
  Publish(Modules::containMesItems, containMesItems);
  Publish(Modules::containButtonBuy, containButtonBuy);
  Publish(Modules::containEffectAddPoint, containEffectAddPoint);
  Publish(Modules::panelShowEatItemsLeft, panelShowEatItemsLeft);
  Publish(Modules::panelShowEatItemsRight, panelShowEatItemsRight);
  Publish(Modules::panelEffectAddPoint, panelEffectAddPoint);
  Publish(Modules::panelHighScoreNow, panelHighScoreNow);
  Publish(Modules::panelViewEnemy, panelViewEnemy);
  Publish(Modules::panelGameGuide, panelGameGuide);
  Publish(Modules::panelMissions, panelMissions);
  Publish(Modules::panelChallenge, panelChallenge);
  Publish(Modules::panelBonus, panelBonus);
  Publish(Modules::panelCrackGlass, panelCrackGlass);
  Publish(Modules::panelBGEffectBonus, panelBGEffectBonus);
  Publish(Modules::panelTextEffectBonus, panelTextEffectBonus);
  Publish(Modules::panelTextEffectWinLose, panelTextEffectWinLose);
  Publish(Modules::parentResultOnline, parentResultOnline);
  Publish(Modules::panelFakeCity, panelFakeCity);
  Publish(Modules::mesSaveMeBox, mesSaveMeBox);
  Publish(Modules::mesNotEnoughKey, mesNotEnoughKey);
  Publish(Modules::bonusFirstBox, bonusFirstBox);
  Publish(Modules::resultOnlineBox, resultOnlineBox);
  Publish(Modules::parReborn, parReborn);
  Publish(Modules::parSkisCollider, parSkisCollider);
  Publish(Modules::parSpeedFly, parSpeedFly);
  Publish(Modules::itemShoeLeft, itemShoeLeft);
  Publish(Modules::itemShoeRight, itemShoeRight);
  Publish(Modules::itemMagnet, itemMagnet);
  Publish(Modules::itemRocket, itemRocket);
  Publish(Modules::itemCable, itemCable);
  // The page's controls live in its templates, which cannot name the page.
  if (GameObject* play = playButton.Get())
    if (auto* button = play->GetComponent<UiButton>())
      button->AddClickListener([this] { ClickPlayGame(true); });
  if (GameObject* pause = buttonPause.Get())
    if (auto* button = pause->GetComponent<UiButton>())
      button->AddClickListener([this] { ButtonPauseGameClick(); });
  UpdateSwipeSensitivity();
  ChangeAllLanguage();
}

void PageMainGame::Start() {
  input_ = GetEngine().GetService<Input>();
  uiInput_ = GetEngine().GetService<UiInputFeed>();
  // When no camera was authored, the roots are searched for one carrying the TerrainController.
  // The loop does not stop at a match, so with several the last root wins.
  if (!mainCamera.Get())
    for (GameObject* root : GetEngine().Roots())
      if (root->GetComponent<TerrainController>()) mainCamera = root->Ref();
  // ResetGame does not cancel this repeating check. It goes on during a run too, and
  // EffectAddSkisKeys itself returns at once outside the menu.
  CallRepeating("EffectAddSkisKeys", 2, 2);
  ResetGame();
}

// Adds the offset to the authored distances and not to the current ones, so repeated calls do not
// pile up. With an origin of 50 and an offset of 10 the result is 60 after the first call and
// still 60 after the fifth.
void PageMainGame::UpdateSwipeSensitivity() {
  const float v = static_cast<float>(SwipeOffsetForSensitivity(Modules::valueSensitivity));
  minSwipeDistX = originSwipeDistX + v;
  minSwipeDistY = originSwipeDistY + v;
}

// ---- The menu ---------------------------------------------------------------------------

void PageMainGame::ResetGame() {
  // Whatever the last play transition, walk-in or rival check left pending
  // would otherwise act on the new menu (a run started from it, a panel shown).
  CancelCall("StartMainGame");
  CancelCall("CheckAvatarEnemy");
  CancelCall("AudoHideChallenge");
  CancelCall("ResetDoubleTap");
  // Ends a walk-in that is still under way. Left true, Update would go on calling RunAniStart,
  // which would turn the new menu's status to play.
  mesAniStart = false;
  Runtime = 0;
  overIdle_ = 0;
  InputButtonUp();
  // The timer that would have wiped this tap was cancelled above, so it is cleared by hand.
  // Otherwise the first tap of the next run could pair with one from the last.
  oldTap = kNoTap;

  if (GameObject* fly = parSpeedFly.Get())
    if (auto* particles = fly->GetComponent<ParticleSystem>()) particles->Stop();
  // ButtonStopRecord refreshes the share button as well, but just when it really ends a recording.
  // This call covers the usual case where none is running.
  RefreshShareButton();
  ButtonStopRecord();
  SetActive(rateBox, false);
  SetActive(containUIMenu, true);
  SetActive(containUIPlay, false);
  if (GameObject* coins = textCoinPlay.Get())
    if (auto* text = coins->GetComponent<TextDisplay>()) text->SetText("0");
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, &Object());
  if (auto* animator = Object().GetComponent<Animator>()) {
    animator->SetEnabled(true);
    animator->SetTrigger("TriReset");
  }
  ShowPage(containMainGame.Get());
  // The missions and the challenge controllers beside the page refresh.
  CallIfPresent(&Object(), "StartShowMessage", true);
  SetNumber(textTotalSkis, Modules::totalSkis);
  SetNumber(textTotalKeys, Modules::totalKey);

  // A second reset in a row (a page's home button, then its play) ends no run.
  if (runOpen && beforeRunReset) beforeRunReset();
  // StartMainGame alone does not open a run; RunAniStart sets this flag when the walk-in ends. A
  // reset during the walk-in therefore skips beforeRunReset, and a finished run reports its end
  // once.
  runOpen = false;
  // Must be set before CheckTapNow at the end of this method, because ClickPlayGame refuses to
  // start from any status but menu.
  Modules::statusGame = StatusGame::menu;
  Modules::ResetGame();
  // The item buttons of the last run go with it.
  if (GameObject* buttons = containButtonBuy.Get())
    for (GameObject* child : buttons->Children()) GetEngine().Destroy(child);
  SetActive(panelHighScoreNow, false);
  SetActive(panelGameGuide, false);

  if (GameObject* camera = mainCamera.Get()) {
    // The track is reset ahead of CreateCharacters, which hangs the police car on the first entry
    // of listShowTerrain.
    if (auto* track = camera->GetComponent<TerrainController>()) track->ResetTerrain();
    if (auto* follow = camera->GetComponent<CameraController>()) follow->CallStart();
    if (auto* fog = camera->GetComponent<ChangeHeightFog>()) {
      fog->ResetValue();
      fog->SetEnabled(false);
    }
  }
  CreateCharacters();
  // Comes last because it may start the next run at once, which needs the menu status, the new
  // runner and no StartMainGame call pending.
  CheckTapNow();
}

void PageMainGame::CheckTapNow() {
  // The request is used up before it is acted on, so it starts one run and the reset after that
  // run stays on the menu. No tap took place, hence no tap sound.
  if (Modules::autoTapPlay) {
    Modules::autoTapPlay = false;
    ClickPlayGame(false);
  } else if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) {
    // Within this second the player may start a run or open a box, so ShowRateBox checks the page,
    // the status and the dialogs again when it fires.
    CallLater("ShowRateBox", 1);
  }
}

void PageMainGame::ShowRateBox() {
  GameObject* box = rateBox.Get();
  if (!box || Modules::statusGame != StatusGame::menu || !IsActive(containMainGame) ||
      !IsActive(containUIMenu) || !CheckNoMessageShow())
    return;
  box->SetActive(true);
  CallIfPresent(box, "StartShowMessage");
  OpenDialog(box);
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// Activates the given page and hides the other five. With null no page matches, so all that are
// set get hidden.
void PageMainGame::ShowPage(GameObject* shown) {
  for (const ObjectRef* page : {&containMainGame, &containHeroConstruct, &containAchievement,
                                &containShopItem, &containHighScore, &containOpenBox})
    if (GameObject* o = page->Get()) o->SetActive(o == shown);
}

// Replaces the runner, the police car and the left chaser with fresh copies, each old one
// destroyed first. Every part copes with a missing source: its reference is then left empty, and
// the code that uses it skips that character.
void PageMainGame::CreateCharacters() {
  const float ground = Modules::pointHeroTerrain;
  if (GameObject* cam = parentCam.Get()) cam->GetTransform().SetPosition({0, ground, 0});
  GameObject* parent = containMainGame.Get();

  if (GameObject* old = Modules::mainCharacter.Get()) {
    if (auto* shadow = old->GetComponent<ShadowFixed>()) shadow->RemoveShadow();
    GetEngine().Destroy(old);
  }
  // Cleared before the search, so if the registry is empty Hero() returns null instead of finding
  // the destroyed runner.
  Modules::mainCharacter = nullptr;
  // An old or foreign save may name a character or board this build does not
  // have: the first of the registry stands in, so there is always a runner.
  GameObject* source = nullptr;
  for (const ObjectRef& ref : Modules::listHeroUse)
    if (GameObject* t = ref.Get())
      if (auto* model = t->GetComponent<HeroModel>();
          model && model->idHero == Modules::codeHeroUse)
        source = t;
  if (!source && !Modules::listHeroUse.empty()) source = Modules::listHeroUse.front().Get();
  GameObject* board = nullptr;
  for (const ObjectRef& ref : Modules::listSkisUse)
    if (GameObject* t = ref.Get())
      if (auto* skis = t->GetComponent<SkisController>();
          skis && skis->idSkis == Modules::codeSkisUse)
        board = t;
  if (!board && !Modules::listSkisUse.empty()) board = Modules::listSkisUse.front().Get();

  HeroModel* model = nullptr;
  if (source) {
    // The copy appears at x 0, z 0 and 0.3 above the ground height. StartMainGame later reads
    // where the runner stands and uses that as the end of the walk-in.
    GameObject* runner =
        GetEngine().Instantiate(*source, {0, ground + 0.3f, 0}, Quat::Identity(), parent);
    runner->SetName("Runner");
    auto* body = runner->AddComponent<PhysicsBody>();
    body->gravity = gravityRunner;
    Modules::mainCharacter = runner->Ref();
    if (auto* hero = runner->GetComponent<HeroController>()) {
      // The page turns touches and keys into moves from now on.
      hero->readInput = false;
      // The run is started by SetupCharacterPlay through ReStart once the walk-in is over;
      // starting by itself, the runner would set off in the menu.
      hero->startRunOnStart = false;
      hero->CallAniMenu(hero->aniActionMenu, 1, true);
    }
    model = runner->GetComponent<HeroModel>();
    if (model && board) model->mySkis = board->Ref();
  }

  // StartMainGame schedules this call 5 seconds ahead. If the player is back in the menu after 3,
  // it would still fire 2 seconds later and hide the new car, since it acts on whatever carPolice
  // refers to by then.
  CancelCall("HideCarPolice");
  if (GameObject* car = carPolice.Get()) GetEngine().Destroy(car);
  carPolice = nullptr;
  // Parent for the car: the first road piece, or the main page when there is no track or its list
  // is empty.
  GameObject* firstRoad = nullptr;
  if (GameObject* camera = mainCamera.Get())
    if (auto* track = camera->GetComponent<TerrainController>();
        track && !track->listShowTerrain.empty())
      firstRoad = track->listShowTerrain.front().Get();
  if (GameObject* car = policeCar.Get()) {
    const Vec3 at = pointPoliceCar + Vec3{0, ground, 0};
    carPolice =
        GetEngine().Instantiate(*car, at, Quat::Identity(), firstRoad ? firstRoad : parent)->Ref();
  }

  // The name "Skis" ties this to StartMainGame, which removes the board by the same name when the
  // walk-in begins. Both strings have to change together.
  if (model && board)
    Modules::SetModelUseItem(&model->Object(), model->codeBody, board, "Skis", true);

  if (GameObject* old = createEnemyLeft.Get()) GetEngine().Destroy(old);
  createEnemyLeft = nullptr;
  if (GameObject* chaser = enemyLeft.Get()) {
    const Vec3 at = pointStartEnemyLeft + Vec3{0, ground, 0};
    GameObject* copy = GetEngine().Instantiate(*chaser, at, Quat::Identity(), parent);
    createEnemyLeft = copy->Ref();
    // This model is the chaser's EnemyModel and hides the runner's HeroModel of the same name
    // declared above.
    if (auto* model = copy->GetComponent<EnemyModel>())
      if (ClipPlayer* player = model->aniEnemy.Get()) player->Play(model->aniIdleStart);
  }
  // Published even when empty, so Modules does not go on referring to the chaser destroyed above.
  Modules::createEnemyLeft = createEnemyLeft;
}

// ---- The start of a run -----------------------------------------------------------------

void PageMainGame::ClickPlayGame(bool playAudio) {
  // The status stays menu until the slide has ended, so it cannot by itself stop a second click.
  // The pending StartMainGame call does: without that test, an impatient double click would repeat
  // the sounds and the trigger.
  if (Modules::statusGame != StatusGame::menu || IsCallPending("StartMainGame")) return;
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  FireTrigger(&Object(), "TriPlay");
  SetActive(rateBox, false);
  // With this panel inactive, ReadKeys ignores the start keys and ShowRateBox stays away during
  // the slide.
  SetActive(containUIMenu, false);
  // The page's transition is the slide of the menu; its end starts the walk-in.
  CallLater("StartMainGame", timePlayTransition);
}

void PageMainGame::StartMainGame() {
  HeroController* hero = Hero();
  if (!hero) return;
  Modules::statusGame = StatusGame::start;
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  Modules::RemoveModelUseItem(&hero->Object(), "Skis");
  Transform& runner = hero->Object().GetTransform();
  // Read before the runner is moved to the show point below: this is where the walk-in has to
  // bring it back to.
  pointHeroTarget = runner.Position();
  if (GameObject* show = hero->pointShowHero.Get()) {
    const Vec3 p = show->GetTransform().Position();
    // Takes x and z from the show point but the height from the ground, so a marker placed higher
    // or lower does not lift or sink the runner.
    runner.SetPosition({p.x, Modules::pointHeroTerrain, p.z});
  }
  for (const ObjectRef& hidden : hero->listObjectHide) SetActive(hidden, false);
  timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
  // The value from CallAniMenu is the length of the walk-in in seconds. Zero or less becomes 1;
  // left as it was, RunAniStart would finish on its first pass and the runner would jump straight
  // to the target.
  if (timeAniStart <= 0) timeAniStart = 1;
  runTimeAniStart = 0;
  mesAniStart = true;
  if (GameObject* chaser = createEnemyLeft.Get()) {
    if (auto* model = chaser->GetComponent<EnemyModel>())
      if (ClipPlayer* player = model->aniEnemy.Get()) player->Play(model->aniRun);
    // The target keeps the chaser's own height, so it closes in along x and z without rising or
    // dropping.
    pointEnemyLeftTarget = {pointEnemyLeftNear.x, chaser->GetTransform().Position().y,
                            pointEnemyLeftNear.z};
  }
  CallLater("HideCarPolice", 5);
}

void PageMainGame::HideCarPolice() {
  SetActive(carPolice, false);
}

// Called by Update each frame while mesAniStart is set. The first half moves runner and chaser;
// the part after the time check runs once, on the frame the walk-in ends, and turns the start into
// a run.
void PageMainGame::RunAniStart() {
  HeroController* hero = Hero();
  if (!hero) {
    mesAniStart = false;
    return;
  }
  const float dt = GetEngine().GetClock().DeltaTime();
  // Speed times frame time keeps the pace independent of the frame rate: at speedWalkIn 5 and a
  // frame of 0.02 seconds the step is 0.1.
  const float step = speedWalkIn * dt;
  Transform& runner = hero->Object().GetTransform();
  runner.SetPosition(MoveToward(runner.Position(), pointHeroTarget, step));
  if (GameObject* chaser = createEnemyLeft.Get()) {
    Transform& t = chaser->GetTransform();
    t.SetPosition(MoveToward(t.Position(), pointEnemyLeftTarget, step));
  }
  runTimeAniStart += dt;
  // Time ends the walk-in, not arrival. At a low speedWalkIn the runner may still be short of the
  // target, which is why its position is set outright below.
  if (runTimeAniStart < timeAniStart) return;

  mesAniStart = false;
  runner.SetPosition(pointHeroTarget);
  Modules::statusGame = StatusGame::play;
  ++runsStarted;
  runOpen = true;
  SetActive(containUIPlay, true);
  // In a race the pause button is greyed out to match ButtonPauseGameClick, which returns at once
  // there.
  if (GameObject* pause = buttonPause.Get())
    if (auto* look = pause->GetComponent<ButtonStatus>()) {
      if (Modules::startViewOnline)
        look->Disable();
      else
        look->Enable();
    }
  // CreateButtonItemBuys ends by locking the hoverbike. Placed after SetupCharacterPlay, it would
  // undo a permission given while the runner restarts.
  CreateButtonItemBuys();
  SetupCharacterPlay();
  // Gives the rivals' scores a first second to arrive; CheckAvatarEnemy then goes on waiting by
  // itself if they have not.
  CallLater("CheckAvatarEnemy", 1);
  SetActive(panelMissions, false);
  SetActive(panelChallenge, false);

  if (Modules::gameGuide == "YES") {
    if (Modules::startViewOnline) {
      Modules::gameGuide = "NO";  // no tutorial in a race; not saved
    } else {
      Modules::SetAllowHoverbike(false);
      if (GameObject* panel = panelGameGuide.Get()) {
        panel->SetActive(true);
        if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
          SetLangText(text, AllLanguages::playSwipeLeft);
      }
      Modules::distanceEnemy = 2;
      // A tutorial run leaves here, so the mission and challenge panels hidden above stay hidden.
      // A race goes on to show them, since its guide was just switched off.
      return;
    }
  }
  ShowMissionsChallenge();
}

// Hands control from the menu to the run: the runner and then its chaser are restarted, and either
// may be missing.
void PageMainGame::SetupCharacterPlay() {
  if (HeroController* hero = Hero()) {
    hero->SetupShowMenu(0);
    hero->ReStart();
  }
  if (GameObject* chaser = createEnemyLeft.Get())
    if (auto* control = chaser->GetComponent<ChaserControl>()) control->ReStart(true);
}

// ---- Every frame ---------------------------------------------------------------------------

void PageMainGame::Update() {
  // A time scale of 0 is a pause. Returning here also holds back the walk-in and the idle count
  // after a run, as both are advanced further down.
  if (GetEngine().GetClock().TimeScale() == 0) {
    // Paused: a press under way is forgotten, so resuming starts clean.
    InputButtonUp();
    // A finger still held on resuming sends no new kBegan, so with no finger tracked it is ignored
    // until it is lifted and pressed again.
    fingerNow = -1;
    return;
  }
  if (input_) {
    if (input_->GetKeyDown(InputKey::kBack) && CheckNoMessageShow()) {
      if (Modules::statusGame == StatusGame::play)
        ButtonPauseGameClick();
      else if (Modules::statusGame == StatusGame::menu)
        ButtonSettingClick();
    }
    // Losing the window pauses a run alone, as the back key would.
    if (input_->FocusLost() && Modules::statusGame == StatusGame::play &&
        !Modules::startViewOnline && CheckNoMessageShow())
      ButtonPauseGameClick();
    ReadKeys();
    ReadTouches();
  }
  if (mesAniStart) RunAniStart();
  // Adds up the seconds in which nothing happens after a run. One frame with a dialog or another
  // page open puts the count back to 0, so the wait starts over when that closes.
  overIdle_ = NothingAfterRun() ? overIdle_ + GetEngine().GetClock().DeltaTime() : 0;
  // timeBackToMenu has to be above 0, because the count rests at 0 and would otherwise pass this
  // test during a run as well.
  if (overIdle_ >= timeBackToMenu) ResetGame();
}

// True when the run is over, the main page is showing and neither a listed dialog nor another page
// is open: the state in which the player has nothing left to press.
bool PageMainGame::NothingAfterRun() const {
  if (Modules::statusGame != StatusGame::over || !IsActive(containMainGame) ||
      !CheckNoMessageShow())
    return false;
  for (const ObjectRef* page : {&containHeroConstruct, &containAchievement, &containShopItem,
                                &containHighScore, &containOpenBox})
    if (IsActive(*page)) return false;
  return true;
}

// Uses input_ without a check, so it must be called as Update does, after testing that the service
// exists.
void PageMainGame::ReadKeys() {
  if (Modules::statusGame == StatusGame::menu) {
    // Keys start a run too, so the keyboard alone plays the game.
    if (IsActive(containUIMenu) && CheckNoMessageShow() &&
        (input_->GetKeyDown(InputKey::kHoverboard) || input_->GetKeyDown(InputKey::kUp)))
      ClickPlayGame(true);
    return;
  }
  if (Modules::statusGame != StatusGame::play) return;
  HeroController* hero = Hero();
  if (!hero) return;
  // True is the same flag Swiped passes for the first swipe of a press; a key press counts as a
  // fresh move of its own.
  if (input_->GetKeyDown(InputKey::kLeft)) hero->MoveLeft(true);
  if (input_->GetKeyDown(InputKey::kRight)) hero->MoveRight(true);
  if (input_->GetKeyDown(InputKey::kUp)) hero->MoveUp(true);
  if (input_->GetKeyDown(InputKey::kDown)) hero->MoveDown(true);
  if (input_->GetKeyDown(InputKey::kHoverboard)) UseSkis();
}

// Follows one finger at a time. The first to land outside the UI is kept in fingerNow until it
// lifts, and others landing meanwhile are ignored, so a resting thumb cannot mix its position into
// a swipe.
void PageMainGame::ReadTouches() {
  if (Modules::statusGame != StatusGame::play) {
    fingerNow = -1;
    return;
  }
  for (int i = 0; i < input_->TouchCount(); ++i) {
    const Touch& t = input_->GetTouch(i);
    if (uiInput_ && uiInput_->TakenByUi(t.fingerId)) continue;
    if (t.phase == TouchPhase::kBegan && fingerNow < 0) {
      fingerNow = t.fingerId;
      InputButtonDown(t.position);
    } else if (t.fingerId == fingerNow) {
      if (t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled) {
        // The last position is tested before the press is closed. A quick flick may cross the
        // minimum distance just in its final frame, and clearing firstSwipe first would lose it.
        InputButtonStay(t.position);
        InputButtonUp();
        fingerNow = -1;
      } else {
        InputButtonStay(t.position);
      }
    }
  }
}

// ---- Touch input ------------------------------------------------------------------------------

void PageMainGame::InputButtonDown(Vec2 position) {
  const Vec2 screen = ScreenSize();
  if (IsDoubleTap(oldTap, position, screen.x, Modules::KTCScenes)) {
    UseSkis();
    // Forgetting the tap makes a third quick one start a new pair; kept, three taps in a row would
    // call UseSkis twice.
    oldTap = kNoTap;
    CancelCall("ResetDoubleTap");
  } else {
    oldTap = position;
    // Each first tap gets its own quarter second: an older timer must not
    // wipe the tap that has just replaced its own.
    CancelCall("ResetDoubleTap");
    CallLater("ResetDoubleTap", 0.25f);
  }
  // Armed after a double tap as well, so the second press can still turn into a swipe.
  startPos = position;
  firstSwipe = true;
}

void PageMainGame::InputButtonStay(Vec2 position) {
  // A press yields one move: Swiped clears this flag and the next InputButtonDown sets it again.
  // Without it, a finger that keeps sliding would change lane on every frame past the minimum
  // distance.
  if (!firstSwipe) return;
  const Swipe swipe = RecognizeSwipe(startPos, position, {minSwipeDistX, minSwipeDistY},
                                     ScreenSize(), Modules::KTCScenes);
  if (swipe == Swipe::kNone) return;
  Swiped(swipe);
}

void PageMainGame::Swiped(Swipe swipe) {
  // Tells the runner whether a swipe was already taken since the last InputButtonUp, which is what
  // sets oldSwipe back to kNone.
  const bool first = oldSwipe == Swipe::kNone;
  if (HeroController* hero = Hero()) {
    switch (swipe) {
      case Swipe::kLeft:
        hero->MoveLeft(first);
        break;
      case Swipe::kRight:
        hero->MoveRight(first);
        break;
      case Swipe::kUp:
        hero->MoveUp(first);
        break;
      case Swipe::kDown:
        hero->MoveDown(first);
        break;
      case Swipe::kNone:
        break;
    }
  }
  oldSwipe = swipe;
  firstSwipe = false;
}

// Shared by release, pause and reset. It leaves oldTap alone because a double tap spans two
// presses: clearing it on release would keep the second tap from finding the first.
void PageMainGame::InputButtonUp() {
  oldSwipe = Swipe::kNone;
  firstSwipe = false;
}

void PageMainGame::ResetDoubleTap() {
  oldTap = kNoTap;
}

void PageMainGame::UseSkis() {
  // The hoverboard belongs to the runner's power-ups, which answer by name.
  CallIfPresent(Modules::mainCharacter.Get(), "UseSkis");
}

// ---- HUD --------------------------------------------------------------------------------------

void PageMainGame::CreateButtonItemBuys() {
  // The lower place goes to the head start. With both items owned the booster sits at y 120, above
  // it; with no head start it drops to y 0, so no gap is left.
  const bool headStart = Modules::totalHeadStart >= 1;
  if (headStart)
    CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
  if (Modules::totalScoreBooster >= 1)
    CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::iconScoreBooster,
                      Modules::totalScoreBooster, "scoreBooster");
  // Force the lock to be drawn afresh: the head start waits for the runner's
  // permission (a flag left false by the last run would skip the update).
  Modules::allowUseHoverbike = true;
  Modules::SetAllowHoverbike(false);
}

void PageMainGame::ReCreateButtonItemBuys() {
  if (GameObject* buttons = containButtonBuy.Get())
    for (GameObject* child : buttons->Children()) {
      // Gone this frame for the layout (destroy runs at its end).
      child->SetActive(false);
      GetEngine().Destroy(child);
    }
  // Builds from the current counts, so an item used up drops out and the booster moves down. It
  // also puts the hoverbike lock back on, as at the start of a run.
  CreateButtonItemBuys();
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const SpriteRef& iconButton,
                                     int totalTime, const std::string& codeItem) {
  GameObject* source = panelShowBuyItems.Get();
  GameObject* parent = containButtonBuy.Get();
  if (!source || !parent) return;
  GameObject* button = GetEngine().Instantiate(*source, parent);
  // Set outright because the copy is made from a panel that may itself be hidden.
  button->SetActive(true);
  // A UI button is placed relative to its anchor; one without a RectTransform takes the same
  // numbers as a local position.
  if (auto* rect = button->GetComponent<RectTransform>())
    rect->anchoredPosition = {pointX, pointY};
  else
    button->GetTransform().SetLocalPosition({pointX, pointY, 0});
  if (auto* item = button->GetComponent<ButtonItemBuy>()) item->codeItem = codeItem;
  if (GameObject* icon = Modules::GetChildObject(button, "Icon"))
    if (auto* picture = icon->GetComponent<UiPicture>()) picture->SetSprite(iconButton);
  if (GameObject* number = Modules::GetChildObject(button, "Number"))
    if (auto* text = number->GetComponent<TextDisplay>()) text->SetText(std::to_string(totalTime));
  // The opening effect may be driven by the dialog or by an Animator, so both get the trigger and
  // a missing one is skipped.
  if (auto* dialog = button->GetComponent<UiDialog>()) dialog->SetTrigger("TriOpen");
  FireTrigger(button, "TriOpen");
}

void PageMainGame::CheckAvatarEnemy() {
  // Polls once a second until scores arrive or Runtime reaches maxTime. With maxTime 3 and no
  // scores, the checks 1, 2 and 3 seconds into the run raise Runtime to 3, and the one at 4
  // seconds gives up and shows the panel without a rival.
  if (Modules::fbHighScore.empty() && Runtime < maxTime) {
    ++Runtime;
    CallLater("CheckAvatarEnemy", 1);
    return;
  }
  Runtime = 0;
  UpdateAvatarEnemy();
}

// Fills the panel with the score to beat. A race shows its rival panel instead; with no rivals'
// scores the player's own picture and name are used, or a blank picture and the high score
// caption.
void PageMainGame::UpdateAvatarEnemy() {
  if (Modules::startViewOnline) {
    SetActive(panelViewEnemy, true);
    return;
  }
  GameObject* panel = panelHighScoreNow.Get();
  if (panel) panel->SetActive(true);
  // The player's own total is the default target; it is replaced below when there is a rival.
  Modules::totalScoreNow = Modules::totalScore;
  GameObject* avatar = panel ? Modules::GetChildObject(panel, "Avatar") : nullptr;
  GameObject* name = panel ? Modules::GetChildObject(panel, "TextHighScore") : nullptr;
  auto* picture = avatar ? avatar->GetComponent<UiPicture>() : nullptr;
  auto* text = name ? name->GetComponent<UiText>() : nullptr;
  if (Modules::fbHighScore.empty()) {
    // A name holding the text "Null" counts as no name, so it is not shown as if it were one.
    if (Modules::fbMyAvatar && Modules::fbName != "Null") {
      if (picture) picture->SetSprite(Modules::fbMyAvatar);
      if (text) {
        SetLangText(text, Capitals(Modules::fbName));
      }
    } else {
      if (picture) picture->SetSprite(Modules::iconAvatarNull);
      if (name) SetLangText(name, AllLanguages::playHighScore);
    }
    return;
  }
  // The nearest rival is the last of the lists; its picture comes the way
  // the indicator fetches the next ones (a failed fetch leaves the last).
  Modules::totalScoreNow = Modules::fbHighScore.back();
  if (!Modules::fbAvatarEnemy.empty())
    if (GameObject* camera = mainCamera.Get())
      if (auto* track = camera->GetComponent<TerrainController>())
        track->StartRoutine(track->LoadImage(Modules::fbAvatarEnemy.back()));
  // Scores and names are separate lists, so the name list is tested by itself before its last
  // entry is read.
  if (text && !Modules::fbNameEnemy.empty()) {
    SetLangText(text, Capitals(Modules::fbNameEnemy.back()));
  }
}

// The mission panel stays up, while the challenge panel is taken down again after 2 seconds. Empty
// data leaves the matching panel hidden.
void PageMainGame::ShowMissionsChallenge() {
  if (!Modules::dataMissionsUse.empty()) SetActive(panelMissions, true);
  if (!Modules::dataChallengeUse.empty()) {
    SetActive(panelChallenge, true);
    CallLater("AudoHideChallenge", 2);
  }
}

void PageMainGame::AudoHideChallenge() {
  SetActive(panelChallenge, false);
}

void PageMainGame::EffectAddSkisKeys() {
  // Outside the menu the old values are left untouched, so whatever a run earns is shown as one
  // sum at the first check back in the menu.
  if (Modules::statusGame != StatusGame::menu) return;
  // Compares the total with the one last announced. From 100 to 150 it shows an effect of 50 and,
  // 0.3 seconds later, the label reads 150; spending gives a negative amount.
  if (Modules::totalSkis != oldValueSkis) {
    if (GameObject* at = parentSkis.Get())
      Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis,
                                       at->GetTransform().Position(), at, 0.3f);
    CallLater("UpdateNewTotalSkis", 0.3f);
    // Recorded at once and not when the label changes, so the next repeat does not announce the
    // same gain again.
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    if (GameObject* at = parentKey.Get())
      Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys,
                                       at->GetTransform().Position(), at, 0.3f);
    CallLater("UpdateNewTotalKey", 0.3f);
    oldValueKeys = Modules::totalKey;
  }
}

// Reads the total when the delay has run out, so a change made within those 0.3 seconds is already
// in the label.
void PageMainGame::UpdateNewTotalSkis() {
  SetNumber(textSkis, Modules::totalSkis);
}
void PageMainGame::UpdateNewTotalKey() {
  SetNumber(textKey, Modules::totalKey);
}
void PageMainGame::UpdateKeys() {
  SetNumber(textTotalKeySave, Modules::totalKey);
}

// Joins the current language's phrase, a space and the number into one text, so the label has to
// be set again after a change of language.
void PageMainGame::UpdateNeedKeys(int total) {
  if (GameObject* o = textNeedKeys.Get())
    if (auto* text = o->GetComponent<UiText>())
      SetLangText(text,
                  AllLanguages::playKeyNeed[Modules::indexLanguage] + " " + std::to_string(total));
}

// Runs once from OnCreate and again whenever the language changes. SetLabel sets text and font
// together; labels with running numbers are left out, as they hold no words.
void PageMainGame::ChangeAllLanguage() {
  SetLabel(textTapToPlay, AllLanguages::menuTapToPlay);
  SetLabel(textButMission, AllLanguages::menuMissions);
  SetLabel(textButChallenge, AllLanguages::menuChallenge);
  SetLabel(textButUpVideo, AllLanguages::menuUpVideo);
  SetLabel(textButTopRun, AllLanguages::menuTopRun);
  SetLabel(textButHero, AllLanguages::menuHero);
  SetLabel(textButShop, AllLanguages::menuShop);
  SetLabel(textButOnline, AllLanguages::menuOnline);
  SetLabel(textButApply, AllLanguages::menuApply);
  SetLabel(textButCancel, AllLanguages::menuCancel);
  SetLabel(textFindOpponents, AllLanguages::menuFindOpponents);
  SetLabel(textTitleBonusFirst, AllLanguages::playBonusTitle);
  SetLabel(textContentBonusFirst, AllLanguages::playBonusContent, LangFont::kB);
  SetLabel(textButtonBonusFirst, AllLanguages::playBonusButton);
  SetLabel(textNoteGetFree, AllLanguages::menuGetFree, LangFont::kB);
  // The guide's words are set when the tutorial begins, so here the font alone is changed and the
  // instruction on show stays.
  if (GameObject* panel = panelGameGuide.Get())
    if (GameObject* guide = Modules::GetChildObject(panel, "TextGuide"))
      if (auto* text = guide->GetComponent<UiText>())
        text->SetFont(AllLanguages::FontLangA(Modules::indexLanguage));
}

// The gate for the back key, the start keys, the rate box, the pause on lost focus and the return
// to the menu after a run. A new dialog must join this list, or all of these will act while it is
// open.
bool PageMainGame::CheckNoMessageShow() const {
  for (const ObjectRef* box :
       {&mesSaveMeBox, &mesPauseGame, &mesCountTime, &mesNotEnoughKey, &mesSetting, &getSkisBox,
        &getKeysBox, &missionsBox, &challengeBox, &listLanguageBox, &rateBox, &shareFBBox,
        &inviteFBBox, &networkBox, &roomBox, &bonusFirstBox, &findOpponentsBox, &resultOnlineBox})
    if (IsActive(*box)) return false;
  return true;
}

// ---- Menu buttons ------------------------------------------------------------------------------

void PageMainGame::ButtonPauseGameClick() {
  // A race goes on for the other player, so it cannot be paused; the call ends before the click
  // sound.
  if (Modules::startViewOnline) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GameObject* box = mesPauseGame.Get();
  if (!box) return;
  OpenDialog(box);
  CallIfPresent(box, "ShowMessageBox");
}

void PageMainGame::ButtonSettingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GameObject* box = mesSetting.Get();
  if (!box) return;
  box->SetActive(true);
  CallIfPresent(box, "StartShowMessage");
  OpenDialog(box);
}

void PageMainGame::ButtonRankingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  GameObject* page = containAchievement.Get();
  if (!page) return;
  // Hiding the main page also stops the idle count, since NothingAfterRun requires it to be
  // active. ShowPage brings it back on the next ResetGame.
  SetActive(containMainGame, false);
  page->SetActive(true);
  if (GameObject* camera = Modules::GetChildObject(page, "MainCamera"))
    CallIfPresent(camera, "CallStart");
}

// ---- Screen recording ----------------------------------------------------------------------

void PageMainGame::SetRecordColour(const Color& colour) {
  if (GameObject* icon = imgRecordIcon.Get())
    if (auto* picture = icon->GetComponent<UiPicture>()) picture->color = colour;
}

void PageMainGame::RefreshShareButton() {
  GameObject* button = butShareVideo.Get();
  auto* look = button ? button->GetComponent<ButtonStatus>() : nullptr;
  auto* press = button ? button->GetComponent<UiButton>() : nullptr;
  // Sharing needs a finished recording and none in progress. Starting a second one turns the
  // button off until that one is stopped.
  const bool usable = recordingKept_ && statusRecord == 0;
  if (look) {
    if (usable)
      look->Enable();
    else
      look->Disable();
  }
  if (press) press->interactable = usable;
}

void PageMainGame::ButtonRecord() {
  Recorder* recorder = Recorder::Instance;
  if (!recorder) return;
  // One button steps through the states of statusRecord: 0 is stopped, 1 recording and 2 paused,
  // so presses go 0, 1, 2, 1, 2. The state and the colour change after the recorder has agreed; a
  // refusal leaves both as they were.
  switch (statusRecord) {
    case 0:
      if (!recorder->StartRecord()) return;
      statusRecord = 1;
      SetRecordColour(colorRecordStart);
      break;
    case 1:
      if (!recorder->PauseRecord()) return;
      statusRecord = 2;
      SetRecordColour(colorRecordStop);
      break;
    default:
      if (!recorder->ResumeRecord()) return;
      statusRecord = 1;
      SetRecordColour(colorRecordStart);
      break;
  }
  RefreshShareButton();
}

void PageMainGame::ButtonStopRecord() {
  Recorder* recorder = Recorder::Instance;
  // The order of the tests matters: StopRecord is not called when nothing is being recorded, which
  // is the usual case when ResetGame comes through here. If the recorder refuses, the state is
  // kept and a later call can try again.
  if (!recorder || statusRecord == 0 || !recorder->StopRecord()) return;
  statusRecord = 0;
  recordingKept_ = true;
  SetRecordColour(colorRecordStop);
  RefreshShareButton();
}

void PageMainGame::ButtonUploadVideo(GameObject* myButton) {
  Recorder* recorder = Recorder::Instance;
  if (recorder && recordingKept_ && statusRecord == 0) {
    if (recorder->ShareRecord()) {
      statusRecord = 0;
      SetRecordColour(colorRecordStop);
    }
    return;
  }
  // Reached when there is nothing to share: the button that was pressed is switched off and greyed
  // out.
  if (!myButton) return;
  if (auto* press = myButton->GetComponent<UiButton>()) press->interactable = false;
  if (auto* look = myButton->GetComponent<ButtonStatus>()) look->Disable();
}

// Opens the rate box on the player's own request, so the checks ShowRateBox makes before it
// interrupts the menu are left out.
void PageMainGame::ButtonRateClick() {
  GameObject* box = rateBox.Get();
  if (!box) return;
  box->SetActive(true);
  CallIfPresent(box, "StartShowMessage");
  OpenDialog(box);
}

// ---- Helpers -----------------------------------------------------------------------------------

HeroController* PageMainGame::Hero() const {
  // Looked up on each call and not stored, because CreateCharacters destroys the runner and makes
  // another at every reset. Callers must expect null when there is no runner.
  GameObject* runner = Modules::mainCharacter.Get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

Vec2 PageMainGame::ScreenSize() const {
  // input_ is not set until Start, so a call before that asks the engine for the service.
  const Input* input = input_ ? input_ : GetEngine().GetService<Input>();
  // A size of 0 means the input does not know the screen yet; the UI system is asked next, and the
  // fixed KTCScenes size is the last resort.
  if (input && input->ScreenWidth() > 0 && input->ScreenHeight() > 0)
    return {static_cast<float>(input->ScreenWidth()), static_cast<float>(input->ScreenHeight())};
  if (auto* ui = GetEngine().GetService<UiSystem>())
    return {static_cast<float>(ui->ScreenWidth()), static_cast<float>(ui->ScreenHeight())};
  return Modules::KTCScenes;
}

}  // namespace md
