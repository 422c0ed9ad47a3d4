/*
 * Publishes the scene's character and board lists to Modules and finds templates there by code.
 * The static lookups read the Modules lists, so they find nothing from this registry until Start
 * has run.
 */
#include "collection/list_character_use.h"

#include "platform/engine/engine.h"
#include "runner/hero_model.h"
#include "runner/skis_controller.h"
#include "state/modules.h"

namespace md {

void ListCharacterUse::OnCreate() {
  // Only a root object is kept across scene loads.
  if (!Object().Parent()) GetEngine().KeepOnLoad(&Object());
}

void ListCharacterUse::Start() {
  Modules::listHeroUse = listHeroUse;
  Modules::listSkisUse = listSkisUse;
}

int ListCharacterUse::IndexOfHero(std::string_view code) {
  for (size_t i = 0; i < Modules::listHeroUse.size(); ++i) {
    GameObject* t = Modules::listHeroUse[i].Get();
    // Empty references and entries without a HeroModel are skipped but still count in the index.
    auto* hero = t ? t->GetComponent<HeroModel>() : nullptr;
    if (hero && hero->idHero == code) return static_cast<int>(i);
  }
  return -1;
}

GameObject* ListCharacterUse::FindHero(std::string_view code) {
  int i = IndexOfHero(code);
  return i < 0 ? nullptr : Modules::listHeroUse[static_cast<size_t>(i)].Get();
}

GameObject* ListCharacterUse::FindSkis(std::string_view code) {
  for (const ObjectRef& ref : Modules::listSkisUse) {
    GameObject* t = ref.Get();
    auto* skis = t ? t->GetComponent<SkisController>() : nullptr;
    if (skis && skis->idSkis == code) return t;
  }
  return nullptr;
}

}  // namespace md
