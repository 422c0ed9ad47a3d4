/*
 * Runs a timed wait that unlocks a rewarded video and pays keys or hoverboards when the video
 * completes. Opening the dialog starts a repeating update, which turns the time since a stored
 * moment into a fill fraction and the click permission. Pressing the view button stores a new
 * moment before requesting the video, and the callback pays through PayVideoReward. The stored
 * moment is the wait's only state, so it carries on across launches.
 */
#include "store/cooldown_reward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "state/economy.h"
#include "localisation/all_languages.h"
#include "platform/adverts/adverts.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"
#include "state/modules_save.h"
#include "state/save_load_data.h"
#include "state/page_links.h"
#include "store/store_text.h"

namespace md {

namespace {

LocalDateTime Now() {
  return SaveServices::device ? SaveServices::device->Now() : Device::SystemNow();
}

// A stored moment is whole when all six parts exist and make a real moment.
bool StoredMomentIsWhole(std::string_view name) {
  // Without a store no moment counts as whole, so ElapsedSeconds tries to write a new one on each
  // call.
  Preferences* store = SaveLoadData::Store();
  if (!store) return false;
  for (const char* part : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
    if (!store->HasKey(std::string(name) + part)) return false;
  return IsValidDateTime(Modules::LoadOldDateTime(name));
}

}  // namespace

// The range's ends are rounded to whole numbers before the draw; without an engine the lower end
// is paid.
int PayVideoReward(FreeReward kind) {
  Random* random = Modules::engine ? &Modules::engine->GetRandom() : nullptr;
  const RangeF range = kind == FreeReward::kKey ? Modules::numberKeyBonus : Modules::numberSkisBonus;
  const int a = static_cast<int>(std::lround(range.min)), b = static_cast<int>(std::lround(range.max));
  int n = random ? random->Range(a, b) : a;
  if (kind == FreeReward::kKey) {
    Modules::totalKey += n;
    Modules::rewardKeysPaid += n;
    Modules::SaveKey();
    return n;
  }
  const int before = Modules::totalSkis;
  Modules::totalSkis = std::min(Modules::totalSkis + n, Modules::maxHoverboard);
  // The amount is recomputed after the cap, so the paid counter and the return value match what
  // was really added. Holding 8 with a cap of 10, a draw of 5 pays 2.
  n = std::max(0, Modules::totalSkis - before);
  Modules::rewardSkisPaid += n;
  Modules::SaveSkis();
  return n;
}

int CooldownReward::WaitSeconds() const {
  if (secondsCooldown > 0) return secondsCooldown;
  const Economy& e = Economy::Get();
  return Kind() == FreeReward::kKey ? e.cooldownKeySeconds : e.cooldownSkisSeconds;
}

// Milliseconds are added to the current time only, so the bar moves within a second: stored at
// 12:00:00 and read at 12:00:30.250, the result is 30.25. A negative result means the clock is now
// behind the stored moment, which UpdateTime handles.
double CooldownReward::ElapsedSeconds() {
  if (!StoredMomentIsWhole(MomentName())) Modules::SaveNewDateTime(MomentName());
  const LocalDateTime now = Now();
  return static_cast<double>(SecondsSinceEpoch(now) -
                             SecondsSinceEpoch(Modules::LoadOldDateTime(MomentName()))) +
         now.millisecond / 1000.0;
}

// Walks the whole tree under `container`, itself included, with an explicit stack. Children pushed
// last are visited first, so with several matches the one returned need not be the first in child
// order.
CooldownReward* CooldownReward::Find(GameObject* container, FreeReward kind) {
  if (!container) return nullptr;
  std::vector<GameObject*> stack = {container};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (auto* c = o->GetComponent<CooldownReward>(); c && c->Kind() == kind) return c;
    for (GameObject* child : o->Children()) stack.push_back(child);
  }
  return nullptr;
}

// Sets permission, status text and bar from one fraction so they can't disagree. At 0.5 the bar is
// half full and clicks are refused; at 1.2 clicks are allowed and the bar is clamped to full.
void CooldownReward::ShowFill(double fraction) {
  const bool ready = fraction >= 1;
  allowClick = ready;
  const int lang = Modules::indexLanguage;
  SetTextOn(textStatus, ready ? AllLanguages::menuClickView[lang] : AllLanguages::menuPleaseWait[lang],
            false);
  if (GameObject* bar = runProgress.Get())
    if (auto* picture = bar->GetComponent<UiPicture>())
      picture->fillAmount = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void CooldownReward::ShowMessageBox() {
  const int lang = Modules::indexLanguage;
  const bool key = Kind() == FreeReward::kKey;
  SetTextOn(textTitle, key ? AllLanguages::menuGetKeys[lang] : AllLanguages::menuGetHoverboard[lang], false);
  SetTextOn(textInfo, key ? AllLanguages::menuNoteKeys[lang] : AllLanguages::menuNoteHoverboard[lang], true);
  // Reopening an already open dialog would otherwise leave two repeating updates running.
  CancelCall("UpdateTime");
  // Unscaled: the dialog counts while the game is paused behind it. Scheduled
  // before the first update, which may close the dialog and cancel it.
  CallRepeating("UpdateTime", 1, 1, true);
  UpdateTime();
}

void CooldownReward::UpdateTime() {
  const double elapsed = ElapsedSeconds();
  if (elapsed < 0) {
    // The clock went back: the wait starts again from now.
    Modules::SaveNewDateTime(MomentName());
    ButtonCloseClick();
    return;
  }
  // After 30 seconds of a 120 second wait the fraction is 0.25.
  ShowFill(elapsed / static_cast<double>(WaitSeconds()));
}

void CooldownReward::ButtonViewAdsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!allowClick) return;
  allowClick = false;
  // The wait restarts on the press, not on payment, so a video left early or a missing advert
  // service still costs a full wait.
  Modules::SaveNewDateTime(MomentName());
  Modules::itemBonusViewAds = Kind() == FreeReward::kKey ? "Key" : "Skis";
  ShowFill(0);
  Adverts* ads = GetEngine().GetService<Adverts>();
  if (!ads) return;
  // The video may outlast the dialog, so the callback holds a checked reference instead of `this`;
  // if the dialog is gone, nothing is paid.
  ComponentRef<CooldownReward> self(this);
  ads->ShowRewardedVideo(MomentName(), [self](bool completed) {
    if (CooldownReward* dialog = self.Get()) dialog->CallReward(completed);
  });
}

void CooldownReward::CallReward(bool obj) {
  if (!obj) return;
  PayVideoReward(Kind());
  if (UiText* count = TextOn(textNumMenu))
    count->text = std::to_string(Kind() == FreeReward::kKey ? Modules::totalKey : Modules::totalSkis);
}

void CooldownReward::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  CancelCall("UpdateTime");
  CloseDialog(messageBox.Get());
}

}  // namespace md
