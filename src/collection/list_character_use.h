// The registry of playable characters and hoverboards: two ordered lists of
// templates, handed to Modules when it starts so that every page (menu,
// collection, results) finds the chosen character and board by code. The
// order is the order on the collection page and the index of each
// character's voice clip. It lives in the first scene and survives scene
// loads; a second registry in a later scene (a gallery opened directly)
// simply hands over its own lists.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace md {

class ListCharacterUse : public Component {
  MD_COMPONENT(ListCharacterUse)

 public:
  std::vector<ObjectRef> listHeroUse;
  std::vector<ObjectRef> listSkisUse;

  void OnCreate() override;
  void Start() override;

  // The template in Modules::listHeroUse whose character code is `code`
  // ("001", the starting character; "002", the reward), or null.
  static GameObject* FindHero(std::string_view code);
  // The same for hoverboards in Modules::listSkisUse.
  static GameObject* FindSkis(std::string_view code);
  static int IndexOfHero(std::string_view code);  // -1 when none

  static void Describe(TypeBuilder<ListCharacterUse>& t) {
    t.Field("listHeroUse", &ListCharacterUse::listHeroUse)
        .Field("listSkisUse", &ListCharacterUse::listSkisUse);
  }
};

}  // namespace md
