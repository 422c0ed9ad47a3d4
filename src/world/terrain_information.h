// The segment record on every segment template: its code, its length, its
// alternatives, whether it may stand under the runner in the menu, and the
// objects that are put back and re-armed each time the segment is laid.
//
// Lifetimes: the authored fields are the template's; the object lists are
// built once per pooled copy (GetStart); the reset fields live from one
// laying of the copy to the next.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace md {

class TerrainInformation : public Component {
  MD_COMPONENT(TerrainInformation)

 public:
  // Authored.
  std::string codeTerrain = "A00";
  float lengthTerrain = 5;                  // along z; the position is the middle
  std::vector<std::string> listTerrainRan;  // codes that may be laid instead
  int percentRan = 0;
  bool supportMenu = true;                     // may stand under the runner in the menu
  ObjectRef objectTwoSide;                     // decoration hidden when effects are reduced to 2
  ObjectRef containDisplays, containInsteads;  // direct children are display / instead objects
  ObjectRef coinDisplays, coinInsteads;        // grandchildren are display / instead objects
  std::vector<ObjectRef> listObjectChilds;
  int handelPerTime = 10;  // objects a deferred reset handles per frame

  // Built by GetStart, once per pooled copy.
  std::vector<ObjectRef> listDisplays, listInsteads;
  std::vector<Vec3> listOriginPointDisplays, listOriginPointInsteads;

  // A reset spread over frames (laying).
  int runReset = 0;
  int typeReset = 0;  // 0: hiding instead objects, 1: showing display objects
  bool startReset = false;

  static void Describe(TypeBuilder<TerrainInformation>& t) {
    t.Field("codeTerrain", &TerrainInformation::codeTerrain)
        .Field("lengthTerrain", &TerrainInformation::lengthTerrain)
        .Field("listTerrainRan", &TerrainInformation::listTerrainRan)
        .Field("percentRan", &TerrainInformation::percentRan)
        .Field("supportMenu", &TerrainInformation::supportMenu)
        .Field("objectTwoSide", &TerrainInformation::objectTwoSide)
        .Field("containDisplays", &TerrainInformation::containDisplays)
        .Field("containInsteads", &TerrainInformation::containInsteads)
        .Field("coinDisplays", &TerrainInformation::coinDisplays)
        .Field("coinInsteads", &TerrainInformation::coinInsteads)
        .Field("listObjectChilds", &TerrainInformation::listObjectChilds)
        .Field("handelPerTime", &TerrainInformation::handelPerTime);
  }

  // Collects the display and instead objects and their authored places.
  void GetStart();
  // Puts the segment's objects back and re-arms them; with `handleSafe` the
  // work is spread over the next frames, handelPerTime objects a frame.
  void Restart(bool handleSafe);
  // Advances a pending deferred reset.
  void Update() override;

  // Whether a display object carries what laying re-arms (a barrier
  // controller or a pick-up record).
  static bool IsArmable(const GameObject& object);
  // The display and instead objects that the authored fields name, in the
  // order laying handles them (also used to check templates at start-up).
  static void CollectObjects(const TerrainInformation& info, std::vector<ObjectRef>& displays,
                             std::vector<ObjectRef>& insteads);

 private:
  void ResetInstead(size_t i);
  void ResetDisplay(size_t i);
};

}  // namespace md
