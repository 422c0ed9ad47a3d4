// The main game page: the menu (play control, the player's hoverboard and key
// totals), the start of a run (the runner walks to its place while the chaser
// closes in), the run's input (touches, the mouse, keys and controllers turned
// into the runner's moves), the HUD parts the page owns (item buttons, the
// rival panel, the mission and challenge panels, the tutorial panel) and the
// refresh of its texts when the language changes.
//
// It sits under Modules::containMainGame (its "CamContent" child) so the
// other pages find it there, and publishes its scene references to the
// shared record when it is created.
//
// Lifetimes: the authored references live for the scene; everything under
// "run state" is set again by ResetGame (the menu before every run).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "localisation/language_listener.h"
#include "flow/touch_gestures.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "state/main_page_control.h"

namespace md {

class HeroController;
class Input;
class UiInputFeed;

class PageMainGame : public Component, public MainPageControl, public LanguageListener {
  MD_COMPONENT(PageMainGame)

 public:
  // ---- Page containers ----------------------------------------------------
  ObjectRef containMainGame, containHeroConstruct, containAchievement, containShopItem,
      containHighScore, containOpenBox, containUIMenu, containUIPlay;
  // The 3D camera that carries the track, the camera driver and the fog.
  ObjectRef mainCamera;
  // ---- Texts --------------------------------------------------------------
  ObjectRef textTotalSkis, textTotalKeys, textSkis, textKey, textCoinPlay, textScorePlay,
      textXPointPlay, textHighScore, textNeedKeys, textTotalKeySave;
  ObjectRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero,
      textButShop, textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents,
      textTitleBonusFirst, textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;
  // ---- HUD parents, templates and panels ------------------------------------
  ObjectRef containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft,
      panelShowEatItemsRight, panelShowBuyItems, panelEffectAddPoint;
  ObjectRef panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions, panelChallenge,
      panelBonus, panelCrackGlass, panelFakeCity, panelBGEffectBonus, panelTextEffectBonus,
      panelTextEffectWinLose, parentResultOnline;
  // ---- Dialogs (each optional until the page that owns it exists) ---------------
  ObjectRef mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting, getSkisBox,
      getKeysBox, missionsBox, challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox,
      networkBox, roomBox, bonusFirstBox, findOpponentsBox, resultOnlineBox;
  // ---- World ------------------------------------------------------------------
  ObjectRef enemyLeft;  // template of the chaser
  Vec3 pointStartEnemyLeft{0, 0, -4.5f};
  Vec3 pointStartEnemyRight{0, 0, -4.5f};
  // Where the chaser stops at the end of the walk-in, relative to the ground.
  Vec3 pointEnemyLeftNear{0, 0, -2.6f};
  ObjectRef policeCar;  // optional
  Vec3 pointPoliceCar{3.2f, 0, -6};
  ObjectRef parentCam, parentSkis, parentKey;
  ObjectRef itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
  ObjectRef parSpeedFly, parReborn, parSkisCollider;
  ObjectRef butShareVideo, buttonPause;
  ObjectRef playButton;     // the menu's play control
  ObjectRef imgRecordIcon;  // a picture
  Color colorRecordStop{1, 1, 1, 1}, colorRecordStart{1, 0.2f, 0.2f, 1};
  // ---- Tuning -----------------------------------------------------------------
  float minSwipeDistX = 50, minSwipeDistY = 50;
  // Seconds the menu takes to slide away before the walk-in begins.
  float timePlayTransition = 0.35f;
  // How fast the runner and the chaser walk to their places (units a second).
  float speedWalkIn = 7.5f;
  Vec3 gravityRunner{0, -40, 0};
  // Seconds a run may stay over with nothing after it on screen (no revive
  // offer, no dialog, no result page) before the page goes back to the menu
  // itself; longer than the runner's wait before its revive offer.
  float timeBackToMenu = 5;

  // ---- Run state ----------------------------------------------------------------
  float originSwipeDistX = 50, originSwipeDistY = 50;
  Vec2 startPos;
  Vec2 oldTap = kNoTap;
  bool firstSwipe = false;
  Swipe oldSwipe = Swipe::kNone;
  int oldValueSkis = 0, oldValueKeys = 0;
  int maxTime = 5;
  int Runtime = 0;
  bool mesAniStart = false;
  float timeAniStart = 1;
  float runTimeAniStart = 0;
  ObjectRef createEnemyLeft, carPolice;
  Vec3 pointHeroTarget, pointEnemyLeftTarget;
  int statusRecord = 0;  // 0 stopped, 1 recording, 2 paused
  // The finger whose press the page follows (-1: none).
  int fingerNow = -1;
  // Runs whose play began since the page was created, and whether the last
  // one is still open (not yet reset away): the report counts them.
  int runsStarted = 0;
  bool runOpen = false;
  // Called at a reset that ends a run, while its runner and track still hold
  // what it did (the app's report listens here).
  std::function<void()> beforeRunReset;

  static void Describe(TypeBuilder<PageMainGame>& t);

  void OnCreate() override;
  void Start() override;
  void Update() override;

  // ---- MainPageControl ----------------------------------------------------------
  void ResetGame() override;
  void CheckTapNow() override;
  void ShowMissionsChallenge() override;
  void UpdateSwipeSensitivity() override;

  // ---- The start of a run -------------------------------------------------------
  void ClickPlayGame(bool playAudio);
  void ClickPlayButton() { ClickPlayGame(true); }  // bound to the play control
  void StartMainGame();
  void HideCarPolice();
  void CreateCharacters();
  void SetupCharacterPlay();

  // ---- Input ------------------------------------------------------------------
  void InputButtonDown(Vec2 position);
  void InputButtonStay(Vec2 position);
  void InputButtonUp();
  void ResetDoubleTap();

  // ---- HUD ------------------------------------------------------------------------
  void CreateButtonItemBuys();
  void ReCreateButtonItemBuys();
  void CallButtonItemBuy(float pointX, float pointY, const SpriteRef& iconButton, int totalTime,
                         const std::string& codeItem);
  void CheckAvatarEnemy();
  void UpdateAvatarEnemy();
  void AudoHideChallenge();
  void EffectAddSkisKeys();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  void UpdateKeys();
  void UpdateNeedKeys(int total);
  void ChangeAllLanguage() override;
  bool CheckNoMessageShow() const;

  // ---- Menu buttons -------------------------------------------------------------
  void ButtonPauseGameClick();
  void ButtonSettingClick();
  void ButtonRankingClick();
  void ShowRateBox();

  // ---- Screen recording ---------------------------------------------------------
  void ButtonRecord();
  void ButtonStopRecord();
  void ButtonUploadVideo(GameObject* myButton);
  void ButtonUploadVideoClick() { ButtonUploadVideo(butShareVideo.Get()); }
  // The menu's rate button: the rating dialog, filled and opened.
  void ButtonRateClick();

  // The runner of the current run, or null.
  HeroController* Hero() const;
  // The screen in pixels (the window's, or the UI's when there is none).
  Vec2 ScreenSize() const;

 private:
  void ReadTouches();
  // True while a run is over and nothing follows it on screen.
  bool NothingAfterRun() const;
  void ReadKeys();
  void RunAniStart();
  void Swiped(Swipe swipe);
  void UseSkis();
  void ShowPage(GameObject* shown);
  void SetRecordColour(const Color& colour);
  // The share button is usable exactly when a finished recording waits.
  void RefreshShareButton();
  bool recordingKept_ = false;
  float overIdle_ = 0;  // seconds of NothingAfterRun

  Input* input_ = nullptr;
  UiInputFeed* uiInput_ = nullptr;
};

}  // namespace md
