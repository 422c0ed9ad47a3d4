// The sparks a hoverboard throws while it rides along a wall, one effect per
// side; the effects are particle systems on these objects and their children.
#pragma once

#include "platform/engine/component.h"

namespace md {

class PlaySparksSkis : public Component {
  MD_COMPONENT(PlaySparksSkis)

 public:
  ObjectRef parLeft, parRight;

  // Restarts the left (true) or right (false) effect and its children.
  void PlayParticle(bool leftSide);

  static void Describe(TypeBuilder<PlaySparksSkis>& t) {
    t.Field("parLeft", &PlaySparksSkis::parLeft).Field("parRight", &PlaySparksSkis::parRight);
  }
};

}  // namespace md
