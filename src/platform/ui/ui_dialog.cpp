/*
 * Runs a dialog's opening and closing. The free functions choose who animates: an animator with a
 * controller if the object also has a UiDialog, else the UiDialog itself, else nobody. The
 * built-in animation is a small state machine: a trigger sets the state and zeroes the elapsed
 * time, Update scales the object from there, and the end of closing switches it off.
 */
#include "platform/ui/ui_dialog.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/engine/engine.h"

namespace md {

void UiDialog::SetScale(float s) {
  Object().GetTransform().SetLocalScale({s, s, 1});
}

void UiDialog::SetTrigger(std::string_view trigger) {
  if (trigger == "TriOpen") {
    state_ = State::kOpening;
    elapsed_ = 0;
    SetScale(closedScale);
  } else if (trigger == "TriClose") {
    state_ = State::kClosing;
    elapsed_ = 0;
  }
}

void UiDialog::OnAnimationEvent(std::string_view name) {
  if (name == kClosedEvent) Object().SetActive(false);
}

void UiDialog::Update() {
  if (state_ == State::kIdle) return;
  elapsed_ += GetEngine().GetClock().UnscaledDeltaTime();
  float length = state_ == State::kOpening ? openSeconds : closeSeconds;
  // A length of 0 finishes in this update and is never divided by.
  float t = length > 0 ? std::min(1.0f, elapsed_ / length) : 1;
  if (state_ == State::kOpening) {
    // With the default values, 0.075 of 0.15 seconds gives t 0.5 and scale 0.85 + 0.15 × 0.5 =
    // 0.925.
    SetScale(closedScale + (1 - closedScale) * t);
    if (t >= 1) state_ = State::kIdle;
  } else {
    SetScale(1 + (closedScale - 1) * t);
    if (t >= 1) {
      state_ = State::kIdle;
      // Back to full size first, so a later activation without a trigger does not show the dialog
      // shrunk.
      SetScale(1);
      Object().SetActive(false);
    }
  }
}

namespace {
// The dialog's animator, when it has one with a controller and a UiDialog to
// hear the closing state's end event.
Animator* DialogAnimator(GameObject* dialog) {
  if (!dialog->GetComponent<UiDialog>()) return nullptr;
  auto* animator = dialog->GetComponent<Animator>();
  return animator && animator->controller ? animator : nullptr;
}
}  // namespace

void OpenDialog(GameObject* dialog) {
  if (!dialog) return;
  dialog->SetActive(true);
  if (Animator* animator = DialogAnimator(dialog))
    animator->SetTrigger("TriOpen");
  else if (auto* d = dialog->GetComponent<UiDialog>())
    d->SetTrigger("TriOpen");
}

void CloseDialog(GameObject* dialog) {
  if (!dialog || !dialog->ActiveSelf()) return;
  // Active itself but under an inactive parent, it is not on show, so it goes without an
  // animation.
  if (!dialog->ActiveInHierarchy()) {
    dialog->SetActive(false);
    return;
  }
  // With an animator, the closing state's end event deactivates the dialog.
  if (Animator* animator = DialogAnimator(dialog))
    animator->SetTrigger("TriClose");
  else if (auto* d = dialog->GetComponent<UiDialog>())
    d->SetTrigger("TriClose");
  else
    dialog->SetActive(false);
}

}  // namespace md
