/*
 * Restarts the particle systems on the chosen side's object, then walks down through its children
 * and does the same at each level; an unset side does nothing.
 */
#include "runner/play_sparks_skis.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/particle_system.h"

namespace md {

namespace {

void Restart(GameObject* obj) {
  if (!obj) return;
  std::vector<ParticleSystem*> systems;
  obj->GetComponents(systems);
  for (ParticleSystem* p : systems) {
    p->Stop(true);
    p->Play();
  }
  for (GameObject* child : obj->Children()) Restart(child);
}

}  // namespace

void PlaySparksSkis::PlayParticle(bool leftSide) {
  Restart((leftSide ? parLeft : parRight).Get());
}

}  // namespace md
