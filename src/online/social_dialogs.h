// The share and invite dialogs of the main page and what its two buttons do.
// Each dialog has a title, a note and a button caption, and opens and closes
// with "TriOpen" and "TriClose" like every dialog. A share unlocks the reward
// character once; an invitation pays coins per friend it reached, up to what
// invitations may still pay today (Modules::coinMaxInvite).
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace md {

class LangList;
struct SocialResult;

// What the two dialogs share: their three labels and their close.
class MessageSocialOffer : public Component {
 public:
  ObjectRef textTitle, textNote, textButton;

  static void Describe(TypeBuilder<MessageSocialOffer>& t);
  void ButtonCloseClick();

 protected:
  void ShowTexts(const LangList& title, const LangList& note, const LangList& button);
};

class MessageShareFB : public MessageSocialOffer {
  MD_COMPONENT(MessageShareFB)
 public:
  static void Describe(TypeBuilder<MessageShareFB>& t);
  void StartShowMessage();
  void ButtonShareClick();
};

class MessageInviteFB : public MessageSocialOffer {
  MD_COMPONENT(MessageInviteFB)
 public:
  static void Describe(TypeBuilder<MessageInviteFB>& t);
  void StartShowMessage();
  void ButtonInviteClick();
  // Pays for the ids the reply's "to" lists; a cancelled invitation lists none.
  static void RewardInviteFB(const SocialResult& result);
  // The coins `invited` friends pay with `left` still payable today.
  static int InviteReward(int invited, int left);
};

// The main page's share and invite buttons, given the page's dialogs.
struct SocialButtons {
  // Shares at once when the reward character is owned; else the dialog.
  static void ButtonShareFacebook(GameObject* shareFBBox);
  // The dialog while invitations still pay today; else an invitation at
  // once, which pays nothing.
  static void ButtonInviteFacebook(GameObject* inviteFBBox);
};

}  // namespace md
