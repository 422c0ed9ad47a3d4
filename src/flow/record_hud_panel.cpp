/*
 * Lets a HUD panel claim the shared slot of its kind on creation and give it up on destruction,
 * and registers the mission and challenge component types.
 */
#include "flow/record_hud_panel.h"

#include "flow/challenge_controller.h"
#include "flow/missions_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_info.h"
#include "state/modules.h"

namespace md {

namespace {

ObjectRef& PanelSlot(RecordPanelKind kind) {
  return kind == RecordPanelKind::kMissions ? Modules::panelMissions : Modules::panelChallenge;
}

}  // namespace

void RecordHudPanel::OnCreate() {
  ObjectRef& slot = PanelSlot(kind);
  if (!slot.Get()) slot = &Object();
  Object().SetActive(false);
}

void RecordHudPanel::OnDestroy() {
  ObjectRef& slot = PanelSlot(kind);
  // Cleared only while it names this object, so a panel that never got the slot cannot empty
  // another's.
  if (slot.Get() == &Object()) slot = nullptr;
}

void RegisterMissionsTypes(TypeRegistry& types) {
  types.Register<MissionsController>();
  types.Register<ChallengeController>();
  types.Register<RecordHudPanel>();
}

}  // namespace md
