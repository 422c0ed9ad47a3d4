// The prize record on the mystery box's prize models: the range the box
// draws the prize's amount from.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace md {

class ItemBonusInformation : public Component {
  MD_COMPONENT(ItemBonusInformation)

 public:
  Vec2 valueItem{1, 1};  // (minimum, maximum)
  int indexInfo = 0;     // its name and description in the text table's bonus items

  static void Describe(TypeBuilder<ItemBonusInformation>& t) {
    t.Field("valueItem", &ItemBonusInformation::valueItem)
        .Field("indexInfo", &ItemBonusInformation::indexInfo);
  }
};

}  // namespace md
