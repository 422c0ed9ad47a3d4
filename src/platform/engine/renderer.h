// The base of every component that draws something: what the engine knows of
// drawing without knowing how (the rendering layer derives its mesh, particle
// and UI renderers from it). `visible` switches the drawing, not the logic.
#pragma once

#include "platform/engine/component.h"

namespace md {

class Renderer : public Component {
 public:
  bool visible = true;

  static void Describe(TypeBuilder<Renderer>& t) { t.Field("visible", &Renderer::visible); }
};

}  // namespace md
