// The HUD panel of the running mission or challenge: it becomes the shared
// record's panel (Modules::panelMissions or panelChallenge) when it is made,
// unless the main page has already named one, and leaves it when it goes.
// It hides itself once made: the start of play and the runner show it. (Its
// object is authored active, since hooks never run on a hidden one.)
#pragma once

#include "platform/engine/component.h"

namespace md {

class TypeRegistry;

enum class RecordPanelKind { kMissions = 0, kChallenge = 1 };

class RecordHudPanel : public Component {
  MD_COMPONENT(RecordHudPanel)

 public:
  RecordPanelKind kind = RecordPanelKind::kMissions;

  static void Describe(TypeBuilder<RecordHudPanel>& t) { t.Field("kind", &RecordHudPanel::kind); }

  void OnCreate() override;
  void OnDestroy() override;
};

// The component types of the missions and the daily challenge, for loading scenes.
void RegisterMissionsTypes(TypeRegistry& types);

}  // namespace md
