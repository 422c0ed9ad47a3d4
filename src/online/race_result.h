// The end of a race as the player sees it: the opponent panel over the HUD
// with its win or lose banner (RunEffectViewEnemy), the result dialog that
// takes the player back to the menu (MessageResultOnline) and the backdrop's
// colours (ColorBGWinLose).
//
// A race has one result per device: the first one the panel learns of wins
// (statusRun) and a later one is ignored, whether it is the other player's
// leave arriving after this device crashed or the reverse.
//
// Saves are made when their value changes, never left for OKAY: a win's
// counted wins, milestone and bonus coins go out in one flush the moment the
// win is known, and the run's coins and best score when the result shows, so
// a player who quits on the result has lost nothing.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

namespace md {

class UiText;
class UiPicture;
class AudioClip;
using AudioClipRefConst = std::shared_ptr<const AudioClip>;

class RunEffectViewEnemy : public Component {
  MD_COMPONENT(RunEffectViewEnemy)

 public:
  ComponentRef<UiText> textMessage;
  Color colorWin = Color::FromBytes(60, 200, 80);
  Color colorLose = Color::FromBytes(220, 50, 50);
  AudioClipRefConst audioEffect;
  ComponentRef<UiPicture> avatarEnemy;
  ComponentRef<UiPicture> imageCheck;
  ObjectRef imageLoading;
  ObjectRef modelResultOnline;  // the pose shown behind the result (runtime)

  bool statusRun = false;  // run: the race's result has been shown
  bool mesWin = true;
  std::string stringTitle;
  int bonusCoins = 0;

  // How long a banner without an animation stands before the result shows.
  static constexpr float kBannerSeconds = 1.5f;

  static void Describe(TypeBuilder<RunEffectViewEnemy>& t);

  void ResetView();
  void StartView(bool gameWin);
  // The banner's animation has ended (its clip's event): show the result.
  void HideEffect();
  void OnAnimationEvent(std::string_view name) override;

  // Coins paid by win bonuses this run of the program.
  static inline int bonusCoinsPaid = 0;
};

class MessageResultOnline : public Component {
  MD_COMPONENT(MessageResultOnline)

 public:
  ComponentRef<UiText> textButton;

  static void Describe(TypeBuilder<MessageResultOnline>& t);

  void ShowMessageBox();
  void ButtonOkayClick();
};

class ColorBGWinLose : public Component {
  MD_COMPONENT(ColorBGWinLose)

 public:
  MaterialRef matBackground, matGlow;
  Color winBackground = Color::FromBytes(40, 120, 60);
  Color loseBackground = Color::FromBytes(120, 40, 40);
  Color winGlow = Color::FromBytes(120, 255, 140);
  Color loseGlow = Color::FromBytes(255, 110, 110);

  static void Describe(TypeBuilder<ColorBGWinLose>& t);

  void SetColor(bool winStatus);
};

// Saves the rows named (keys of the saved-value table) with one flush of the
// store, so they land on disk together or not at all.
void SaveRowsTogether(std::initializer_list<std::string_view> keys);

}  // namespace md
