// How a power-up model or a hoverboard is fitted onto each character body: the
// bone it hangs from and its offset, rotation and scale there.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace md {

struct SetupItemBody {
  std::string codeBody;     // the character body code the entry applies to
  std::string nameBoneAdd;  // the bone to attach to
  Vec3 localPoint;
  Vec3 localAngle;  // Euler degrees
  Vec3 localScale = Vec3::One();

  static void Describe(FieldListBuilder<SetupItemBody>& f) {
    f.Field("codeBody", &SetupItemBody::codeBody)
        .Field("nameBoneAdd", &SetupItemBody::nameBoneAdd)
        .Field("localPoint", &SetupItemBody::localPoint)
        .Field("localAngle", &SetupItemBody::localAngle)
        .Field("localScale", &SetupItemBody::localScale);
  }
};

class ItemAddHero : public Component {
  MD_COMPONENT(ItemAddHero)

 public:
  std::vector<SetupItemBody> setupItem;

  static void Describe(TypeBuilder<ItemAddHero>& t) { t.Field("setupItem", &ItemAddHero::setupItem); }

  // The first entry for `codeBody`, or null.
  const SetupItemBody* FindSetup(std::string_view codeBody) const {
    for (const SetupItemBody& s : setupItem)
      if (s.codeBody == codeBody) return &s;
    return nullptr;
  }
};

}  // namespace md
