// The pages that follow a run: the new-high-score page (a count-up of the
// best score while the character walks in, then on to the mystery boxes or
// the leaderboards) and the leaderboards page (the run's or the totals'
// values, the character, four tabs holding the boards, play and home).
// Both implement ResultPage and sit on their container's "MainCamera" child.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "online/social_controller.h"
#include "state/result_page.h"

namespace md {

class PageHighScore : public Component, public ResultPage {
  MD_COMPONENT(PageHighScore)
 public:
  ObjectRef textHighScore;  // carries the count-up effect
  Vec3 pointBeginHero, pointShowHero, angleBeginHero;
  float speedMove = 3;  // units per second
  ObjectRef myHero;     // made at run time
  ObjectRef textTitleHighScore, textTapToContinue;

  static void Describe(TypeBuilder<PageHighScore>& t);

  void CallStart() override;
  void TapToContinue();
  // On to the mystery boxes when the run collected some, else the leaderboards.
  void MovePageOver();
  void ChangeAllLanguage();

  void Update() override;

 private:
  int language_ = -1;
  bool leaving_ = true;  // one move on per opening
};

class PageAchievement : public Component, public ResultPage, public SocialCoinView {
  MD_COMPONENT(PageAchievement)
 public:
  ObjectRef textKey, textCoin;
  ObjectRef textHighScore, textHighCoin;  // with the count-up effect
  Vec3 pointShowHero, scaleShowHero{1, 1, 1};
  ObjectRef fbAvatar, fbName, fbScore, fbIndex;
  ObjectRef doubleCoin;  // a button with a ButtonStatus
  // The four boards: the template a tab area holds, the area, where in it.
  ObjectRef listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer;
  ObjectRef parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
  Vec3 pointListFriend, pointListCountry, pointListWorld, pointListMultiplayer;
  ObjectRef panelFBLogin;
  // Loading indicators of the friends, world, country and race boards.
  ObjectRef panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
  // The boards' panels in their areas (kept between openings) and the
  // character shown (page lifetime).
  ObjectRef panelTopCountry, panelTopWorld, panelTopMultiplayer;
  ObjectRef mainCharacter;
  Color colorBlinkCoinA{1, 1, 1, 1}, colorBlinkCoinB{0, 1, 0, 1};
  Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB{1, 1, 1, 1};
  // Tab and leave buttons whose pages may not exist yet.
  ObjectRef butTopFriend, butShop;
  // Captions.
  ObjectRef textPlay, textHome, textScore, textDoubleCoin, textNoName, textLoginFB, textNoteBonus;
  std::vector<ObjectRef> textTopFriend, textTopCountry, textTopWorld, textTopMultiplayer;

  static void Describe(TypeBuilder<PageAchievement>& t);

  void CallStart() override;
  void ButtonTopFacebookClick();
  void ButtonTopCountryClick();
  void ButtonTopWorldClick();
  void ButtonTopMultiplayerClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();
  void DoubleCoins();
  // The outcome of the rewarded video DoubleCoins asked for.
  void CallReward(bool watched);
  void BlinkDoubleCoin();
  void ChangeAllLanguage();
  // The friends tab: the login of the social network, and every second the
  // check that moves a ready friends board into the tab.
  void ButtonLoginFacebook();
  void CheckFriendsBoard();
  void ShowCoinTotal() override;

  void Update() override;
  void OnDisable() override;

 private:
  Routine FriendsScoreStep();
  Routine FriendsFetchStep();
  bool loginBound_ = false;
  void ShowTabs(int friends, int country, int world, int race);
  void SetDoubleCoin(bool usable, bool colourB);
  void LeaveTo(bool play);
  int language_ = -1;
  bool rewardTaken_ = false;
};

// "Loading" with 0 to 3 dots, one more 0.25 s after it shows and then every
// second, so a board waiting for its rows visibly waits.
class LoadingDots : public Component {
  MD_COMPONENT(LoadingDots)
 public:
  ObjectRef text;  // null: the text on this object
  int dots = 0;

  static void Describe(TypeBuilder<LoadingDots>& t);
  void OnEnable() override;
  void OnDisable() override;
  void NextDot();
  // Writes the text again (a language change).
  void Refresh();
};

// Puts the dialogs and pages found under its object into the shared record's
// empty fields when the object first becomes active, so that a scene holding
// only them (a test scene, a showcase) works as the game scene does.
class PublishPages : public Component {
  MD_COMPONENT(PublishPages)
 public:
  static void Describe(TypeBuilder<PublishPages>&) {}
  void OnCreate() override;
};

}  // namespace md
