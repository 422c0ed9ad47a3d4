// The dialogs a crash opens: the save-me offer with its 3 s countdown, the
// not-enough-keys dialog a revive that cannot be paid opens, and the first-run
// bonus dialog. Each sits on its own authored dialog (a UiDialog and the
// "dialog" animator), opens through OpenDialog and closes through its animator.
//
// Who opens the offer: after a fatal crash outside a race, the main page calls
// MessageSaveMe::Offer(), which shows Modules::mesSaveMeBox and starts its
// countdown. Declining, running out of time or giving up in the key dialog
// ends the run: the first-run bonus while it is unpaid, else HandleGameOver.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace md {

// What every dialog's opening animation may call: the dialog sound.
class DeactiveMessageBox : public Component {
  MD_COMPONENT(DeactiveMessageBox)
 public:
  static void Describe(TypeBuilder<DeactiveMessageBox>& t) {
    t.Operation("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow)
        .Operation("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
  }
  void OnAnimationEvent(std::string_view name) override;
  void PlayAudioShow();
  void DeactiveBox();
};

class MessageSaveMe : public Component {
  MD_COMPONENT(MessageSaveMe)
 public:
  ObjectRef iconCooldown;  // the radial countdown picture
  ObjectRef textKey;       // keys this revive costs
  ObjectRef totalTextKey;  // keys owned
  int timeCooldown = 3;    // seconds the offer lasts
  ObjectRef butShareVideo;
  ObjectRef textSaveMe, textButUpVideo;

  // The offer (run: one per crash).
  bool mesShow = false;  // counting down, and the buttons answer
  int totalTime = 0;     // physics steps the offer lasts
  int tunTime = 0;       // steps elapsed

  static void Describe(TypeBuilder<MessageSaveMe>& t);

  // Opens Modules::mesSaveMeBox and starts its offer; false when the scene has
  // no save-me dialog (the caller then ends the run itself).
  static bool Offer();

  void Update() override;
  void PhysicsStep() override;

  // The offer's texts and countdown, for a dialog its caller has opened.
  void StartShowMessage();
  void ButtonSaveMeClick();
  void PanelOutsideClick();
  void ChangeAllLanguage();

 private:
  void EndOffer();
  int language_ = -1;
};

class MessageBuyKeys : public Component {
  MD_COMPONENT(MessageBuyKeys)
 public:
  // The price and the keys owned (the main page may point these at its own
  // textNeedKeys and textTotalKeySave).
  ObjectRef textNeedKeys, textTotalKeySave;
  ObjectRef textTitle, textApply, textCancel;

  static void Describe(TypeBuilder<MessageBuyKeys>& t);
  void Update() override;

  void StartShowMessage();
  void ButtonApply();
  void ButtonCancel();
  void ChangeAllLanguage();

 private:
  bool answered_ = true;  // one answer per showing
  int language_ = -1;
};

class MessageBonusFirst : public Component {
  MD_COMPONENT(MessageBonusFirst)
 public:
  ObjectRef textTitle, textContent, textButton;

  static void Describe(TypeBuilder<MessageBonusFirst>& t);
  void OnEnable() override;
  void Update() override;

  void ButtonCloseBox();
  void ChangeAllLanguage();

 private:
  bool closed_ = false;
  int language_ = -1;
};

// The revive's price for the revives already bought in this run: 1, 2, 4, ...
int SaveMePrice(int timeSaveMe);
// The end of a run whose revive was not taken: the first-run bonus while it is
// unpaid (its dialog then ends the run), the game-over routine otherwise.
void DeclineRevive();

// The component types of the run dialogs and pages, for loading scenes.
class TypeRegistry;
void RegisterFlowPageTypes(TypeRegistry& types);

}  // namespace md
