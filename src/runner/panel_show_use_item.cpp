/*
 * Runs the on-screen countdown of one power-up in use and, when it runs out, takes the power-up
 * off the runner. SetUp must come before Start, because Start draws the duration from the range
 * SetUp stored. PhysicsStep then counts steps and shrinks the bar; at the end SetClosePanel plays
 * the closing animation, and DestroyPanel follows 0.3 seconds later. Sibling panels share the slot
 * numbering, so a panel that closes this way moves those beyond it down.
 */
#include "runner/panel_show_use_item.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_display.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_panel_body.h"
#include "platform/ui/ui_picture.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

namespace md {

void PanelShowUseItem::Describe(TypeBuilder<PanelShowUseItem>& t) {
  t.Field("numberSlot", &PanelShowUseItem::numberSlot)
      .Field("codeItemNow", &PanelShowUseItem::codeItemNow)
      .Field("handleContent", &PanelShowUseItem::handleContent)
      .Field("slotHeight", &PanelShowUseItem::slotHeight)
      .Field("pushStart", &PanelShowUseItem::pushStart)
      .Operation("DestroyPanel", &PanelShowUseItem::DestroyPanel);
}

// A null icon leaves the picture already on the panel in place.
void PanelShowUseItem::SetUp(int slot, TypeItems code, RangeF time,
                             const std::shared_ptr<const Sprite>& icon, const std::string& number) {
  numberSlot = slot;
  codeItemNow = code;
  timeUseItem = time;
  Place();
  if (GameObject* o = Modules::GetChildObject(&Object(), "Icon"))
    if (auto* picture = o->GetComponent<UiPicture>(); picture && icon) picture->SetSprite(icon);
  if (GameObject* o = Modules::GetChildObject(&Object(), "RunTime"))
    if (auto* picture = o->GetComponent<UiPicture>()) picture->fillAmount = 1;
  if (GameObject* o = Modules::GetChildObject(&Object(), "Number"))
    if (auto* text = o->GetComponent<TextDisplay>()) text->SetText(number);
}

void PanelShowUseItem::Place() {
  // The division drops the remainder, so slots 0 and 1 share height 0, and slots 2 and 3 sit at
  // one slotHeight.
  if (auto* rect = Object().GetComponent<RectTransform>())
    rect->anchoredPosition.y = slotHeight * static_cast<float>(numberSlot / 2);
}

void PanelShowUseItem::Push() {
  if (auto* body = Object().GetComponent<UiPanelBody>()) body->AddForce(pushStart);
}

void PanelShowUseItem::Start() {
  Push();
  ResetTime(timeUseItem);
  if (GameObject* o = Modules::GetChildObject(&Object(), "RunTime"))
    imgProgressBar_ = o->GetComponent<UiPicture>();
}

void PanelShowUseItem::ResetTime(RangeF newTime) {
  timeUseItem = newTime;
  // The random draw is rounded to whole seconds before it becomes a count of steps.
  const float seconds = std::round(GetEngine().GetRandom().Range(newTime.min, newTime.max));
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
  // A renewal in the moment of closing keeps the panel.
  if (closing_) {
    closing_ = false;
    CancelCall("DestroyPanel");
  }
}

float PanelShowUseItem::Remaining() const {
  // Without this check a panel with no duration would divide by zero. With 125 of 500 steps run,
  // the result is 0.75.
  if (totalTime <= 0) return 0;
  return std::clamp(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime), 0.0f,
                    1.0f);
}

void PanelShowUseItem::PhysicsStep() {
  // This path skips DestroyPanel, so neither the runner nor the other slots are touched.
  if (Modules::statusGame == StatusGame::over) {
    // The power-up ends with the run; the revive clears the flags.
    closing_ = true;
    GetEngine().Destroy(&Object());
    return;
  }
  if (closing_) return;
  if (runTimeCool >= totalTime) {
    if (imgProgressBar_) imgProgressBar_->fillAmount = 0;
    SetClosePanel();
    return;
  }
  const bool flightItem = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
  const bool held = Modules::useRocket || Modules::useJumper || Modules::useCable ||
                    Modules::statusGame != StatusGame::play;
  // Flight timers count even while a flight or a pause in play holds the others still.
  if (flightItem || !held) ++runTimeCool;
  if (imgProgressBar_) imgProgressBar_->fillAmount = Remaining();
}

void PanelShowUseItem::SetClosePanel() {
  // A second call would queue a second DestroyPanel.
  if (closing_) return;
  closing_ = true;
  if (auto* a = Object().GetComponent<Animator>()) a->SetTrigger("TriClose");
  CallLater("DestroyPanel", 0.3f);
}

void PanelShowUseItem::DestroyPanel() {
  if (handleContent) {
    GameObject* runner = Modules::mainCharacter.Get();
    if (auto* hero = runner ? runner->GetComponent<HeroController>() : nullptr) {
      switch (codeItemNow) {
        case TypeItems::sneaker:
          hero->RemovePowerItem();
          break;
        case TypeItems::magnet:
          hero->RemoveMagnetItem(true);
          break;
        case TypeItems::xpoint:
          hero->RemoveXPointItem();
          break;
        case TypeItems::hoverboard:
          hero->RemoveSkisItem(true);
          break;
        default:
          // The flights end at the fall their hover turns into.
          break;
      }
    }
  }
  if (GameObject* parent = Object().Parent())
    for (GameObject* other : parent->Children()) {
      if (other == &Object()) continue;
      auto* panel = other->GetComponent<PanelShowUseItem>();
      // Slots of equal parity form one stack: when slot 1 goes, 3 becomes 1 and 5 becomes 3, while
      // 0, 2 and 4 stay.
      if (!panel || panel->numberSlot % 2 != numberSlot % 2 || panel->numberSlot <= numberSlot) continue;
      panel->numberSlot -= 2;
      panel->Push();
    }
  GetEngine().Destroy(&Object());
}

// Only marks the time as used up; the next PhysicsStep starts the closing. Passing false leaves
// the runner's power-up alone. A ResetTime before that step zeroes the count and so keeps the
// panel.
void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  runTimeCool = totalTime;
}

}  // namespace md
