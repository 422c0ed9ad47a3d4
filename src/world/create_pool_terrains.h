// The segment pool: one copy of a segment template for every code of every
// scene, built one copy per physics step on the loading screen so that its
// progress bar shows real progress. The pool object survives the change to
// the game scene; its copies are never destroyed, only laid and recycled.
//
// Lifetimes: the authored lists are the scene's; everything built lives for
// the whole launch.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "state/segment_pool_build.h"
#include "world/list_terrain.h"

namespace md {

class TerrainInformation;

class CreatePoolTerrains : public Component, public SegmentPoolBuild {
  MD_COMPONENT(CreatePoolTerrains)

 public:
  // Authored.
  std::vector<ObjectRef> listTypeTerrain;         // the segment templates
  std::vector<ListCodeTerrain> listSceneTerrain;  // one code list per scene
  // Built.
  std::vector<ListUseTerrain> listUseTerrain;  // one list of copies per scene
  int totalObject = 0;                         // codes over all scenes
  int runTime = 0;                             // copies built so far
  bool mesStart = false;
  int indexI = 0;  // scene of the next copy
  int indexJ = 0;  // code position of the next copy
  std::vector<ObjectRef> listTerrainNow;

  static void Describe(TypeBuilder<CreatePoolTerrains>& t) {
    t.Field("listTypeTerrain", &CreatePoolTerrains::listTypeTerrain)
        .Field("listSceneTerrain", &CreatePoolTerrains::listSceneTerrain)
        .Operation("CallStart", &CreatePoolTerrains::CallStart);
  }

  void OnCreate() override;
  void CallStart() override;
  // Never 0 / 0: a pool with no codes has nothing left to build.
  float GetPercent() override;
  void PhysicsStep() override;

  // Builds one copy; false when there is nothing left to build.
  bool BuildNext();
  bool Finished() const { return mesStart && runTime >= totalObject; }
  // The first template whose segment record has `code`, or null.
  GameObject* FindTemplate(const std::string& code) const;

 private:
  void CloseScenesDone();
};

}  // namespace md
