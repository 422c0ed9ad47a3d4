// The identity of a hoverboard template, read by the collection page.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/render/sprite_assets.h"

namespace md {

class SkisController : public Component {
  MD_COMPONENT(SkisController)

 public:
  std::string idSkis = "001";
  float costSkis = 10000;
  int noteSkis = 0;
  SpriteRef iconSale;  // a badge on the item, or none

  static void Describe(TypeBuilder<SkisController>& t) {
    t.Field("idSkis", &SkisController::idSkis)
        .Field("costSkis", &SkisController::costSkis)
        .Field("noteSkis", &SkisController::noteSkis)
        .Field("iconSale", &SkisController::iconSale);
  }
};

}  // namespace md
