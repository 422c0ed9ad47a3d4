// The settings dialog: language, music, sounds, effect level, swipe
// sensitivity, where rivals come from, the curved-world look, the privacy
// page and quitting. Every change is applied and saved at once; the labels
// always show the saved values in the current language.
#pragma once

#include <string>

#include "localisation/language_listener.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace md {

class UiText;
class UiPicture;
class UiSlider;

// The swipe thresholds' offset in screen pixels for a sensitivity of 0…100:
// round((50 − s) / 5), so 0 needs 10 pixels more, 100 ten fewer, 60 two fewer.
int SwipeOffsetForSensitivity(int valueSensitivity);
// The next level of effects after `reducedEffect`: low (2) → medium (1) →
// high (0) → low; anything else counts as high.
int NextReducedEffect(int reducedEffect);

class MessageSetting : public Component, public LanguageListener {
  MD_COMPONENT(MessageSetting)

 public:
  ComponentRef<UiText> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect,
      valueSkyEffect, valueCountryEnemy, valueCurvedWorld;
  ComponentRef<UiPicture> iconFlag;
  ComponentRef<UiSlider> sliderSensitivity;
  ObjectRef listLanguages;  // the language list panel (MessageListLanguage)
  ObjectRef curvedWorld;    // the scene object carrying the curved-world look
  ComponentRef<UiText> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect,
      textSkyEffect, textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy,
      textButtonQuitGame;

  static void Describe(TypeBuilder<MessageSetting>& t);

  void StartShowMessage();
  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  void SliderSensitivity();
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();

  void ChangeAllLanguage() override { StartShowMessage(); }
  void Update() override;

 private:
  void Relabel();
  bool filling_ = false;  // setting the slider while filling is not a change
};

// The button sound (heard only while game sounds are on).
void PlayButtonSound();

}  // namespace md
