/*
 * Moves a panel by its velocity, then pushes it out of the parent's floor and side walls and out
 * of overlapping sibling bodies. AddForce either changes the velocity at once or gathers in
 * force_, which the next Step spends. Only the panel being stepped moves; siblings are read where
 * they stand.
 */
#include "platform/ui/ui_panel_body.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace md {

void UiPanelBody::AddForce(Vec2 force, bool impulse) {
  if (impulse)
    velocity = velocity + force * (1 / std::max(mass, 1e-6f));
  else
    force_ = force_ + force;
}

void UiPanelBody::PhysicsStep() {
  Step(GetEngine().GetClock().FixedStep());
}

void UiPanelBody::Step(float dt) {
  auto* rt = Object().GetComponent<RectTransform>();
  GameObject* parent = Object().Parent();
  auto* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
  if (!simulated || !rt || !prt || dt <= 0) return;
  float invMass = 1 / std::max(mass, 1e-6f);
  // Velocity is updated before position: at rest with gravity -1500, no drag and dt 0.02, it
  // becomes -30 and the panel falls 0.6 units.
  velocity = velocity + (gravity + force_ * invMass) * dt;
  force_ = {};
  // The lower bound of 0 keeps a large drag * dt from reversing the motion.
  if (drag > 0) velocity = velocity * std::max(0.0f, 1 - drag * dt);
  rt->anchoredPosition = rt->anchoredPosition + velocity * dt;

  // Collide in the parent's rectangle, as this pass would lay it out.
  UiRect container = prt->LastRect();
  UiRect me = rt->RectIn(container);
  resting_ = false;
  // Shifts the stored position and the local rectangle together, so later checks see the corrected
  // place.
  auto push = [&](Vec2 d) {
    rt->anchoredPosition = rt->anchoredPosition + d;
    me.x += d.x;
    me.y += d.y;
  };
  if (me.y < container.y) {
    push({0, container.y - me.y});
    if (velocity.y < 0) velocity.y = 0;
    resting_ = true;
  }
  if (me.x < container.x) {
    push({container.x - me.x, 0});
    if (velocity.x < 0) velocity.x = 0;
  }
  if (me.Right() > container.Right()) {
    push({container.Right() - me.Right(), 0});
    if (velocity.x > 0) velocity.x = 0;
  }
  // Siblings earlier in the list are settled first, so a stack builds from
  // the bottom in a fixed order.
  for (GameObject* other : parent->Children()) {
    if (other == &Object() || !other->ActiveInHierarchy()) continue;
    auto* body = other->GetComponent<UiPanelBody>();
    auto* ort = other->GetComponent<RectTransform>();
    if (!body || !ort) continue;
    UiRect o = ort->RectIn(container);
    float ox = std::min(me.Right(), o.Right()) - std::max(me.x, o.x);
    float oy = std::min(me.Top(), o.Top()) - std::max(me.y, o.y);
    if (ox <= 0 || oy <= 0) continue;
    // Separates along the axis with the smaller overlap: ox 40 and oy 5 push by 5 vertically. The
    // centres decide which way.
    if (oy <= ox) {
      bool above = me.y + me.height * 0.5f >= o.y + o.height * 0.5f;
      push({0, above ? oy : -oy});
      if (above && velocity.y < 0) {
        velocity.y = 0;
        resting_ = true;
      } else if (!above && velocity.y > 0) {
        velocity.y = 0;
      }
    } else {
      bool right = me.x + me.width * 0.5f >= o.x + o.width * 0.5f;
      push({right ? ox : -ox, 0});
      velocity.x = 0;
    }
  }
}

}  // namespace md
