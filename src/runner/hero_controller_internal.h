// What the runner's files share: the state questions every move asks and the
// tutorial's guide panel. Only the runner's own sources include this.
#pragma once

#include "localisation/all_languages.h"
#include "platform/engine/math.h"
#include "state/modules.h"

namespace md::hero_detail {

inline bool FlightActive() {
  return Modules::useJumper || Modules::useRocket || Modules::useCable;
}
inline bool InPlay() {
  return Modules::statusGame == StatusGame::play;
}
inline bool Tutorial() {
  return Modules::gameGuide == "YES";
}
// Shows a tutorial step on the guide panel: its text in the player's
// language and the arrow turned to `arrowAngles` (or hidden).
void ShowGuide(const LangList& texts, Vec3 arrowAngles, bool arrowShown);
}  // namespace md::hero_detail

namespace md {
// The bonus road's covering effect (Modules::panelBGEffectBonus): shown and
// opened, whether it covers the screen, and played away.
void OpenBonusCover();
bool BonusCoverShown();
void CloseBonusCover();
}  // namespace md

namespace md::hero_detail {

}  // namespace md::hero_detail
