/*
 * Picks the button the bot should tap next on the social screens and dialogs, and tells the caller
 * through `hold` whether to keep from doing anything else. One open screen is followed at a time:
 * a look of kScreenLook calls precedes each press, and the press count decides which button comes
 * next. With nothing open, it starts the invitation from the menu once, waiting a limited time for
 * the login.
 */
#include "app/autopilot_social.h"

#include <initializer_list>
#include <vector>

#include "flow/page_main_game.h"
#include "online/social_screens.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/social/social_client.h"
#include "platform/ui/ui_button.h"
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {

namespace {

// Frames a screen is left to open (and be seen) before each press.
constexpr int kScreenLook = 30;
// How long the invitation waits for the login before the runs go ahead.
constexpr int kMaxLoginWait = 3600;

bool Shown(const GameObject* o) { return o && o->ActiveInHierarchy(); }

// The first usable button under `root` called `name`.
GameObject* Button(GameObject* root, const char* name) {
  if (!root) return nullptr;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // An inactive object hides its whole subtree from the search, so a button under a closed panel
    // is not returned.
    if (!o->ActiveInHierarchy()) continue;
    if (auto* b = o->GetComponent<UiButton>(); b && b->interactable && o->Name() == name) return o;
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
  return nullptr;
}

}  // namespace

GameObject* AutopilotSocial::Next(Engine& engine, bool inMenu, bool* hold) {
  *hold = false;
  SocialScreensHost* host = SocialScreensHost::Find();
  auto* page = dynamic_cast<PageMainGame*>(FindMainPage());
  GameObject* open = nullptr;
  for (GameObject* candidate :
       {host ? host->loginScreen.Get() : nullptr, host ? host->shareScreen.Get() : nullptr,
        host ? host->inviteScreen.Get() : nullptr, page ? page->shareFBBox.Get() : nullptr,
        page ? page->inviteFBBox.Get() : nullptr})
    if (Shown(candidate)) open = candidate;
  // When several are shown, the last in the list wins. Outside the menu `hold` stays false, so the
  // caller can go on between presses.
  if (open) {
    *hold = inMenu;
    if (open != screen_) {
      screen_ = open;
      waited_ = step_ = 0;
    }
    if (++waited_ < kScreenLook) return nullptr;
    // Each press restarts the look: presses fall on calls 30, 60, 90, with step_ at 1, 2, 3. On
    // the share screen that is save, copy, close; a missing button goes straight to Close.
    waited_ = 0;
    ++step_;
    if (open == host->loginScreen.Get()) return Button(open, "Accept");
    if (open == host->shareScreen.Get()) {
      if (step_ == 1)
        if (GameObject* b = Button(open, "SavePicture")) return b;
      if (step_ == 2)
        if (GameObject* b = Button(open, "CopyLink")) return b;
      return Button(open, "Close");
    }
    if (open == host->inviteScreen.Get()) {
      // An Item is tapped only if Send is not usable on the first press; if it still is not on the
      // second, the screen is cancelled.
      if (GameObject* send = Button(open, "Send")) return send;
      if (step_ == 1)
        if (GameObject* first = Button(open, "Item")) return first;
      return Button(open, "Cancel");
    }
    return Button(open, "Apply");
  }
  // Forgetting the screen makes the same one start again at step 1 when it reopens.
  screen_ = nullptr;
  // Another dialog of the menu (the first-run notice) is the menu's own to close first.
  if (!invite_ || inviteAsked_ || !inMenu || !page || !page->CheckNoMessageShow()) return nullptr;
  auto* client = engine.GetService<SocialClient>();
  // The count is not reset here, so after kMaxLoginWait calls the menu is no longer held, though a
  // later login still brings the invitation.
  if (!client || !client->IsLoggedIn() || Modules::coinMaxInvite <= 0) {
    *hold = client && ++loginWait_ < kMaxLoginWait;
    return nullptr;
  }
  // Set before the button is looked up, so there is one attempt even if none is found.
  inviteAsked_ = true;
  *hold = true;
  return Button(page->containUIMenu.Get(), "ButtonInviteFB");
}

}  // namespace md
