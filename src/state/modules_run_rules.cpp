// The rules of a run as a whole: the reset every run starts from, the paid
// revive, the end of a run (banking the coins and the best score, choosing
// the page that follows), and the small rules around them. The pages, the
// runner, the chaser and the track live above this layer; they are reached
// through the interfaces they implement (result_page.h, runner_control.h,
// chaser_control.h, track_point.h).
#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_display.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_picture.h"
#include "state/chaser_control.h"
#include "state/item_panel.h"
#include "state/modules.h"
#include "state/result_page.h"
#include "state/run_rules_math.h"
#include "state/runner_control.h"
#include "state/score_rounding.h"
#include "state/track_point_source.h"

namespace md {

namespace {

void SetActiveIf(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.Get()) o->SetActive(active);
}

void SetText(GameObject* o, std::string text) {
  if (!o) return;
  if (auto* display = o->GetComponent<TextDisplay>()) display->SetText(std::move(text));
}

void DestroyChildren(const ObjectRef& ref) {
  GameObject* parent = ref.Get();
  if (!parent) return;
  for (GameObject* child : parent->Children()) child->GetEngine().Destroy(child);
}

RunnerControl* Runner() {
  GameObject* runner = Modules::mainCharacter.Get();
  return runner ? runner->GetComponent<RunnerControl>() : nullptr;
}

ChaserControl* Chaser() {
  GameObject* chaser = Modules::createEnemyLeft.Get();
  return chaser ? chaser->GetComponent<ChaserControl>() : nullptr;
}

void ClearPowerUpFlags() {
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = false;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = false;
}

// Shows a result page's container over the main page and starts the page on
// its "MainCamera" child. False when the container does not exist (until the
// pages are authored the app starts the next run itself).
bool OpenResultPage(const ObjectRef& container) {
  GameObject* c = container.Get();
  if (!c) return false;
  c->SetActive(true);
  SetActiveIf(Modules::containMainGame, false);
  if (GameObject* camera = Modules::GetChildObject(c, "MainCamera"))
    if (auto* page = camera->GetComponent<ResultPage>()) page->CallStart();
  return true;
}

void OpenDialog(GameObject* box) {
  if (!box) return;
  box->SetActive(true);
  if (auto* a = box->GetComponent<Animator>()) a->SetTrigger("TriOpen");
}

}  // namespace

// ---- Reset ----------------------------------------------------------------------

void Modules::ResetGame() {
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = 0.78f;
  speedAddMoreUse = 1;
  coinPlayer = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  numberXpoint = 1;
  ClearPowerUpFlags();
  allowUseHoverbike = true;
  distanceEnemy = 1;
  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = 0.95f;
  oldTime = 0;
  showScorePlay = false;
  runGameOverEffect = false;
  getPointFirst = false;

  ResetMissions();
  ResetChallenge();
  SetActiveIf(panelCrackGlass, false);
  CallStartListEnemy();
  for (const ObjectRef* panel : {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus,
                                 &panelTextEffectBonus, &panelTextEffectWinLose, &parentResultOnline})
    SetActiveIf(*panel, false);

  if (gameGuide == "YES") {
    stepGuide = 0;
    if (GameObject* guide = panelGameGuide.Get()) {
      for (GameObject* child : guide->Children()) child->SetActive(true);
      SetText(GetChildObject(guide, "TextGuide"), "Swipe left");
      if (GameObject* arrow = GetChildObject(guide, "ArrowGuide"))
        arrow->GetTransform().SetLocalEulerAngles({0, 0, 0});
      if (GameObject* icon = GetChildObject(guide, "IconItemBuy"))
        if (auto* picture = icon->GetComponent<UiPicture>()) picture->SetEnabled(false);
    }
  }

  // The item buttons and the countdown panels of the last run.
  DestroyChildren(containButtonBuy);
  DestroyChildren(containMesItems);
  SetText(textXPointPlay.Get(), "x" + std::to_string(xPointPlayer));
  if (GameObject* pool = poolOthers.Get())
    if (auto* air = pool->GetComponent<AirItemsPool>()) air->ResetAllItems();
  startViewOnline = false;
}

void Modules::RebornGame() {
  statusGame = StatusGame::play;
  speedAddMoreUse = 1;
  ClearPowerUpFlags();
  distanceEnemy = 2;
  ++timeSaveMe;
  SetActiveIf(panelCrackGlass, false);
  runGameOverEffect = false;
  getPointFirst = false;
}

// ---- Revive -----------------------------------------------------------------------

bool Modules::HandleReborn() {
  // Only a crash still waiting for its answer can be bought back: a second
  // call for the same crash (the game is already in play again) or one after
  // the run was banked pays nothing.
  if (statusGame != StatusGame::over || showScorePlay) return false;
  const int price = RevivePrice(timeSaveMe);
  if (totalKey < price) return false;
  totalKey -= price;
  SaveKey();
  RunnerControl* runner = Runner();
  if (runner) runner->ResetItemUse();
  RebornGame();
  if (runner) runner->ReStart();
  if (GameObject* par = parReborn.Get()) {
    par->SetActive(true);
    if (auto* particles = par->GetComponent<ParticleSystem>()) particles->Play();
  }
  PlayAudioClipFree(audioParReborn, false);
  if (runner) runner->ClearTrackAround();
  if (ChaserControl* chaser = Chaser()) chaser->ReStart(false);
  if (runner) runner->SetStatusRun();
  return true;
}

// ---- End of a run -------------------------------------------------------------------

void Modules::HandleGameOver() {
  // The save-me dialog's time-out and a fall out of the world can both end
  // the same run; its coins are banked once.
  if (showScorePlay) return;
  CheckShowAds();
  UpdateIndexRunTerrain();
  showScorePlay = true;
  totalCoin += coinPlayer;
  SaveCoin();
  const bool newBest = scorePlayer > totalScore;
  if (newBest) {
    totalScore = scorePlayer;
    SaveScore();
  }
  PostScoreGameOver();  // after the best score is kept, so the post carries it
  if (newBest) {
    OpenResultPage(containHighScore);
  } else if (totalMysteryBox > 0) {
    nextPageOpenBox = "ShowAchievement";
    OpenResultPage(containOpenBox);
  } else {
    OpenResultPage(containAchievement);
  }
}

RangeF Modules::GetTimeItemUse(TypeItems codeItem) {
  RangeF base = timeUseSkis;
  int level = levelUpgradeSkis;
  switch (codeItem) {
    case TypeItems::sneaker:
      base = timeUsePower, level = levelUpgradePower;
      break;
    case TypeItems::magnet:
      base = timeUseMagnet, level = levelUpgradeMagnet;
      break;
    case TypeItems::jetpack:
      base = timeUseRocket, level = levelUpgradeRocket;
      break;
    case TypeItems::xpoint:
      base = timeUseXPoint, level = levelUpgradeXPoint;
      break;
    case TypeItems::hoverbike:
      base = timeUseCable, level = levelUpgradeCable;
      break;
    default:
      break;
  }
  const float more = timeAddPerLevel * static_cast<float>(level);
  return {base.min + more, base.max + more};
}

void Modules::SetAllowHoverbike(bool valueSet) {
  if (allowUseHoverbike == valueSet) return;
  allowUseHoverbike = valueSet;
  GameObject* buttons = containButtonBuy.Get();
  if (!buttons) return;
  for (GameObject* button : buttons->Children()) {
    auto* code = button->GetComponent<ItemButtonCode>();
    if (!code || code->ButtonCode() != "headStart") continue;
    GameObject* lock = GetChildObject(button, "IconLock");
    if (!lock) continue;
    if (auto* picture = lock->GetComponent<UiPicture>()) picture->SetEnabled(!valueSet);
    for (GameObject* child : lock->Children()) child->SetActive(!valueSet);
  }
}

void Modules::UpdateIndexRunTerrain() {
  GameObject* camera = engine ? engine->Find("MainCamera") : nullptr;
  auto* track = camera ? camera->GetComponent<TrackPointSource>() : nullptr;
  if (!track) return;
  const Vec4 v = track->GetPointRunTerrain();
  if (RoundHalfToEven(v.y) < 0) return;
  indexTypeTerrain = static_cast<int>(RoundHalfToEven(v.x));
  indexRunTerrain = static_cast<int>(RoundHalfToEven(v.y));
  pointRunTerrain = v.z;
  pointHeroTerrain = v.w;
  listCodeTerrain = track->CodeListNow();
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

void Modules::CheckShowAds() {
  runTimeShowInterstitial =
      runTimeShowInterstitial < timeShowInterstitial - 1 ? runTimeShowInterstitial + 1 : 0;
}

// ---- First-run bonus and advert rewards -------------------------------------------------

void Modules::ShowBonusFirst() {
  totalCoin += 5000;
  reportBonusCoins += 5000;
  SaveCoin();
  if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
    listSkisUnlock.push_back(codeSkisReward);
    SaveListSkisUnlock();
  }
  bonusFirst = 1;
  SaveBonusWinFirst();
  OpenDialog(bonusFirstBox.Get());
}

void Modules::RewardKeysSkis() {
  auto draw = [](RangeF range) {
    const int a = static_cast<int>(RoundHalfToEven(range.min));
    const int b = static_cast<int>(RoundHalfToEven(range.max));
    if (!engine || b <= a) return a;
    return engine->GetRandom().Range(a, b);
  };
  if (itemBonusViewAds == "Skis") {
    totalSkis = std::min(totalSkis + draw(numberSkisBonus), maxHoverboard);
    SaveSkis();
  } else if (itemBonusViewAds == "Key") {
    totalKey += draw(numberKeyBonus);
    SaveKey();
  }
}

// ---- Rewards of missions, the challenge and the bonus road ---------------------------------

void Modules::BonusMissionsChallenge(int indexBonus, std::string_view title, int valueBonus,
                                     Vec3 pointShow) {
  (void)pointShow;
  GameObject* panel = panelBonus.Get();
  GameObject* parts = panel ? panel->Child(1) : nullptr;
  if (panel) panel->SetActive(true);
  if (GameObject* titleText = parts ? parts->Child(2) : nullptr) {
    titleText->SetActive(!title.empty());
    if (!title.empty()) SetText(titleText, std::string(title));
  }
  const int paid = RewardPaid(indexBonus, valueBonus);
  switch (indexBonus) {
    case 0:
      totalCoin += paid;
      reportBonusCoins += paid;
      SaveCoin();
      break;
    case 1:
      totalKey += paid;
      SaveKey();
      break;
    case 2:
      totalSkis = std::min(totalSkis + paid, maxHoverboard);
      SaveSkis();
      break;
    case 3:
      totalHeadStart = std::min(totalHeadStart + paid, maxHeadstart);
      SaveHeadStart();
      break;
    case 4:
      totalScoreBooster = std::min(totalScoreBooster + paid, maxScorebooster);
      SaveScoreBooster();
      break;
    default:
      break;
  }
  if (!parts) return;
  if (GameObject* icon = parts->Child(0))
    if (auto* picture = icon->GetComponent<UiPicture>();
        picture && indexBonus >= 0 && indexBonus < static_cast<int>(listIconBonus.size()))
      picture->SetSprite(listIconBonus[static_cast<size_t>(indexBonus)]);
  SetText(parts->Child(1), "x" + std::to_string(paid));
}

void Modules::BonusMissionsChallenge(TypeItems codeItem) {
  if (codeItem == TypeItems::missions)
    BonusMissionsChallenge(indexBonusMissions, "", totalBonusMissions, {});
  else if (codeItem == TypeItems::challenge)
    BonusMissionsChallenge(indexBonusChallenge, "", totalBonusChallenge, {});
}


}  // namespace md
