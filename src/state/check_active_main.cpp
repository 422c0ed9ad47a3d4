/*
 * Switches the shared terrain pool along with this component's own enabling and disabling, and
 * skips an empty pool reference.
 */
#include "state/check_active_main.h"

#include "platform/engine/game_object.h"
#include "state/modules.h"

namespace md {

void CheckActiveMain::OnEnable() {
  if (GameObject* pool = Modules::poolTerrains.Get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
  if (GameObject* pool = Modules::poolTerrains.Get()) pool->SetActive(false);
}

}  // namespace md
