/*
 * Each update casts a ray down and hands the hit to Place, which creates the shadow on first use
 * and afterwards wakes and moves it. During bonusEffect, or when the ray finds nothing, the shadow
 * is hidden but kept. With neither page active the update stops early and leaves the shadow as it
 * was.
 */
#include "runner/shadow_fixed.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "state/modules.h"

namespace md {

void ShadowFixed::Update() {
  GameObject* high = Modules::containHighScore.Get();
  GameObject* game = Modules::containMainGame.Get();
  bool highShown = high && high->ActiveInHierarchy();
  if (!highShown && !(game && game->ActiveInHierarchy())) return;

  if (Modules::statusGame == StatusGame::bonusEffect) return SetActiveShadow(false);

  auto* physics = GetEngine().GetService<PhysicsWorld>();
  GameObject* from = pointRaycast.Get();
  Ray ray;
  ray.origin = (from ? from : &Object())->GetTransform().Position();
  ray.direction = {0, -1, 0};
  ray.maxDistance = kRayLength;
  ray.mask = colliderAllow;
  // Otherwise the character's own collider could be taken for the ground.
  ray.ignore = &Object();
  RaycastHit hit;
  if (!physics || !physics->Raycast(ray, &hit)) return SetActiveShadow(false);
  lastHit = hit.point;
  Place(hit.point);
}

void ShadowFixed::Place(Vec3 ground) {
  GameObject* shadow = shadowShow.Get();
  if (!shadow) {
    GameObject* source = fakeShadow.Get();
    if (!source) return;
    GameObject* high = Modules::containHighScore.Get();
    // The page is chosen only at creation; a later page change does not move an existing shadow to
    // the other parent.
    GameObject* parent = high && high->ActiveInHierarchy() ? high : Modules::containMainGame.Get();
    shadow = GetEngine().Instantiate(*source, ground, Quat::Identity(), parent);
    shadowShow = shadow;
  } else if (!shadow->ActiveSelf()) {
    shadow->SetActive(true);
  }
  shadow->GetTransform().SetPosition(ground + Vec3{0, kLift, 0});
}

void ShadowFixed::RemoveShadow() {
  if (GameObject* shadow = shadowShow.Get()) GetEngine().Destroy(shadow);
  // With the reference cleared, the next hit makes a new copy.
  shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
  GameObject* shadow = shadowShow.Get();
  if (shadow && shadow->ActiveSelf() != value) shadow->SetActive(value);
}

}  // namespace md
