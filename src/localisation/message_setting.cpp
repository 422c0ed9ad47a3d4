/*
 * Fills the settings dialog and applies what its controls change. The values live in Modules, not
 * in the dialog, so StartShowMessage can refill everything at any time, which is also how a
 * language change reaches an open dialog. The toggles change their value in Modules, call Relabel
 * to show it, save and play the button sound. The slider goes its own way through
 * SliderSensitivity, guarded by filling_ while the dialog itself sets it.
 */
#include "localisation/message_setting.h"

#include <cmath>

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {
namespace {

// An unset label is skipped. The language index is used as it stands, so it must lie within the
// list.
void Show(const ComponentRef<UiText>& label, const LangList& text) {
  if (UiText* t = label.Get()) SetLangText(t, text[Modules::indexLanguage]);
}

// Only 1 counts as on. Flip follows the same rule, so a stored value of 5 reads as off and the
// next click makes it 1.
const LangList& OnOff(int value) { return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff; }

int Flip(int value) { return value == 1 ? 0 : 1; }

}  // namespace

// The 50.0 keeps the division in floating point: 47 gives 0.6 and rounds to 1, where whole-number
// division would give 0.
int SwipeOffsetForSensitivity(int valueSensitivity) {
  return static_cast<int>(std::lround((50.0 - valueSensitivity) / 10.0 * 2.0));
}

// Level 0 shares the default branch with unknown values, matching Relabel, which labels both as
// high; a click on either therefore moves to low.
int NextReducedEffect(int reducedEffect) {
  switch (reducedEffect) {
    case 2: return 1;
    case 1: return 0;
    default: return 2;
  }
}

void PlayButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void MessageSetting::Describe(TypeBuilder<MessageSetting>& t) {
  t.Field("valueLanguage", &MessageSetting::valueLanguage)
      .Field("valueVolumeBG", &MessageSetting::valueVolumeBG)
      .Field("valueVolumeAT", &MessageSetting::valueVolumeAT)
      .Field("valueReducedEffect", &MessageSetting::valueReducedEffect)
      .Field("valueSkyEffect", &MessageSetting::valueSkyEffect)
      .Field("valueCountryEnemy", &MessageSetting::valueCountryEnemy)
      .Field("valueCurvedWorld", &MessageSetting::valueCurvedWorld)
      .Field("iconFlag", &MessageSetting::iconFlag)
      .Field("sliderSensitivity", &MessageSetting::sliderSensitivity)
      .Field("listLanguages", &MessageSetting::listLanguages)
      .Field("curvedWorld", &MessageSetting::curvedWorld)
      .Field("textTitle", &MessageSetting::textTitle)
      .Field("textLanguage", &MessageSetting::textLanguage)
      .Field("textBGMusic", &MessageSetting::textBGMusic)
      .Field("textAGMusic", &MessageSetting::textAGMusic)
      .Field("textLevelEffect", &MessageSetting::textLevelEffect)
      .Field("textSkyEffect", &MessageSetting::textSkyEffect)
      .Field("textSensitivity", &MessageSetting::textSensitivity)
      .Field("textCompetitor", &MessageSetting::textCompetitor)
      .Field("textCurvedWorld", &MessageSetting::textCurvedWorld)
      .Field("textButtonPrivacyPolicy", &MessageSetting::textButtonPrivacyPolicy)
      .Field("textButtonQuitGame", &MessageSetting::textButtonQuitGame)
      .Operation("StartShowMessage", &MessageSetting::StartShowMessage)
      .Operation("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick)
      .Operation("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick)
      .Operation("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick)
      .Operation("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects)
      .Operation("SliderSensitivity", &MessageSetting::SliderSensitivity)
      .Operation("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy)
      .Operation("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld)
      .Operation("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage)
      .Operation("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy)
      .Operation("ButtonQuitGame", &MessageSetting::ButtonQuitGame);
}

// Runs on opening and again through ChangeAllLanguage, so it must stay repeatable: it only
// overwrites texts, the flag and the slider position, and saves nothing.
void MessageSetting::StartShowMessage() {
  const int i = Modules::indexLanguage;
  if (UiPicture* flag = iconFlag.Get()) flag->SetSprite(AllLanguages::IconLang(i));
  Show(textTitle, AllLanguages::menuSetting);
  Show(textLanguage, AllLanguages::menuLanguage);
  Show(textBGMusic, AllLanguages::menuBGMusic);
  Show(textAGMusic, AllLanguages::menuActionSound);
  Show(textLevelEffect, AllLanguages::menuLevelEffect);
  Show(textSkyEffect, AllLanguages::menuSkyEffect);
  Show(textSensitivity, AllLanguages::menuSensitivity);
  Show(textCompetitor, AllLanguages::menuCompititor);
  Show(textCurvedWorld, AllLanguages::menuCurvedWorld);
  Show(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy);
  Show(textButtonQuitGame, AllLanguages::menuQuitGame);
  Relabel();
  if (UiSlider* slider = sliderSensitivity.Get()) {
    // SetValue may report back to SliderSensitivity just as a drag does. The flag is up for this
    // one call only, so later drags are still taken.
    filling_ = true;
    // The slider runs from 0 to 1 while the setting runs from 0 to 100, so 60 is placed at 0.6.
    slider->SetValue(static_cast<float>(Modules::valueSensitivity) / 100.0f);
    filling_ = false;
  }
}

// Rewrites just the texts that depend on a setting, so the toggles can call it without touching
// the titles or the slider. The new value must already be in Modules when it is called.
void MessageSetting::Relabel() {
  Show(valueLanguage, AllLanguages::listLangShort);
  Show(valueVolumeBG, OnOff(Modules::volumeBackground));
  Show(valueVolumeAT, OnOff(Modules::volumeAction));
  Show(valueReducedEffect,
       Modules::reducedEffect == 2   ? AllLanguages::menuLow
       : Modules::reducedEffect == 1 ? AllLanguages::menuMedium
                                     : AllLanguages::menuHigh);
  Show(valueSkyEffect, OnOff(Modules::skyEffect));
  Show(valueCountryEnemy,
       Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
  Show(valueCurvedWorld, OnOff(Modules::curvedWorld));
}

// The list is filled by operation name, so this code needs no knowledge of the list's class. Its
// rows and title are made afresh at each opening and so follow the current language.
void MessageSetting::ButtonLanguageClick() {
  PlayButtonSound();
  GameObject* list = listLanguages.Get();
  if (!list) return;
  OpenDialog(list);
  InvokeUiCall({list->Ref(), "StartShowMessage"});
}

// The flip comes before the loop call, so the music is handled under the new setting rather than
// the old one.
void MessageSetting::ButtonVolumeBGClick() {
  Modules::volumeBackground = Flip(Modules::volumeBackground);
  Relabel();
  // Music is muted, never stopped, so switching it on is heard at once.
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, GetEngine().Find("MainCamera"));
  Modules::SaveSettingValue();
  PlayButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
  Modules::volumeAction = Flip(Modules::volumeAction);
  Relabel();
  Modules::SaveSettingValue();
  PlayButtonSound();  // after the change: only switching sounds on is heard
}

// Repeated clicks go 2, 1, 0 and back to 2, that is low, medium, high and low again. The number
// counts the reduction, so a larger one means fewer effects.
void MessageSetting::ButtonReducedEffects() {
  Modules::reducedEffect = NextReducedEffect(Modules::reducedEffect);
  Relabel();
  Modules::SaveSettingValue();
  PlayButtonSound();
}

// Takes the slider's position as a whole number from 0 to 100. Rounding brings a value that
// StartShowMessage divided by 100 back to the same number even if the float lands just below it. A
// small move, such as 0.60 to 0.604, still gives 60 and returns early, so a drag does not save at
// every tiny step.
void MessageSetting::SliderSensitivity() {
  if (filling_) return;
  const UiSlider* slider = sliderSensitivity.Get();
  if (!slider) return;
  const int value = static_cast<int>(std::lround(slider->value * 100.0f));
  if (value == Modules::valueSensitivity) return;
  // The clamp keeps the stored value within the range SwipeOffsetForSensitivity is written for,
  // and it must precede the update and the save, which use the stored value.
  Modules::valueSensitivity = value < 0 ? 0 : value > 100 ? 100 : value;
  Modules::UpdateValueSensitivity();
  Modules::SaveSettingValue();
}

// 1 stands for rivals from the player's country and 0 for friends, as Relabel shows them. The
// choice is only stored here; no rival is changed by the click.
void MessageSetting::ButtonCountryEnemy() {
  Modules::countryEnemy = Modules::countryEnemy == 1 ? 0 : 1;
  Relabel();
  Modules::SaveSettingValue();
  PlayButtonSound();
}

// The look is switched on its scene object at once. Where no such object is set, the choice is
// still saved.
void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Flip(Modules::curvedWorld);
  Relabel();
  if (GameObject* look = curvedWorld.Get()) look->SetActive(Modules::curvedWorld == 1);
  Modules::SaveSettingValue();
  PlayButtonSound();
}

// There is nothing to save on closing, since each handler has saved its own change.
void MessageSetting::ButtonCloseMessage() {
  PlayButtonSound();
  CloseDialog(&Object());
}

// The link server's address goes first and the score server's stands in when it is empty. The path
// brings its own slash, so the address is expected without one at its end.
void MessageSetting::ButtonPrivacyPolicy() {
  const std::string& server =
      Modules::linkServerAddress.empty() ? Modules::scoreServerAddress : Modules::linkServerAddress;
  if (server.empty()) return;  // online features are off: there is no page to show
  if (Device* device = GetEngine().GetService<Device>()) device->OpenUrl(server + "/privacy.html");
}

// Without a Device service the click only makes its sound.
void MessageSetting::ButtonQuitGame() {
  PlayButtonSound();
  if (Device* device = GetEngine().GetService<Device>()) device->RequestQuit();
}

void MessageSetting::Update() {
  // The language list, when open, sits on top and takes the back key itself.
  const GameObject* list = listLanguages.Get();
  // ActiveInHierarchy also looks at the parents, so a list that is switched on under a hidden
  // parent does not hold the back key.
  if (list && list->ActiveInHierarchy()) return;
  const Input* input = GetEngine().GetService<Input>();
  if (input && input->GetKeyDown(InputKey::kBack)) ButtonCloseMessage();
}

}  // namespace md
