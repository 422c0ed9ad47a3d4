// A 2D body for UI panels: pushed by forces, falling under gravity, resting on
// the floor of its parent's rectangle and stacking on sibling bodies (the
// power-up countdown panels and the in-run item buttons). It steps with the
// physics step, so a paused game holds it still.
#pragma once

#include "platform/ui/ui_graphic.h"

namespace md {

class UiPanelBody : public Component {
  MD_COMPONENT(UiPanelBody)
 public:
  Vec2 gravity{0, -1500};  // canvas units per second squared
  float mass = 1;
  float drag = 0;  // velocity lost per second, as a fraction
  bool simulated = true;
  Vec2 velocity;

  static void Describe(TypeBuilder<UiPanelBody>& t) {
    t.Field("gravity", &UiPanelBody::gravity)
        .Field("mass", &UiPanelBody::mass)
        .Field("drag", &UiPanelBody::drag)
        .Field("simulated", &UiPanelBody::simulated)
        .Field("velocity", &UiPanelBody::velocity);
  }

  // A force applied over the next step (impulse: a change of momentum at once).
  void AddForce(Vec2 force, bool impulse = false);
  bool Resting() const { return resting_; }

  void PhysicsStep() override;
  // One step of `dt` seconds (the physics hook calls it with the fixed step).
  void Step(float dt);

 private:
  Vec2 force_;
  bool resting_ = false;
};

}  // namespace md
