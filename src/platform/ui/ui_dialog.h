// Dialogs open by activating their object and firing "TriOpen", and close by
// firing "TriClose", whose end deactivates the object. A dialog with an
// Animator gets the triggers there, and its closing state's end event
// ("DeactiveBox") deactivates it; without one, UiDialog keeps the contract
// itself with a short scale on unscaled time (dialogs open while the game is
// paused).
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
  void OnAnimationEvent(std::string_view name) override;

  // The event a dialog's closing animation sends at its end.
  static constexpr std::string_view kClosedEvent = "DeactiveBox";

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
