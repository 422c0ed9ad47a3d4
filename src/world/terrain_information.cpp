/*
 * Returns a pooled segment's objects to the state they had when first collected, so the same copy
 * can be laid again. GetStart must run first: it fills the object lists and the parallel lists of
 * starting positions that each later reset reads by index. Restart then either resets everything
 * at once or only arms a flag, and Update works through the same lists over the following frames.
 * Both paths hide the instead objects before showing and re-arming the display objects.
 */
#include "world/terrain_information.h"

#include "state/modules.h"
#include "world/barrier_controller.h"
#include "runner/item_information.h"

namespace md {

namespace {

void AddChildren(GameObject* parent, std::vector<ObjectRef>& out) {
  if (!parent) return;
  for (GameObject* child : parent->Children()) out.push_back(child->Ref());
}

void AddGrandchildren(GameObject* parent, std::vector<ObjectRef>& out) {
  if (!parent) return;
  for (GameObject* holder : parent->Children()) AddChildren(holder, out);
}

void Rearm(GameObject& object) {
  if (auto* armed = object.GetComponent<ArmedOnLay>()) armed->CallStart();
}

}  // namespace

bool TerrainInformation::IsArmable(const GameObject& object) {
  return object.GetComponent<BarrierController>() || object.GetComponent<ItemInformation>();
}

void TerrainInformation::CollectObjects(const TerrainInformation& info,
                                        std::vector<ObjectRef>& displays,
                                        std::vector<ObjectRef>& insteads) {
  displays.clear();
  insteads.clear();
  AddChildren(info.containDisplays.Get(), displays);
  AddChildren(info.containInsteads.Get(), insteads);
  AddGrandchildren(info.coinDisplays.Get(), displays);
  AddGrandchildren(info.coinInsteads.Get(), insteads);
  // An entry that is armable counts as a display object itself; any other entry is taken as a
  // holder, and its direct children are added.
  for (const ObjectRef& ref : info.listObjectChilds) {
    GameObject* entry = ref.Get();
    if (!entry) continue;
    if (IsArmable(*entry))
      displays.push_back(ref);
    else
      AddChildren(entry, displays);
  }
}

void TerrainInformation::GetStart() {
  CollectObjects(*this, listDisplays, listInsteads);
  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  // A dead reference still gets a zero position, so index i means the same object in both lists.
  for (const ObjectRef& ref : listDisplays)
    listOriginPointDisplays.push_back(ref.Get() ? ref.Get()->GetTransform().LocalPosition()
                                                : Vec3{});
  for (const ObjectRef& ref : listInsteads)
    listOriginPointInsteads.push_back(ref.Get() ? ref.Get()->GetTransform().LocalPosition()
                                                : Vec3{});
}

void TerrainInformation::ResetInstead(size_t i) {
  GameObject* o = listInsteads[i].Get();
  if (!o) return;
  o->GetTransform().SetLocalPosition(listOriginPointInsteads[i]);
  o->SetActive(false);
}

// The object is back in place and active before it is re-armed, so its CallStart runs on the
// restored state.
void TerrainInformation::ResetDisplay(size_t i) {
  GameObject* o = listDisplays[i].Get();
  if (!o) return;
  o->GetTransform().SetLocalPosition(listOriginPointDisplays[i]);
  o->SetActive(true);
  Rearm(*o);
}

void TerrainInformation::Restart(bool handleSafe) {
  if (GameObject* twoSide = objectTwoSide.Get()) twoSide->SetActive(Modules::reducedEffect != 2);
  if (handleSafe) {
    runReset = 0;
    typeReset = 0;
    startReset = true;
    return;
  }
  // An immediate reset cancels a deferred one still pending, which would otherwise repeat the work
  // in later frames.
  startReset = false;
  for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
  for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
}

void TerrainInformation::Update() {
  if (!startReset) return;
  // Instead objects go first, so a replacement a barrier shows while being
  // re-armed is never hidden again by a later unit of the same reset.
  for (int unit = 0; unit < handelPerTime; ++unit) {
    // Switching phase costs a unit too. With 3 insteads, 12 displays and handelPerTime 10, the
    // first frame hides 3, switches, and shows 6; the second shows the other 6 and stops.
    if (typeReset == 0) {
      if (runReset < static_cast<int>(listInsteads.size())) {
        ResetInstead(static_cast<size_t>(runReset++));
      } else {
        runReset = 0;
        typeReset = 1;
      }
    } else {
      if (runReset < static_cast<int>(listDisplays.size()))
        ResetDisplay(static_cast<size_t>(runReset++));
      // Tested after the increment, so the reset ends in the same unit as the last display object,
      // or at once when there are none.
      if (runReset >= static_cast<int>(listDisplays.size())) {
        runReset = 0;
        typeReset = 0;
        startReset = false;
        return;
      }
    }
  }
}

}  // namespace md
