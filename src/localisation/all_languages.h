// The text table: every text the game shows, in eleven languages, plus the
// language names and codes and the per-language fonts and flags.
//
//   label->SetText(AllLanguages::menuPlay[Modules::indexLanguage]);
//   AllLanguages::heroInfoHero[hero][Modules::indexLanguage]
//
// The texts are built into the program and assembled once, the first time
// any list is read (texts that join a value, such as the invite bonus, take
// it at that moment and keep it). Every lookup by language index is guarded:
// an index outside the eleven reads as English, a font or flag index beyond
// its list reads as none.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font.h"

namespace md {

struct Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;

// One text per language, in the table's language order.
class LangList {
 public:
  const std::string& operator[](int language) const;
  size_t size() const;
  const std::vector<std::string>& Entries() const;

 private:
  friend struct AllLanguages;
  std::vector<std::string> entries_;
};

// One LangList per item (character, hoverboard, bonus item).
class LangNestedList {
 public:
  // An item outside the list reads as an empty list of texts.
  const LangList& operator[](int item) const;
  size_t size() const;

 private:
  friend struct AllLanguages;
  std::vector<LangList> items_;
};

class LangFlags {
 public:
  bool operator[](int language) const;  // false outside the list
  size_t size() const;

 private:
  friend struct AllLanguages;
  std::vector<bool> flags_;
};

struct AllLanguages {
  AllLanguages() = delete;

  static constexpr int kLanguageCount = 11;
  // The title, used in shares and notifications.
  static constexpr const char* gameName = "Metro Dash - Multiplayer Runner";

  // Handed over at start-up (empty until then): one entry per language.
  static inline std::vector<SpriteRef> listIconLang;
  static inline std::vector<FontRef> listFontLangA;  // titles and buttons
  static inline std::vector<FontRef> listFontLangB;  // body texts
  // Guarded lookups of the three lists above: null beyond their length.
  static SpriteRef IconLang(int language);
  static FontRef FontLangA(int language);
  static FontRef FontLangB(int language);

  static inline LangFlags listSupport;
  static inline LangList listLanguage;
  static inline LangList listLangShort;

  // Index of a code of listLangShort ("JP"; any case), or -1.
  static int IndexOfCode(std::string_view code);

  static inline LangList menuWaitMoment, menuTapToPlay, menuGetFree, menuOn, menuOff, menuLow,
      menuMedium, menuHigh, menuFriend, menuCountry, menuApply, menuCancel, menuUpVideo,
      menuMissions, menuChallenge, menuTitleMissions, menuTitleChallenge, menuNoMissions,
      menuNoChallenge, menuNoteMissions, menuNoteChallenge, menuTopRun, menuHero, menuShop,
      menuOnline, menuPlay, menuGetHoverboard, menuGetKeys, menuShare, menuButtonShare,
      menuNoteShare, menuInvite, menuButtonInvite, menuNoteInvite, menuFindOpponents, menuRate,
      menuButtonRate, menuNoteRate, menuNoteHoverboard, menuNoteKeys, menuPleaseWait, menuClickView,
      menuSetting, menuLanguage, menuBGMusic, menuActionSound, menuLevelEffect, menuSkyEffect,
      menuSensitivity, menuSpeedJump, menuCompititor, menuCurvedWorld, menuPrivacyPolicy,
      menuQuitGame, menuInforDetail, menuInforStart, menuInforEnd, menuMessageInvite,
      menuTitleInvite;
  static inline LangList playBonus, playRoad, playWinTop, playLoseTop, playWinDown, playLoseDown,
      playYouWin, playYouLose, playCoins, playWinXTimes, playBonusTitle, playBonusButton,
      playBonusContent, playHighScore, playSwipeLeft, playSwipeRight, playSwipeUp, playSwipeDown,
      playUseHoverboard, playUseHoverbike, playBeginMove, playSaveMe, playSetting, playGoHome,
      playStartIn, playKeyNeed;
  static inline LangList heroCharacters, heroHoverboard, heroNotEnough, heroSelected, heroUnlocked;
  static inline LangList topScore, topNoName, topDoubleCoin, topLoading, topTopFriend,
      topTopCountry, topTopWorld, topTopMultiplayer, topLoginFacebook, topNoteGetStart,
      topNoteGetEnd;
  static inline LangList shopButtonBuy, shopBuyItem, shopUpgrades, shopSingleUse, shopTotal,
      shopUseRight, shopNotEnough, shopMaxLevel, shopMaxNumber, shopHoverboard, shopChestBox,
      shopHeadStart, shopScoreBooster, shopJetpack, shopSneaker, shopCoinMagnet, shop2xMultiplier,
      shopHoverbike, shopDetailUpgrades, shopDetailHoverboard, shopDetailChestbox,
      shopDetailHeadstart, shopDetailScoreBooster;
  static inline LangList otherNewHighScore, otherTapContinue, otherTapOpen;
  static inline LangList notifiTitle, notifiContent;
  // The stand-in social network's screens (its local account, share card and invitations).
  static inline LangList socialAccountTitle, socialFirstName, socialPortrait, socialSharesProfile,
      socialSharesFriends, socialSharesPublish, socialAccept, socialSavePicture, socialCopyLink,
      socialSaved, socialCopied, socialSend, socialNoAccounts;
  static inline LangList raceTitleRooms, raceTabRooms, raceTabRanking, raceYourName, raceRoomName,
      raceTypeName, raceCreate, raceQuickJoin, raceKick, raceStart, raceLeave;
  // The record bar, the clip viewer and the clip's sharing screen.
  static inline LangList recordStart, recordPause, recordStop, recordPlayClip, recordTitle,
      recordReplay, recordClose, recordSavedAt, recordCopyPath, recordCopied;

  static inline LangNestedList heroInfoHero;        // 7 characters
  static inline LangNestedList heroInfoHoverboard;  // 10 hoverboards
  static inline LangNestedList otherNameItemBonus;  // 5 bonus items
  static inline LangNestedList otherInfoItemBonus;  // 5 bonus items

  // Assembles the table if it is not yet (every read does this itself).
  static void Build();
  // Every text list by name, in table order (tests and tools).
  static void ForEachList(const std::function<void(std::string_view, const LangList&)>& fn);
  static void ForEachNestedList(
      const std::function<void(std::string_view, const LangNestedList&)>& fn);
};

}  // namespace md
