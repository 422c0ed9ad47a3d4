// The menu's buttons for the pages around a run: missions, the daily
// challenge, the boards, the characters, the shop, the race, the settings and
// the two free rewards. Each shows only when the scene holds its page, so the
// menu never offers something that is not there.
#pragma once

#include "localisation/language_listener.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace md {

class UiText;

class MainMenuButtons : public Component, public LanguageListener {
  MD_COMPONENT(MainMenuButtons)

 public:
  ObjectRef buttonMissions, buttonChallenge, buttonTopRun, buttonHero, buttonShop, buttonOnline,
      buttonSetting, buttonGetKeys, buttonGetSkis;
  ComponentRef<UiText> textSetting;
  // The social network's share and invite buttons and their captions.
  ObjectRef buttonShareFB, buttonInviteFB, textShareFB, textInviteFB;

  static void Describe(TypeBuilder<MainMenuButtons>& t);
  void Start() override;
  void ChangeAllLanguage() override;

 private:
  bool bound_ = false;
};

}  // namespace md
