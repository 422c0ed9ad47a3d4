// Shows the hoverboard a character carries on its back while it has boards in
// stock and is not riding one (a board in use hangs from boneControllSkis).
// Checked every physics step; the object is only switched when it changes,
// so its enable hooks do not fire every step.
#pragma once

#include "platform/engine/component.h"

namespace md {

class CheckUseSkis : public Component {
  MD_COMPONENT(CheckUseSkis)

 public:
  ObjectRef boneControllSkis;
  ObjectRef meshShowSkis;

  void PhysicsStep() override;

  static void Describe(TypeBuilder<CheckUseSkis>& t) {
    t.Field("boneControllSkis", &CheckUseSkis::boneControllSkis)
        .Field("meshShowSkis", &CheckUseSkis::meshShowSkis);
  }
};

}  // namespace md
