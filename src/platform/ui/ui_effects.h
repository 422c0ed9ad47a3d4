// Effects on a graphic's vertices after it is built.
#pragma once

#include "platform/ui/ui_graphic.h"

namespace md {

// The banners' gradient: each vertex takes a colour between `colorBottom`
// and `colorTop` by its height in the rectangle, shifted by `offset`
// (positive moves the blend up), multiplied into its own colour.
class Gradient : public Component, public UiVertexEffect {
  MD_COMPONENT(Gradient)
 public:
  Color colorTop{1, 1, 1, 1};
  Color colorBottom{0, 0, 0, 1};
  float offset = 0;

  static void Describe(TypeBuilder<Gradient>& t) {
    t.Field("colorTop", &Gradient::colorTop)
        .Field("colorBottom", &Gradient::colorBottom)
        .Field("offset", &Gradient::offset);
  }

  Color ColorAt(float t) const;
  void ModifyVertices(const UiRect& rect, std::vector<UiVertex>& vertices) const override;
};

}  // namespace md
