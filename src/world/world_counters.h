// What the world did during the run in progress, for the run report. Lives
// for one run: TerrainController::ResetTerrain starts it again.
#pragma once

#include <bit>

#include "runner/item_information.h"

namespace md {

struct WorldCounters {
  WorldCounters() = delete;

  static inline int barriersArmed = 0;
  static inline int hornsSounded = 0;

  // The pick-up kinds shown (ItemInformation keeps the bits, being below us).
  static int PickupKindsShown() { return std::popcount(ItemInformation::kindsShown); }
  static void Reset() {
    barriersArmed = 0;
    hornsSounded = 0;
    ItemInformation::kindsShown = 0;
  }
};

}  // namespace md
