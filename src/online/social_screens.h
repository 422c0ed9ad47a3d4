// The stand-in network's own screens, shown when its client asks
// (SocialScreens): the local account (first name, portrait, what each
// permission shares), the share card (title, description and icon; the
// picture saved as a PNG, the store address copied) and the invitation list
// (tick boxes, "Send", cancel). Each screen answers its caller exactly once:
// with the choice, or as closed when the player closes it or the screen goes
// away with its scene.
//
// SocialScreensHost registers the three with the engine while it exists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/sprite_assets.h"
#include "platform/social/social_client.h"

namespace md {

struct Image;

class SocialLoginScreen : public Component {
  MD_COMPONENT(SocialLoginScreen)
 public:
  static constexpr int kPortraits = 6;  // the network's built-in portraits
  ObjectRef textTitle, textName, textPortrait, textAccept, textClose;
  ObjectRef nameField;                  // a UiInputField
  std::vector<ObjectRef> portraits;     // buttons, one per portrait
  std::vector<ObjectRef> permissionLines;  // texts, one per permission asked
  Color colorChosen{1, 0.84f, 0.25f, 1}, colorOther{1, 1, 1, 0};
  int portrait = 0;

  static void Describe(TypeBuilder<SocialLoginScreen>& t);
  void Show(const std::vector<std::string>& permissions,
            std::function<void(const SocialScreens::LoginChoice&)> done);
  void ButtonAcceptClick();
  void ButtonCloseClick();
  void ChoosePortrait(int index);
  void OnDestroy() override;
  // The sentence that says what `permission` shares; empty for none known.
  static const std::string& PermissionText(const std::string& permission);

 private:
  void Finish(bool accepted);
  std::function<void(const SocialScreens::LoginChoice&)> done_;
};

class SocialShareScreen : public Component {
  MD_COMPONENT(SocialShareScreen)
 public:
  // D/shares: where "Save picture" writes (set at start-up).
  static inline std::string sharesFolder;
  ObjectRef textTitle, cardTitle, cardDescription, cardLink, cardIcon, textSave, textCopy,
      textStatus;

  static void Describe(TypeBuilder<SocialShareScreen>& t);
  void Show(const SocialScreens::ShareCard& card, std::function<void()> closed);
  void ButtonSavePictureClick();
  void ButtonCopyLinkClick();
  void ButtonCloseClick();
  void OnDestroy() override;

  // What the last save wrote and the last copy copied (empty: nothing yet).
  const std::string& SavedPath() const { return savedPath_; }
  const std::string& CopiedLink() const { return copiedLink_; }
  // The first "share-N.png" not yet in `folder`.
  static std::string NextPicturePath(const std::string& folder);
  // The card's picture when none could be fetched: the game's badge.
  static Image BadgePicture();

 private:
  Routine FetchIcon(std::string url, int show);
  void Finish();
  SocialScreens::ShareCard card_;
  std::shared_ptr<Image> icon_;
  std::function<void()> closed_;
  std::string savedPath_, copiedLink_;
  int show_ = 0;
};

class SocialInviteScreen : public Component {
  MD_COMPONENT(SocialInviteScreen)
 public:
  static constexpr size_t kMaxCandidates = 100;
  ObjectRef textTitle, textMessage, textSend, textCancel, textEmpty;
  ObjectRef content;  // its child "Item" is the row template (a button with "Tick" and "Name")
  ObjectRef buttonSend;
  Color colorTicked{0.25f, 0.75f, 0.3f, 1}, colorUnticked{1, 1, 1, 1};

  static void Describe(TypeBuilder<SocialInviteScreen>& t);
  void Show(const std::string& title, const std::string& message,
            const std::vector<SocialScreens::InviteCandidate>& candidates,
            std::function<void(const std::vector<std::string>&)> done);
  void ToggleRow(int index);
  void ButtonSendClick();
  void ButtonCancelClick();
  void OnDestroy() override;
  const std::vector<bool>& Ticked() const { return ticked_; }
  int RowCount() const { return static_cast<int>(ids_.size()); }

 private:
  void Finish(std::vector<std::string> ids);
  void RefreshRow(int index);
  std::vector<std::string> ids_;
  std::vector<bool> ticked_;
  std::vector<ObjectRef> rows_;
  std::function<void(const std::vector<std::string>&)> done_;
};

class SocialScreensHost : public Component, public SocialScreens {
  MD_COMPONENT(SocialScreensHost)
 public:
  ObjectRef loginScreen, shareScreen, inviteScreen;
  // Screens shown since the start, for the autopilot and the report.
  static inline int shown = 0;

  static void Describe(TypeBuilder<SocialScreensHost>& t);
  void OnCreate() override;
  void OnDestroy() override;

  void ShowLogin(const std::vector<std::string>& permissions,
                 std::function<void(const LoginChoice&)> done) override;
  void ShowShare(const ShareCard& card, std::function<void()> closed) override;
  void ShowInvite(const std::string& title, const std::string& message,
                  const std::vector<InviteCandidate>& candidates,
                  std::function<void(const std::vector<std::string>&)> done) override;

  // The host of the scene, or null.
  static SocialScreensHost* Find();
};

}  // namespace md
