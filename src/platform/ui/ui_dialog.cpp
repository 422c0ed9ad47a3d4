#include "platform/ui/ui_dialog.h"

#include <algorithm>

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

void UiDialog::Update() {
  if (state_ == State::kIdle) return;
  elapsed_ += GetEngine().GetClock().UnscaledDeltaTime();
  float length = state_ == State::kOpening ? openSeconds : closeSeconds;
  float t = length > 0 ? std::min(1.0f, elapsed_ / length) : 1;
  if (state_ == State::kOpening) {
    SetScale(closedScale + (1 - closedScale) * t);
    if (t >= 1) state_ = State::kIdle;
  } else {
    SetScale(1 + (closedScale - 1) * t);
    if (t >= 1) {
      state_ = State::kIdle;
      SetScale(1);
      Object().SetActive(false);
    }
  }
}

void OpenDialog(GameObject* dialog) {
  if (!dialog) return;
  dialog->SetActive(true);
  if (auto* d = dialog->GetComponent<UiDialog>()) d->SetTrigger("TriOpen");
}

void CloseDialog(GameObject* dialog) {
  if (!dialog || !dialog->ActiveSelf()) return;
  if (auto* d = dialog->GetComponent<UiDialog>(); d && dialog->ActiveInHierarchy())
    d->SetTrigger("TriClose");
  else
    dialog->SetActive(false);
}

}  // namespace md
