// The game's shared record: every piece of state that more than one component
// needs, and the small helpers they share. All of it is static and lives for
// the whole process; components read and write the fields directly, on the
// main thread only.
//
// Lifetimes (each group below says which applies):
//   saved    loaded at start-up by LoadDataSave, saved by its routine on change
//   run      reset before every run and at every return to the menu
//   revive   also reset by a revive
//   scene    filled by the component that owns it when its scene starts; a
//            handle whose object has been destroyed reads as missing
//   tuning   constant unless a Part says otherwise
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/list_challenge_class.h"
#include "state/list_missions_class.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_player.h"
#include "platform/device/device.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/ranges.h"
#include "state/item_types.h"
#include "state/status_game.h"

namespace md {

class Engine;
class GameObject;
struct Sprite;  // a picture (rendering layer)
struct SocialResult;
using SpriteRef = std::shared_ptr<const Sprite>;


struct Modules {
  Modules() = delete;

  // The engine that runs the game (scene): set by start-up, read by the static
  // helpers below for the clock, the fixed step and the random source.
  static inline Engine* engine = nullptr;

  // ---- Player totals and collection (saved) -------------------------------
  static inline int totalCoin = 0;
  static inline int totalKey = 10;
  static inline float totalScore = 100;
  static inline int totalSkis = 5;
  static inline int totalHeadStart = 0;
  static inline int totalScoreBooster = 0;
  static inline std::string codeHeroUse = "001";
  static inline std::string codeSkisUse = "001";
  static inline std::vector<std::string> listHeroUnlock = {"001"};
  static inline std::vector<std::string> listSkisUnlock = {"001"};
  static inline int levelUpgradePower = 0;
  static inline int levelUpgradeMagnet = 0;
  static inline int levelUpgradeRocket = 0;
  static inline int levelUpgradeXPoint = 0;
  static inline int levelUpgradeCable = 0;
  static inline int levelUpgradeSkis = 0;
  // tuning
  static inline int maxLevelItem = 10;
  static inline float timeAddPerLevel = 3;
  static inline int maxHoverboard = 9999;
  static inline int maxHeadstart = 10;
  static inline int maxScorebooster = 7;
  static inline std::string codeSkisReward = "002";
  static inline std::string codeHeroReward = "002";

  // ---- The run in progress (run) ------------------------------------------
  static inline StatusGame statusGame = StatusGame::menu;
  static inline float scorePlayer = 0;
  static inline int coinPlayer = 0;
  static inline int xPointPlayer = 1;
  static inline int numberXpoint = 1;
  static inline int timeSaveMe = 0;
  static inline int totalMysteryBox = 0;
  static inline bool showScorePlay = false;
  static inline float speedGame = 0.78f;
  static inline float maxSpeedGame = 1.5f;
  static inline float speedAddMoreUse = 1;
  static inline float speedAddUseRocket = 2;
  // Tuning: the track's speed factor while a side hit is being shaken off;
  // half speed reads as a stumble, 0 would halt the road for a moment.
  static inline float speedSlowCollider = 0.5f;
  static inline float moreSpeedAni = 0;
  static inline float maxSpeedAni = 1.75f;
  static inline int distanceEnemy = 1;  // 1 at the start of a run, 2 after a revive
  static inline int timeFarEnemy = 5;
  static inline bool startBonusRoad = false;
  static inline bool runAffterDownBonus = false;
  static inline bool runGameOverEffect = false;
  static inline bool getPointFirst = false;
  static inline bool allowUseHoverbike = true;
  static inline int oldTypeMessage = 2;
  static inline bool startViewOnline = false;

  // ---- Power-ups in force (run, revive) and their base durations (tuning) --
  static inline bool useSkis = false;
  static inline bool usePower = false;
  static inline bool useMagnet = false;
  static inline bool useRocket = false;
  static inline bool useJumper = false;
  static inline bool useXPoint = false;
  static inline bool useCable = false;
  static inline bool useBonus = false;
  static inline RangeF timeUseSkis = {10, 12};
  static inline RangeF timeUsePower = {5, 10};
  static inline RangeF timeUseMagnet = {5, 10};
  static inline RangeF timeUseRocket = {5, 10};
  static inline RangeF timeUseXPoint = {5, 10};
  static inline RangeF timeUseCable = {5, 10};

  // ---- Settings (saved) -----------------------------------------------------
  static inline int indexLanguage = 0;
  static inline int autoCheckLang = 1;
  static inline int volumeBackground = 1;
  static inline int volumeAction = 1;
  static inline int reducedEffect = 0;
  static inline int skyEffect = 0;
  static inline int valueSensitivity = 60;
  static inline int countryEnemy = 1;
  static inline int curvedWorld = 1;
  static inline int clickRate = 0;
  static inline int totalUseGame = 0;  // plain integer, capped at 1000
  static inline std::string gameGuide = "YES";
  static inline int stepGuide = 0;  // not saved

  // ---- Track progress (saved at game over) ----------------------------------
  static inline int indexTypeTerrain = 0;
  static inline int indexRunTerrain = 0;
  static inline float pointRunTerrain = 0;
  static inline float pointHeroTerrain = 0;  // also the menu's ground height
  static inline std::string listCodeTerrain;

  // ---- World distances and times (tuning) ----------------------------------
  static inline float rangeReborn = 100;  // times speedGame: radius cleared on revive
  static inline float rangeRunObj = 100;
  static inline float rangeShowCoin = 50;
  static inline float rangeTakeOff = 30;
  static inline float rangeHireBack = 10;
  static inline float timeShowChest = 1.5f;

  // ---- Missions and daily challenge ----------------------------------------
  static inline std::string dataMissionsUse;  // saved
  static inline std::string dataMissionsNew;
  static inline std::string dataMissionsOld;  // saved
  static inline std::string dataChallengeUse;  // saved
  static inline std::string dataChallengeNew;
  static inline std::string dataChallengeOld;  // saved
  static inline bool newMissions = false;
  static inline bool newChallenge = false;
  static inline bool autoGetMissions = true;
  static inline bool autoGetChallenge = true;
  static inline int indexItemMissions = 0;
  static inline int totalItemMissions = 0;
  static inline int runItemMissions = 0;
  static inline int indexBonusMissions = 0;
  static inline int totalBonusMissions = 0;
  static inline std::vector<std::string> listTextRequire;
  static inline std::vector<std::string> listTextColect;
  static inline int indexBonusChallenge = 0;
  static inline int totalBonusChallenge = 0;
  // scene: handed over by the resource holder
  static inline std::vector<ListMissionsClass> listMissions;
  static inline std::vector<ListChallengeClass> listChallenge;

  // ---- Online, race and social network --------------------------------------
  static inline std::string namePlayOnline;  // saved
  static inline std::string nameRoomOnline;  // saved
  static inline std::vector<std::string> listNamePlayer;
  static inline ObjectRef networkManager;  // scene
  static inline int winNow = 0;
  static inline int loseNow = 0;
  static inline int failNow = 0;
  static inline int bonusFirst = 0;  // saved (first field of "SaveBonusWinFirst")
  static inline int bonusWin = 0;    // saved (second field)
  static inline int totalWin = 0;    // saved (third field)
  static inline std::string fbID = "Null";
  static inline std::string fbName = "Null";
  static inline std::string fbLinkAvatar = "Null";
  static inline SpriteRef fbMyAvatar;
  static inline SpriteRef fbEnemyAvatar;
  static inline std::vector<std::string> fbNameEnemy;
  static inline std::vector<std::string> fbAvatarEnemy;
  static inline std::vector<float> fbHighScore;
  static inline float totalScoreNow = 0;
  static inline std::string bonusFacebook = "No";  // saved
  static inline int coinBonusInvite = 300;
  static inline int coinMaxInvite = 5000;  // saved; 5000 again on a new day
  static inline Color colorListLine = Color::FromBytes(235, 235, 235, 255);

  // ---- Score-server addresses and timing ------------------------------------
  // The two settings the addresses are made from (tuning: set at start-up
  // from --score-server; empty when the online features are off).
  static inline std::string scoreServerAddress;
  static inline std::string linkServerAddress;
  // The reverse-geocoding service's XML endpoint (scheme, host and path);
  // empty: the country comes from the language only.
  static inline std::string geocodingServiceAddress;
  // Full addresses, made from the settings by SetServerAddresses at start-up.
  static inline std::string linkPost;
  static inline std::string linkGet;
  static inline std::string linkGetCountry;
  static inline std::string linkGetDataMultiplayer;
  static inline std::string linkGetMissions;
  static inline std::string linkGetChallenge;
  static inline float requestTime = 0.1f;
  static inline float maxTime = 10;
  static inline std::string linkStoreGame = "?index=0";
  static inline std::string linkChange;
  static inline std::string linkIconGame;
  static inline std::string linkShortFB;

  // ---- Rewarded adverts and the first-run bonus ------------------------------
  static inline std::string itemBonusViewAds = "Skis";  // "Skis", "Key" or "DoubleCoins"
  static inline RangeF numberSkisBonus = {1, 3};
  static inline RangeF numberKeyBonus = {1, 2};
  static inline int timeShowInterstitial = 2;
  static inline int runTimeShowInterstitial = 0;

  // Screen size (width, height) on which swipe and double-tap distances are defined.
  static inline Vec2 KTCScenes = {480, 800};

  // ---- Coin sound streak ------------------------------------------------------
  static inline float maxPitchCoin = 0.95f;
  static inline float minPitchCoin = 0.75f;
  static inline float pitchCoin = 0.95f;
  static inline float numChangePith = 0.04f;
  static inline float oldTime = 0;          // time of the last coin of the streak
  static inline float oldTimePlayCoin = 0;  // time the coin sound last started

  // ---- Scene references (scene) -----------------------------------------------
  // Menu and page containers.
  static inline ObjectRef containMainGame, containHeroConstruct, containAchievement,
      containShopItem, containHighScore, containOpenBox;
  // HUD texts (objects carrying a text display).
  static inline ObjectRef textCoinPlay, textScorePlay, textXPointPlay, textHighScore;
  static inline ObjectRef containMesItems, containButtonBuy, containEffectAddPoint;
  // Templates.
  static inline ObjectRef panelShowEatItemsLeft, panelShowEatItemsRight, panelEffectAddPoint;
  // Panels and dialogs.
  static inline ObjectRef panelHighScoreNow, panelViewEnemy, panelGameGuide, panelMissions,
      panelChallenge, panelBonus, panelCrackGlass, panelBGEffectBonus, panelTextEffectBonus,
      panelTextEffectWinLose, parentResultOnline, panelFakeCity;
  static inline ObjectRef mesSaveMeBox, mesNotEnoughKey, bonusFirstBox, resultOnlineBox;
  // Effects and power-up models.
  static inline ObjectRef parReborn, parSkisCollider, parSpeedFly;
  static inline ObjectRef itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
  // The runner of the current run.
  static inline ObjectRef mainCharacter;
  // The chaser of the current run (the main page makes it; ChaserControl on it).
  static inline ObjectRef createEnemyLeft;
  // Character and hoverboard templates (filled by the character registry).
  static inline std::vector<ObjectRef> listHeroUse;
  static inline std::vector<ObjectRef> listSkisUse;
  // Pools and holders.
  static inline ObjectRef poolTerrains, poolOthers, listResources, facebookController;
  // Pictures.
  static inline std::vector<SpriteRef> listIconItem, listIconBonus;
  static inline SpriteRef iconHeadStart, iconScoreBooster, iconAvatarNull;
  // Sound: the one-shot players and the clips.
  static inline std::vector<ComponentRef<SoundPlayer>> audioSource;
  static inline AudioClipRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay,
      audioOpenBox, audioSwipeMove, audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider,
      audioColliderDie, audioSurprise, audioShowMessage, audioRocket, audioCable, audioTrapoline,
      audioBrokenGlass, audioParReborn, audioParColSkis, audioBonusText, audioEatBonusBox,
      audioPoStart, audioPoNear, audioPoFar;
  static inline ObjectRef textDebug;

  // ---- What the economy moved in this process (not saved: the run report) -----
  static inline int spentCoins = 0;         // coins purchases took
  static inline int purchasesMade = 0;      // purchases that went through
  static inline int rewardKeysPaid = 0;     // keys paid by watched videos
  static inline int rewardSkisPaid = 0;     // hoverboards paid by watched videos

  // ---- Other ---------------------------------------------------------------------
  static inline int versionCode = 2;  // version of the saved track progress
  static inline std::string nextPageOpenBox = "ShowAchievement";
  static inline bool autoTapPlay = false;
  // Coins credited outside the runs' own pick-ups since start-up (first-run
  // bonus, rewards), for the run report's bonuses (process).
  static inline int reportBonusCoins = 0;

  // ---- Save routines (modules_save.cpp) -------------------------------------------
  // One routine per saved value or group: each writes its row(s) of the
  // saved-value table (state/saved_values.h) through SaveLoadData at once.
  static void SaveScore();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveLevelRocket();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveBonusFacebook();
  static void SaveCheckLanguage();
  // The eight settings, one after another.
  static void SaveSettingValue();
  static void SaveRateGame();
  static void SaveCheckInviteFB();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveGameGuide();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveNetworkNamePlay();
  static void SaveNetworkNameRoom();
  static void SaveBonusWinFirst();

  // Reads every saved value of the table into the record, then runs the
  // language rule and the new-day step; runs once at start-up before any
  // component reads a saved field.
  static void LoadDataSave();

  // Stored local dates and times: six plain integers under name + "Year",
  // "Month", "Day", "Hour", "Minute", "Second"; a missing part reads as now.
  static void SaveNewDateTime(std::string_view firstSave);
  static LocalDateTime LoadOldDateTime(std::string_view firstSave);

  // ---- Helpers ---------------------------------------------------------------------
  // First descendant of `obj` called `name` (depth first, pre-order; never `obj`).
  static GameObject* GetChildObject(GameObject* obj, std::string_view name);
  // Hangs a copy of the template `itemAdd` on the bone its ItemAddHero entry for
  // `codeBody` names; null when there is no entry or no such bone.
  static GameObject* SetModelUseItem(GameObject* tran, std::string_view codeBody,
                                     GameObject* itemAdd, std::string_view nameItem,
                                     bool autoScale);
  static void RemoveModelUseItem(GameObject* tran, std::string_view nameItem);
  static GameObject* HideModelUseItem(GameObject* tran, std::string_view nameItem);
  // Shows or hides the renderers of `tran` and its subtree, skipping (with
  // their subtrees) the children whose names are in `nameStop`.
  static void SetAllRenderer(GameObject* tran, const std::vector<std::string>& nameStop,
                             bool status);
  static void SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren);
  // A one-shot sound on the first idle player of `audioSource`; `typeCoin`
  // runs the coin streak's rising pitch.
  static void PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin);
  // Music: `audio` looping on the object of `tran` at volumeBackground.
  static void PlayAudioClipLoop(const AudioClipRef& audio, GameObject* tran);
  // Decimal digits to an int. Arithmetic wraps modulo 2^32, so long or stray
  // input gives a defined (if meaningless) value rather than overflow.
  static int IntParseFast(std::string_view value);
  // The number of fixed physics steps that cover `seconds` (rounded up).
  static int SecondsToTimePerFrame(float seconds);
  static int SecondsToTimePerFrame(float seconds, float fixedStep);
  static void ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy);
  // ---- Rules of a run (modules_run_rules.cpp) --------------------------------------
  // The reset every run starts from, the paid revive, the end of a run and
  // the small rules around them. They change this record and call into the
  // pages, the runner and the chaser through the interfaces those own below
  // this layer (state/result_page.h, state/chaser_control.h).
  static void ResetGame();
  static bool HandleReborn();  // true when the runner was bought back into the run
  static void RebornGame();
  static void HandleGameOver();
  // (min, max) seconds a timed power-up of `codeItem` lasts at its upgrade level.
  static RangeF GetTimeItemUse(TypeItems codeItem);
  static void SetAllowHoverbike(bool valueSet);
  static void UpdateIndexRunTerrain();
  static void CheckShowAds();
  static void ShowBonusFirst();
  static void RewardKeysSkis();
  // Mission and challenge counters of a run (modules_missions.cpp), and the
  // reward of a completed mission, letter row or bonus-road box.
  static void ResetMissions();
  static void ResetChallenge();
  static void BonusMissionsChallenge(TypeItems codeItem);
  // ---- Missions and daily challenge (modules_missions.cpp) -------------------------
  // The HUD panels: the mission's icon and "3/10"; the word's letters, the
  // collected ones yellow. The callers show the panels.
  static void UpdateValueMissions();
  static void UpdateValueChallenge();
  // The run's last token or letter was taken: the record becomes the one
  // completed today, nothing runs any more and the panel hides. The caller
  // then pays the reward (BonusMissionsChallenge).
  static void CompleteMissions();
  static void CompleteChallenge();
  // The rules every mission and challenge record must pass, received or
  // saved (the kinds a mission may name are those of listMissions).
  static bool IsMissionRecordValid(std::string_view record);
  static bool IsChallengeRecordValid(std::string_view record);
  // ---- The online side of a run (modules_online.cpp) ---------------------------------
  // The run reset starts the rival-list loader; the end of a run posts the
  // best score. Both are found on listResources (state/online_run_control.h);
  // nothing to do without them.
  static void CallStartListEnemy();
  static void PostScoreGameOver();
  // Pays reward kind `indexBonus` (0 coins, 1 keys, 2 hoverboards, 3 head
  // starts, 4 score boosters) of `valueBonus`, saves it and shows panelBonus.
  static void BonusMissionsChallenge(int indexBonus, std::string_view title, int valueBonus,
                                     Vec3 pointShow);

  // ---- HUD the run drives (the main page's panels) -----------------------------------
  // Opens or restarts the countdown panel of a timed power-up.
  static void SetPanelShowItem(TypeItems codeItem, const SpriteRef& icon);
  static void ShowMessageBonusRoad(int typeMessage);
  static void ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus);
  // The swipe thresholds of the main page follow the sensitivity setting
  // (state/main_page_control.h; the page does the arithmetic).
  static void UpdateValueSensitivity();
  // Sets the two address settings and makes every script's address from them
  // (empty settings leave every address empty: requests then fail at once).
  static void SetServerAddresses(std::string_view scoreServer, std::string_view linkServer);
  // ---- The share flow (modules_social.cpp) -------------------------------------------
  // Shares the store address with the share card; the reward character is
  // unlocked when the share screen closes, whatever the player chose there.
  static void ClickShareFB();
  // The result is not examined: a share asked is a share rewarded, once.
  static void RewardShareFB(const SocialResult& result);
  // True once the reward character is owned.
  static bool CheckReceivedFB();
  // The card's description in the player's language (the social component
  // writes it), and the best score as it reads there.
  static std::string ShareDescription();
  static std::string ShareScoreText();
};

}  // namespace md
