/*
 * Every physics step compares the wanted visibility with the object's own active flag, counting an
 * unset bone as no board in use.
 */
#include "runner/check_use_skis.h"

#include "platform/engine/game_object.h"
#include "state/modules.h"

namespace md {

void CheckUseSkis::PhysicsStep() {
  GameObject* shown = meshShowSkis.Get();
  if (!shown) return;
  GameObject* bone = boneControllSkis.Get();
  bool show = (!bone || bone->ChildCount() == 0) && Modules::totalSkis > 0;
  if (shown->ActiveSelf() != show) shown->SetActive(show);
}

}  // namespace md
