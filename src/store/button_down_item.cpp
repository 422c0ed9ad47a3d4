/*
 * Animates one list row between two heights and moves the scrolled content along when the row was
 * tapped low on the screen. A tap only sets direction, step counter and running flag; PhysicsStep
 * does the resizing and alone flips statusOpen, at the end. OnCreate must run first, since it
 * caches the step size, the scroll view's settings and the row's rectangle.
 */
#include "store/button_down_item.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_scroll_view.h"
#include "state/modules.h"

namespace md {

UiScrollView* ButtonDownItem::Scroll() const {
  GameObject* o = myScrollrect.Get();
  return o ? o->GetComponent<UiScrollView>() : nullptr;
}

void ButtonDownItem::OnCreate() {
  if (UiScrollView* scroll = Scroll()) {
    originElas_ = scroll->elasticity;
    originDeceler_ = scroll->decelerationRate;
  }
  // With heights 80 and 160 over 10 steps, each step is 8. It is computed once here, so later
  // changes to the heights or timeRun don't reach it. A timeRun of 0 gives step 0, and the first
  // physics step jumps to the final height.
  stepRun_ = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
  GameObject* parent = Object().Parent();
  GameObject* row = parent ? parent->Parent() : nullptr;
  layoutEdit_ = row ? row->GetComponent<RectTransform>() : nullptr;
}

void ButtonDownItem::ButtonClick() {
  if (!statusOpen)
    ButtonDown();
  else if (!mesRun_)
    StartCollapse();
}

void ButtonDownItem::ButtonDown() {
  if (mesRun_) return;
  typeRun_ = 1;
  mesRun_ = true;
  runTime_ = 0;
  // Elasticity and deceleration stay at zero while the row opens, so the scroll view's own motion
  // doesn't compete with the shift made in PhysicsStep. The values cached in OnCreate return when
  // opening ends.
  if (UiScrollView* scroll = Scroll()) {
    scroll->elasticity = 0;
    scroll->decelerationRate = 0;
  }
  pullUp_ = false;
  if (GameObject* note = objNote.Get()) note->SetActive(true);
  Input* input = GetEngine().GetService<Input>();
  if (input && input->TouchCount() > 0 && input->ScreenHeight() > 0) {
    float y = input->GetTouch(0).position.y * Modules::KTCScenes.y /
              static_cast<float>(input->ScreenHeight());
    pullUp_ = y < pointWorld;
  }
  CloseItemOther();
}

void ButtonDownItem::ButtonUp() {
  if (!mesRun_) StartCollapse();
}

void ButtonDownItem::StartCollapse() {
  typeRun_ = -1;
  mesRun_ = true;
  runTime_ = 0;
}

void ButtonDownItem::CloseItemOther() {
  GameObject* list = listItems.Get();
  if (!list) return;
  for (GameObject* row : list->Children()) {
    GameObject* elements = Modules::GetChildObject(row, "AllElements");
    GameObject* down = elements ? Modules::GetChildObject(elements, "ButDown") : nullptr;
    auto* other = down ? down->GetComponent<ButtonDownItem>() : nullptr;
    if (other && other != this && other->statusOpen && !other->mesRun_) other->StartCollapse();
  }
}

void ButtonDownItem::PhysicsStep() {
  if (!mesRun_) return;
  if (runTime_ < timeRun) {
    ++runTime_;
    const float step = static_cast<float>(typeRun_) * stepRun_;
    if (layoutEdit_) layoutEdit_->sizeDelta.y += step;
    // statusOpen stays true throughout a collapse, so the content shifts only during opening.
    if (GameObject* content = objParent.Get(); content && !statusOpen && pullUp_)
      if (auto* rt = content->GetComponent<RectTransform>())
        rt->anchoredPosition = {0, rt->anchoredPosition.y + step};
  }
  if (runTime_ < timeRun) return;
  // The end lands on the exact height, whatever the steps added up to.
  if (typeRun_ > 0) {
    if (layoutEdit_) layoutEdit_->sizeDelta.y = maxHeightItem;
    statusOpen = true;
    if (UiScrollView* scroll = Scroll()) {
      scroll->elasticity = originElas_;
      scroll->decelerationRate = originDeceler_;
    }
  } else {
    if (layoutEdit_) layoutEdit_->sizeDelta.y = minHeightItem;
    statusOpen = false;
    if (GameObject* note = objNote.Get()) note->SetActive(false);
  }
  mesRun_ = false;
  pullUp_ = false;
}

}  // namespace md
