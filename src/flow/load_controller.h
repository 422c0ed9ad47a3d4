// The loading screen: hands the pools to the shared record, has the segment
// pool build itself (and the renderer warm its shaders up) while the progress
// bar fills and blends its colour, plays the closing effect when the bar is
// full and then opens the game scene. The pools survive the change of scene.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/ui_picture.h"

namespace md {

class SegmentPoolBuild;

class LoadController : public Component {
  MD_COMPONENT(LoadController)

 public:
  static constexpr float kRunDelay = 1;        // seconds before the pool starts
  static constexpr float kCheckEvery = 0.02f;  // seconds between progress checks
  static constexpr float kNextSceneDelay = 1.2f;

  std::string nameSceneLoad = "MainGame";
  ObjectRef poolTerrains;  // carries the pool builder
  ObjectRef poolOthers;    // the pick-ups in the air and their effects
  ComponentRef<UiPicture> imgProgress;
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 1};
  ObjectRef effectPanel;      // carries a component with a CallClose operation
  bool startOnStart = false;  // CallStart when the screen starts, for scenes with no other caller

  static void Describe(TypeBuilder<LoadController>& t) {
    t.Field("nameSceneLoad", &LoadController::nameSceneLoad)
        .Field("poolTerrains", &LoadController::poolTerrains)
        .Field("poolOthers", &LoadController::poolOthers)
        .Field("imgProgress", &LoadController::imgProgress)
        .Field("colorStart", &LoadController::colorStart)
        .Field("colorEnd", &LoadController::colorEnd)
        .Field("effectPanel", &LoadController::effectPanel)
        .Field("startOnStart", &LoadController::startOnStart)
        .Operation("CallStart", &LoadController::CallStart)
        .Operation("CallRun", &LoadController::CallRun)
        .Operation("CheckProgress", &LoadController::CheckProgress)
        .Operation("NextScene", &LoadController::NextScene);
  }

  void Start() override;
  void CallStart();
  void CallRun();
  void CheckProgress();
  void NextScene();

 private:
  SegmentPoolBuild* Pool() const;
};

}  // namespace md
