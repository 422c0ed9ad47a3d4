/*
 * On start, looks up the saved code among the registered templates, copies the match at this
 * object's pose and prepares the copy to run. With neither a match nor a fallback it makes
 * nothing, and heroNow stays unset.
 */
#include "runner/create_hero_use.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_body.h"
#include "runner/hero_controller.h"
#include "state/modules.h"

namespace md {

// The first match wins; entries that are gone or carry no HeroModel are skipped.
GameObject* CreateHeroUse::FindHeroTemplate(std::string_view code) {
  for (const ObjectRef& ref : Modules::listHeroUse)
    if (GameObject* t = ref.Get())
      if (auto* hero = t->GetComponent<HeroModel>(); hero && hero->idHero == code) return t;
  return nullptr;
}

void CreateHeroUse::Start() {
  GameObject* source = FindHeroTemplate(Modules::codeHeroUse);
  if (!source) source = fallbackHero.Get();
  if (!source) return;
  const Transform& here = Object().GetTransform();
  GameObject* hero = GetEngine().Instantiate(*source, here.Position(), here.Rotation());
  hero->SetName("Runner");
  heroNow = hero;
  auto* body = hero->AddComponent<PhysicsBody>();
  body->gravity = gravity;
  if (auto* controller = hero->GetComponent<HeroController>()) controller->startRunOnStart = true;
}

}  // namespace md
