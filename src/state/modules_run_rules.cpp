// The rules of a run as a whole. Until the run rules land, each routine does
// nothing: a run that ends simply stays over.
#include "state/modules.h"

namespace md {

void Modules::ResetGame() {}
bool Modules::HandleReborn() { return false; }
void Modules::RebornGame() {}
void Modules::HandleGameOver() {}
RangeF Modules::GetTimeItemUse(TypeItems) { return timeUseSkis; }
void Modules::SetAllowHoverbike(bool valueSet) { allowUseHoverbike = valueSet; }
void Modules::UpdateValueSensitivity() {}
void Modules::UpdateIndexRunTerrain() {}
void Modules::CheckShowAds() {}
void Modules::ShowBonusFirst() {}
void Modules::RewardKeysSkis() {}
void Modules::BonusMissionsChallenge(TypeItems) {}
void Modules::SetPanelShowItem(TypeItems, const SpriteRef&) {}

}  // namespace md
