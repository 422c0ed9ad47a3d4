/*
 * Runs the dialogs that stand between a fatal crash and the end of the run. Offer opens the
 * save-me dialog, whose physics steps count the offer down until the player answers or time is up.
 * Paying goes through Modules::HandleReborn; when that fails, the key dialog opens and can try it
 * once more. Refusals and time-outs meet in DeclineRevive, which picks the bonus dialog or the
 * game-over routine. The three dialogs each hold a flag that lets one answer through per showing,
 * so it has to be reset whenever the dialog is shown again.
 */
#include "flow/run_dialogs.h"

#include <algorithm>
#include <cmath>

#include "localisation/lang_text.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

namespace {

// Gives null both for an empty reference and for an object that has no UiText.
UiText* TextOf(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o ? o->GetComponent<UiText>() : nullptr;
}

void PlayButton() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// True once per language change: the dialog then rewrites its texts.
bool LanguageChanged(int& seen) {
  // Each dialog passes its own language_, so one dialog noticing a change does not hide it from
  // the others.
  if (seen == Modules::indexLanguage) return false;
  seen = Modules::indexLanguage;
  return true;
}

}  // namespace

// The price doubles with each revive: a count of 0 gives 1, 1 gives 2 and 3 gives 8. A negative
// count is clamped to 0 and costs 1.
int SaveMePrice(int timeSaveMe) {
  // 2^30 keys is beyond any stock; the cap keeps the shift defined.
  return 1 << std::clamp(timeSaveMe, 0, 30);
}

// This may end the run at once, so callers mark their dialog as answered before they come here.
void DeclineRevive() {
  if (Modules::bonusFirst < 1)
    Modules::ShowBonusFirst();
  else
    Modules::HandleGameOver();
}

// ---- DeactiveMessageBox --------------------------------------------------------

void DeactiveMessageBox::OnAnimationEvent(std::string_view name) {
  if (name == "PlayAudioShow") PlayAudioShow();
}

void DeactiveMessageBox::PlayAudioShow() {
  Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}

void DeactiveMessageBox::DeactiveBox() {
  Object().SetActive(false);
}

// ---- MessageSaveMe ---------------------------------------------------------------

void MessageSaveMe::Describe(TypeBuilder<MessageSaveMe>& t) {
  t.Field("iconCooldown", &MessageSaveMe::iconCooldown)
      .Field("textKey", &MessageSaveMe::textKey)
      .Field("totalTextKey", &MessageSaveMe::totalTextKey)
      .Field("timeCooldown", &MessageSaveMe::timeCooldown)
      .Field("butShareVideo", &MessageSaveMe::butShareVideo)
      .Field("textSaveMe", &MessageSaveMe::textSaveMe)
      .Field("textButUpVideo", &MessageSaveMe::textButUpVideo)
      .Operation("StartShowMessage", &MessageSaveMe::StartShowMessage)
      .Operation("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick)
      .Operation("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick)
      .Operation("ChangeAllLanguage", &MessageSaveMe::ChangeAllLanguage);
}

bool MessageSaveMe::Offer() {
  // The component is looked up before anything opens, so a false return leaves the scene as it
  // was.
  GameObject* box = Modules::mesSaveMeBox.Get();
  auto* dialog = box ? box->GetComponent<MessageSaveMe>() : nullptr;
  if (!dialog) return false;
  OpenDialog(box);
  dialog->StartShowMessage();
  return true;
}

void MessageSaveMe::Update() {
  if (LanguageChanged(language_)) ChangeAllLanguage();
}

void MessageSaveMe::ChangeAllLanguage() {
  // Recording the language here keeps the next Update from writing the same texts again after
  // StartShowMessage.
  language_ = Modules::indexLanguage;
  SetLangText(textSaveMe.Get(), AllLanguages::playSaveMe);
  SetLangText(textButUpVideo.Get(), AllLanguages::menuUpVideo);
}

void MessageSaveMe::StartShowMessage() {
  // Sharing a recording needs the recorder's page, which does not exist yet:
  // the button stays out of sight rather than doing nothing.
  if (GameObject* share = butShareVideo.Get()) share->SetActive(false);
  ChangeAllLanguage();
  SetLangText(TextOf(totalTextKey), std::to_string(Modules::totalKey));
  // After two revives in the run, timeSaveMe is 2 and the label shows 4.
  SetLangText(TextOf(textKey), std::to_string(SaveMePrice(Modules::timeSaveMe)));
  // The previous offer may have left the picture partly or wholly drained, so it is filled again.
  if (GameObject* icon = iconCooldown.Get())
    if (auto* picture = icon->GetComponent<UiPicture>()) picture->fillAmount = 1;
  // PhysicsStep counts calls, not seconds, so the duration is converted once here.
  totalTime = Modules::SecondsToTimePerFrame(static_cast<float>(timeCooldown));
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::PhysicsStep() {
  if (!mesShow) return;
  // With a totalTime of 100, the 25th step leaves the picture at 0.75 and the 100th at 0; the step
  // after that ends the offer. A totalTime of 0 ends it on the first step, before the division is
  // reached.
  if (tunTime < totalTime) {
    ++tunTime;
    if (GameObject* icon = iconCooldown.Get())
      if (auto* picture = icon->GetComponent<UiPicture>())
        picture->fillAmount =
            std::clamp(1 - static_cast<float>(tunTime) / static_cast<float>(totalTime), 0.0f, 1.0f);
    return;
  }
  // The offer ran out: the run ends as if the player had declined.
  EndOffer();
}

// Shared by the time-out and the tap outside. mesShow is cleared before DeclineRevive so that no
// further step or tap can end the run again. The box is switched off directly here, not through
// CloseDialog.
void MessageSaveMe::EndOffer() {
  mesShow = false;
  tunTime = 0;
  DeclineRevive();
  Object().SetActive(false);
}

void MessageSaveMe::ButtonSaveMeClick() {
  // Once per offer: a second tap while the dialog closes (or after the offer
  // ran out) must not buy a second revive nor end the run a second time.
  if (!mesShow || !Object().ActiveInHierarchy()) return;
  // Clearing mesShow also stops the countdown, so the offer cannot run out while this dialog
  // closes or the key dialog is open.
  mesShow = false;
  tunTime = 0;
  PlayButton();
  // A false result means the revive did not happen. The save-me dialog closes either way, and the
  // key dialog then takes over the decision to retry or end the run.
  if (!Modules::HandleReborn()) {
    if (GameObject* keys = Modules::mesNotEnoughKey.Get()) {
      OpenDialog(keys);
      // answered_ stays true until StartShowMessage resets it; without this call the key dialog's
      // buttons would ignore taps.
      if (auto* dialog = keys->GetComponent<MessageBuyKeys>()) dialog->StartShowMessage();
    } else {
      // No key dialog in this scene: the offer cannot be paid, so the run ends.
      DeclineRevive();
    }
  }
  CloseDialog(&Object());
}

// A tap beside the dialog counts as declining and takes the same path as an expired countdown.
void MessageSaveMe::PanelOutsideClick() {
  if (!mesShow || !Object().ActiveInHierarchy()) return;
  EndOffer();
}

// ---- MessageBuyKeys ----------------------------------------------------------------

void MessageBuyKeys::Describe(TypeBuilder<MessageBuyKeys>& t) {
  t.Field("textNeedKeys", &MessageBuyKeys::textNeedKeys)
      .Field("textTotalKeySave", &MessageBuyKeys::textTotalKeySave)
      .Field("textTitle", &MessageBuyKeys::textTitle)
      .Field("textApply", &MessageBuyKeys::textApply)
      .Field("textCancel", &MessageBuyKeys::textCancel)
      .Operation("StartShowMessage", &MessageBuyKeys::StartShowMessage)
      .Operation("ButtonApply", &MessageBuyKeys::ButtonApply)
      .Operation("ButtonCancel", &MessageBuyKeys::ButtonCancel)
      .Operation("ChangeAllLanguage", &MessageBuyKeys::ChangeAllLanguage);
}

void MessageBuyKeys::Update() {
  if (LanguageChanged(language_)) ChangeAllLanguage();
}

void MessageBuyKeys::ChangeAllLanguage() {
  language_ = Modules::indexLanguage;
  SetLangText(textTitle.Get(), AllLanguages::menuGetKeys);
  SetLangText(textApply.Get(), AllLanguages::menuApply);
  SetLangText(textCancel.Get(), AllLanguages::menuCancel);
  const int language = Modules::indexLanguage;
  // The price is worked out from the same count as in the offer, so both dialogs show the same
  // number.
  SetLangText(TextOf(textNeedKeys), AllLanguages::playKeyNeed[language] + " " +
                                        std::to_string(SaveMePrice(Modules::timeSaveMe)));
  SetLangText(TextOf(textTotalKeySave), std::to_string(Modules::totalKey));
}

void MessageBuyKeys::StartShowMessage() {
  // Allows one answer for this showing, by either button.
  answered_ = false;
  ChangeAllLanguage();
}

void MessageBuyKeys::ButtonApply() {
  if (answered_) return;
  // Set before the revive is tried, so a second tap during the closing animation cannot pay twice.
  answered_ = true;
  // The stock may have grown since the first try (a key bought meanwhile).
  if (!Modules::HandleReborn()) {
    DeclineRevive();
    PlayButton();
  }
  CloseDialog(&Object());
}

// Cancelling ends the run without trying the revive, even if the keys would now suffice.
void MessageBuyKeys::ButtonCancel() {
  if (answered_) return;
  answered_ = true;
  DeclineRevive();
  CloseDialog(&Object());
  PlayButton();
}

// ---- MessageBonusFirst ---------------------------------------------------------------

void MessageBonusFirst::Describe(TypeBuilder<MessageBonusFirst>& t) {
  t.Field("textTitle", &MessageBonusFirst::textTitle)
      .Field("textContent", &MessageBonusFirst::textContent)
      .Field("textButton", &MessageBonusFirst::textButton)
      .Operation("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox)
      .Operation("ChangeAllLanguage", &MessageBonusFirst::ChangeAllLanguage);
}

// Resetting on enable means that activating the object is enough; this dialog has no
// StartShowMessage to call.
void MessageBonusFirst::OnEnable() {
  closed_ = false;
  ChangeAllLanguage();
}

void MessageBonusFirst::Update() {
  if (LanguageChanged(language_)) ChangeAllLanguage();
}

void MessageBonusFirst::ChangeAllLanguage() {
  language_ = Modules::indexLanguage;
  SetLangText(textTitle.Get(), AllLanguages::playBonusTitle);
  SetLangText(textContent.Get(), AllLanguages::playBonusContent, LangFont::kB);
  SetLangText(textButton.Get(), AllLanguages::playBonusButton);
}

void MessageBonusFirst::ButtonCloseBox() {
  // The bonus dialog ends the run once, however often it is tapped.
  if (closed_) return;
  closed_ = true;
  CloseDialog(&Object());
  Modules::HandleGameOver();
  PlayButton();
}

}  // namespace md
