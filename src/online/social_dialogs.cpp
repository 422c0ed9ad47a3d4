/*
 * Runs the share and invite offers: a page button either opens the matching dialog or goes
 * straight to the network action. An invitation passes from ButtonInviteClick through
 * SendInvitation to the social client, and the reply arrives at the static RewardInviteFB, so
 * paying does not depend on the dialog still being open. Modules::coinMaxInvite ties the steps
 * together: it decides whether the dialog is offered, caps the payment and shrinks by what was
 * paid.
 */
#include "online/social_dialogs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "online/social_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/split_text.h"
#include "platform/social/social_client.h"
#include "platform/ui/ui_dialog.h"
#include "state/modules.h"
#include "state/save_load_data.h"

namespace md {

namespace {

constexpr int kInviteRecipients = 100;

// Null before the engine is set or while it has no social client, so callers check the result.
SocialClient* Social() {
  return Modules::engine ? Modules::engine->GetService<SocialClient>() : nullptr;
}

// The texts follow the language at the moment of the click. Without a client nothing is sent and
// `done` is not called, so no reward can follow.
void SendInvitation(SocialHandler done) {
  SocialClient* social = Social();
  if (!social) return;
  const int lang = Modules::indexLanguage;
  social->SendInvitation(AllLanguages::menuMessageInvite[lang], kInviteRecipients, "",
                         AllLanguages::menuTitleInvite[lang], std::move(done));
}

}  // namespace

// ---- The two dialogs ----------------------------------------------------------------------

void MessageSocialOffer::Describe(TypeBuilder<MessageSocialOffer>& t) {
  t.Field("textTitle", &MessageSocialOffer::textTitle)
      .Field("textNote", &MessageSocialOffer::textNote)
      .Field("textButton", &MessageSocialOffer::textButton)
      .Operation("ButtonCloseClick", &MessageSocialOffer::ButtonCloseClick);
}

void MessageSocialOffer::ShowTexts(const LangList& title, const LangList& note,
                                   const LangList& button) {
  SetLangText(textTitle.Get(), title, LangFont::kA);
  SetLangText(textNote.Get(), note, LangFont::kB);
  SetLangText(textButton.Get(), button, LangFont::kA);
}

void MessageSocialOffer::ButtonCloseClick() {
  CloseDialog(&Object());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageShareFB::Describe(TypeBuilder<MessageShareFB>& t) {
  t.Inherit<MessageSocialOffer>().Operation("ButtonShareClick", &MessageShareFB::ButtonShareClick);
}

void MessageShareFB::StartShowMessage() {
  ShowTexts(AllLanguages::menuShare, AllLanguages::menuNoteShare, AllLanguages::menuButtonShare);
}

void MessageShareFB::ButtonShareClick() {
  Modules::ClickShareFB();
  ButtonCloseClick();
}

void MessageInviteFB::Describe(TypeBuilder<MessageInviteFB>& t) {
  t.Inherit<MessageSocialOffer>().Operation("ButtonInviteClick",
                                            &MessageInviteFB::ButtonInviteClick);
}

void MessageInviteFB::StartShowMessage() {
  ShowTexts(AllLanguages::menuInvite, AllLanguages::menuNoteInvite, AllLanguages::menuButtonInvite);
}

void MessageInviteFB::ButtonInviteClick() {
  SendInvitation(&MessageInviteFB::RewardInviteFB);
  // The dialog closes at once; the reward comes with the reply.
  ButtonCloseClick();
}

int MessageInviteFB::InviteReward(int invited, int left) {
  if (invited <= 0 || left <= 0) return 0;
  // The product is widened before the cap so that a large count cannot overflow int. With a bonus
  // of 50, 3 friends and 100 left, the result is min(150, 100) = 100.
  const long long reward = static_cast<long long>(invited) * Modules::coinBonusInvite;
  return static_cast<int>(std::min<long long>(reward, left));
}

void MessageInviteFB::RewardInviteFB(const SocialResult& result) {
  // Parsing runs with exceptions off: malformed text gives a value that is not an object, leaves
  // `to` empty and pays nothing.
  nlohmann::json reply = nlohmann::json::parse(result.rawText, nullptr, false);
  std::string to;
  if (reply.is_object())
    if (auto it = reply.find("to"); it != reply.end() && it->is_string()) to = it->get<std::string>();
  if (to.empty()) return;
  // The ids are separated by commas, so "12,34,56" has two commas and counts as 3. An empty text
  // would count as 1, which is why it returns above.
  const int invited = static_cast<int>(std::count(to.begin(), to.end(), ',')) + 1;
  // Counted before the cap, so friends who no longer earn coins still show in the report.
  SocialCounters::invited += invited;
  const int reward = InviteReward(invited, Modules::coinMaxInvite);
  Modules::totalCoin += reward;
  Modules::reportBonusCoins += reward;
  // The reward is at most what was left, so paying it cannot push the limit below zero.
  Modules::coinMaxInvite -= reward;
  // The coins and what is left to pay today reach the disk together: a quit
  // between two writes could otherwise pay the same invitations twice.
  SaveLoadData::FlushOnce oneWrite;
  Modules::SaveCoin();
  Modules::SaveCheckInviteFB();
}

// ---- The main page's buttons --------------------------------------------------------------

void SocialButtons::ButtonShareFacebook(GameObject* shareFBBox) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::CheckReceivedFB()) {
    Modules::ClickShareFB();
    return;
  }
  auto* dialog = shareFBBox ? shareFBBox->GetComponent<MessageShareFB>() : nullptr;
  if (!dialog) return;
  dialog->StartShowMessage();
  OpenDialog(shareFBBox);
}

void SocialButtons::ButtonInviteFacebook(GameObject* inviteFBBox) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::coinMaxInvite > 0) {
    auto* dialog = inviteFBBox ? inviteFBBox->GetComponent<MessageInviteFB>() : nullptr;
    if (!dialog) return;
    dialog->StartShowMessage();
    OpenDialog(inviteFBBox);
    return;
  }
  // With no handler the reply changes neither the coins nor SocialCounters::invited.
  SendInvitation(nullptr);
}

}  // namespace md
