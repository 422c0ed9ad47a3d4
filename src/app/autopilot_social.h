// The bot's part in the social network's screens (--autoplay): it accepts
// the local-account login, on the share card saves the picture, copies the
// link and closes, on the invitation list ticks the first account and sends
// (or cancels an empty list), and answers the main page's share and invite
// dialogs with their button. With `invite` it also presses the menu's invite
// button once, as soon as the player is logged in, before its first run.
#pragma once

namespace md {

class Engine;
class GameObject;

class AutopilotSocial {
 public:
  void SetInvite(bool invite) { invite_ = invite; }
  // The button to press this frame, or null. `hold` is set while the menu
  // should wait (a screen is open, or the invitation is still to be sent).
  GameObject* Next(Engine& engine, bool inMenu, bool* hold);

 private:
  bool invite_ = false;
  bool inviteAsked_ = false;
  int waited_ = 0;    // frames the current screen has been open
  int step_ = 0;      // presses made on the current screen
  const GameObject* screen_ = nullptr;
  int loginWait_ = 0;  // frames spent waiting for the login before inviting
};

}  // namespace md
