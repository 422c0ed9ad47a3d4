// Puts the saved character on the game scene as the run's runner, until the
// main page creates characters itself: a copy of the template in
// Modules::listHeroUse whose code is Modules::codeHeroUse (or `fallbackHero`
// when the registry has none), at this object's place, given the body the
// runner falls with. The copy's own board shows the saved board.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace md {

class CreateHeroUse : public Component {
  MD_COMPONENT(CreateHeroUse)

 public:
  ObjectRef fallbackHero;
  Vec3 gravity{0, -40, 0};  // units per second squared: see the scenes' tuning notes
  ObjectRef heroNow;        // the copy made

  static void Describe(TypeBuilder<CreateHeroUse>& t) {
    t.Field("fallbackHero", &CreateHeroUse::fallbackHero).Field("gravity", &CreateHeroUse::gravity);
  }

  void Start() override;

  // The template for `code` in Modules::listHeroUse, or null.
  static GameObject* FindHeroTemplate(std::string_view code);
};

}  // namespace md
