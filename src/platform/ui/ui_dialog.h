// Dialogs open by activating their object and firing "TriOpen", and close by
// firing "TriClose", whose end deactivates the object. Until dialogs have
// animators, UiDialog keeps that contract with a short scale on unscaled time
// (dialogs open while the game is paused).
#pragma once

#include <string_view>

#include "platform/engine/component.h"

namespace md {

class GameObject;

class UiDialog : public Component {
  MD_COMPONENT(UiDialog)
 public:
  float openSeconds = 0.15f;
  float closeSeconds = 0.12f;
  float closedScale = 0.85f;

  static void Describe(TypeBuilder<UiDialog>& t) {
    t.Field("openSeconds", &UiDialog::openSeconds)
        .Field("closeSeconds", &UiDialog::closeSeconds)
        .Field("closedScale", &UiDialog::closedScale);
  }

  // "TriOpen" or "TriClose"; other triggers are not a dialog's.
  void SetTrigger(std::string_view trigger);
  bool IsClosing() const { return state_ == State::kClosing; }
  bool IsOpening() const { return state_ == State::kOpening; }

  void Update() override;

 private:
  enum class State { kIdle, kOpening, kClosing };
  void SetScale(float s);
  State state_ = State::kIdle;
  float elapsed_ = 0;
};

// Activates `dialog` and fires "TriOpen".
void OpenDialog(GameObject* dialog);
// Fires "TriClose"; without a UiDialog the object is deactivated at once.
void CloseDialog(GameObject* dialog);

}  // namespace md
