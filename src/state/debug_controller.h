// The frame-rate overlay: appends a reading every second and keeps the last
// thirty lines.
#pragma once

#include "platform/engine/component.h"

namespace md {

class DebugController : public Component {
  MD_COMPONENT(DebugController)

 public:
  static constexpr int kMaxLines = 30;

  ObjectRef textDebug;  // carries a TextDisplay
  bool checkFPS = true;

  static void Describe(TypeBuilder<DebugController>& t) {
    t.Field("textDebug", &DebugController::textDebug)
        .Field("checkFPS", &DebugController::checkFPS)
        .Operation("ShowFPS", &DebugController::ShowFPS)
        .Operation("ClearText", &DebugController::ClearText);
  }

  void OnCreate() override;
  void Start() override;
  void ShowFPS();
  void ClearText();
};

}  // namespace md
