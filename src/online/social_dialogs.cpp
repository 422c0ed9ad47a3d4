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

SocialClient* Social() {
  return Modules::engine ? Modules::engine->GetService<SocialClient>() : nullptr;
}

void SendInvitation(SocialHandler done) {
  SocialClient* social = Social();
  if (!social) return;
  const int lang = Modules::indexLanguage;
  social->SendInvitation(AllLanguages::menuMessageInvite[lang], kInviteRecipients, "",
                         AllLanguages::menuTitleInvite[lang], std::move(done));
}

void Close(Component& dialog) {
  CloseDialog(&dialog.Object());
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

}  // namespace

// ---- MessageShareFB ------------------------------------------------------------------------

void MessageShareFB::Describe(TypeBuilder<MessageShareFB>& t) {
  t.Field("textTitle", &MessageShareFB::textTitle)
      .Field("textNote", &MessageShareFB::textNote)
      .Field("textButton", &MessageShareFB::textButton)
      .Operation("ButtonShareClick", &MessageShareFB::ButtonShareClick)
      .Operation("ButtonCloseClick", &MessageShareFB::ButtonCloseClick);
}

void MessageShareFB::StartShowMessage() {
  SetLangText(textTitle.Get(), AllLanguages::menuShare, LangFont::kA);
  SetLangText(textNote.Get(), AllLanguages::menuNoteShare, LangFont::kB);
  SetLangText(textButton.Get(), AllLanguages::menuButtonShare, LangFont::kA);
}

void MessageShareFB::ButtonShareClick() {
  Modules::ClickShareFB();
  ButtonCloseClick();
}

void MessageShareFB::ButtonCloseClick() { Close(*this); }

// ---- MessageInviteFB -----------------------------------------------------------------------

void MessageInviteFB::Describe(TypeBuilder<MessageInviteFB>& t) {
  t.Field("textTitle", &MessageInviteFB::textTitle)
      .Field("textNote", &MessageInviteFB::textNote)
      .Field("textButton", &MessageInviteFB::textButton)
      .Operation("ButtonInviteClick", &MessageInviteFB::ButtonInviteClick)
      .Operation("ButtonCloseClick", &MessageInviteFB::ButtonCloseClick);
}

void MessageInviteFB::StartShowMessage() {
  SetLangText(textTitle.Get(), AllLanguages::menuInvite, LangFont::kA);
  SetLangText(textNote.Get(), AllLanguages::menuNoteInvite, LangFont::kB);
  SetLangText(textButton.Get(), AllLanguages::menuButtonInvite, LangFont::kA);
}

void MessageInviteFB::ButtonInviteClick() {
  SendInvitation(&MessageInviteFB::RewardInviteFB);
  // The dialog closes at once; the reward comes with the reply.
  ButtonCloseClick();
}

void MessageInviteFB::ButtonCloseClick() { Close(*this); }

int MessageInviteFB::InviteReward(int invited, int left) {
  if (invited <= 0 || left <= 0) return 0;
  const long long reward = static_cast<long long>(invited) * Modules::coinBonusInvite;
  return static_cast<int>(std::min<long long>(reward, left));
}

void MessageInviteFB::RewardInviteFB(const SocialResult& result) {
  nlohmann::json reply = nlohmann::json::parse(result.rawText, nullptr, false);
  std::string to;
  if (reply.is_object())
    if (auto it = reply.find("to"); it != reply.end() && it->is_string()) to = it->get<std::string>();
  if (to.empty()) return;
  const int invited = static_cast<int>(std::count(to.begin(), to.end(), ',')) + 1;
  SocialCounters::invited += invited;
  const int reward = InviteReward(invited, Modules::coinMaxInvite);
  Modules::totalCoin += reward;
  Modules::reportBonusCoins += reward;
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
  SendInvitation(nullptr);
}

}  // namespace md
