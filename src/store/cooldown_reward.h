// The two free-reward dialogs of the menu, "GET KEYS" (CooldownKey) and
// "GET HOVERBOARD" (CooldownSkis): one class with two sets of values. A bar
// fills while the wait since the last reward passes (measured on the device
// clock between launches); once it is full the view button asks for a
// rewarded video, and only a video watched to the end pays.
//
// Each dialog asks for its own video with its own callback and pays its own
// kind, so with both dialogs (and the leaderboard's double coins) alive a
// completed video pays exactly once, and only the dialog that asked. The
// press clears allowClick at once, so a double press asks for one video.
//
// A clock set back before the stored moment restarts the wait and closes the
// dialog; the stock is kept (a daylight-saving change must not cost the
// player their keys or bought hoverboards).
#pragma once

#include <string_view>

#include "platform/engine/component.h"

namespace md {

enum class FreeReward { kKey, kSkis };

// What a watched video pays: keys or hoverboards drawn from the record's
// reward range, hoverboards capped; saved at once. Returns the amount added.
int PayVideoReward(FreeReward kind);

class CooldownReward : public Component {
 public:
  int secondsCooldown = 0;  // 0: the economy table's wait
  ObjectRef runProgress;    // a picture filled with the wait
  ObjectRef textNumMenu;    // the menu's counter of the item
  ObjectRef messageBox;     // the dialog
  ObjectRef textTitle, textInfo, textStatus;
  bool allowClick = false;

  static void Describe(TypeBuilder<CooldownReward>& t) {
    t.Field("secondsCooldown", &CooldownReward::secondsCooldown)
        .Field("runProgress", &CooldownReward::runProgress)
        .Field("textNumMenu", &CooldownReward::textNumMenu)
        .Field("messageBox", &CooldownReward::messageBox)
        .Field("textTitle", &CooldownReward::textTitle)
        .Field("textInfo", &CooldownReward::textInfo)
        .Field("textStatus", &CooldownReward::textStatus)
        .Operation("ShowMessageBox", &CooldownReward::ShowMessageBox)
        .Operation("UpdateTime", &CooldownReward::UpdateTime)
        .Operation("ButtonViewAdsClick", &CooldownReward::ButtonViewAdsClick)
        .Operation("ButtonCloseClick", &CooldownReward::ButtonCloseClick);
  }

  // Fills the dialog and starts the once-a-second update.
  void ShowMessageBox();
  void UpdateTime();
  void ButtonViewAdsClick();
  // The video's outcome (true: watched to the end).
  void CallReward(bool obj);
  void ButtonCloseClick();

  virtual FreeReward Kind() const = 0;
  // The stored moment's name ("GetKey", "GetSkis").
  std::string_view MomentName() const { return Kind() == FreeReward::kKey ? "GetKey" : "GetSkis"; }
  int WaitSeconds() const;
  // Seconds since the stored moment (a missing or impossible one is stored
  // afresh first, so it reads 0).
  double ElapsedSeconds();

  // The dialog that asks the menu for it on `container` (null: none).
  static CooldownReward* Find(GameObject* container, FreeReward kind);

 private:
  void ShowFill(double fraction);
};

class CooldownKey final : public CooldownReward {
  MD_COMPONENT(CooldownKey)
 public:
  static void Describe(TypeBuilder<CooldownKey>& t) { t.Inherit<CooldownReward>(); }
  FreeReward Kind() const override { return FreeReward::kKey; }
};

class CooldownSkis final : public CooldownReward {
  MD_COMPONENT(CooldownSkis)
 public:
  static void Describe(TypeBuilder<CooldownSkis>& t) { t.Inherit<CooldownReward>(); }
  FreeReward Kind() const override { return FreeReward::kSkis; }
};

}  // namespace md
