// Pausing a run and resuming it: the pause dialog stops the engine clock (the
// whole run stands still, nothing advances at time scale 0), and resuming
// counts 3, 2, 1, 0 on unscaled time before the clock runs again. Home from
// the pause dialog abandons the run, banking its best score and coins.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace md {

class MessagePauseGame : public Component {
  MD_COMPONENT(MessagePauseGame)
 public:
  ObjectRef countTimeResume;  // the resume countdown dialog (MessageTimeCount)
  ObjectRef effectCount;      // template of the countdown number
  ObjectRef butShareVideo, butSetting;
  ObjectRef textSetting, textGoHome, textButUpVideo;
  ObjectRef textResume;  // the resume button: "PLAY"

  static void Describe(TypeBuilder<MessagePauseGame>& t);

  // After the main page has opened the dialog: stops the clock.
  void ShowMessageBox();
  // Resume: the dialog closes and the countdown starts (the clock stays stopped).
  void ButtonCloseClick();
  void ButtonHomeClick();
  void UpdateLanguages();

  void OnEnable() override;
  void Update() override;

 private:
  bool answered_ = false;  // resume or home taken for this pause
  int language_ = -1;
};

class MessageTimeCount : public Component {
  MD_COMPONENT(MessageTimeCount)
 public:
  ObjectRef effectTimeShow;   // template of the countdown number
  Vec3 pointShow{0, -35, 0};  // where the number stands in the dialog
  int numberBegin = 3;
  ObjectRef textStartIn;

  static void Describe(TypeBuilder<MessageTimeCount>& t);
  void StartCount();
  void Update() override;

 private:
  ObjectRef number_;  // the number counting now
  int language_ = -1;
};

// The countdown number: each cycle of its animation (on unscaled time) sends
// "UpdateValueCount"; at 0 the clock runs again and the countdown closes.
class UpdateCountTime : public Component {
  MD_COMPONENT(UpdateCountTime)
 public:
  ObjectRef parentMe;  // the countdown dialog, closed at the end
  int timeBegin = 3;
  ObjectRef myText;  // null: the text on this object

  static void Describe(TypeBuilder<UpdateCountTime>& t);
  void Start() override;
  void OnAnimationEvent(std::string_view name) override;

  // Shows `from` and counts down from it.
  void Begin(GameObject* parent, int from);
  void UpdateValueCount();

 private:
  void Show();
  bool done_ = false;
};

}  // namespace md
