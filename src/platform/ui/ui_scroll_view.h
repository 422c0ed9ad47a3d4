// A scroll view: its content moves under the pointer inside the viewport,
// keeps moving and slows down when let go, and is held inside the viewport
// (elastic: pulled past an edge it gives way and springs back; clamped: it
// stops at the edge).
#pragma once

#include "platform/ui/ui_graphic.h"

namespace md {

class UiScrollView : public Component, public UiPointerHandler {
  MD_COMPONENT(UiScrollView)
 public:
  enum Movement { kUnrestricted = 0, kElastic = 1, kClamped = 2 };

  ObjectRef content;   // its RectTransform moves
  ObjectRef viewport;  // null: this object
  bool horizontal = false;
  bool vertical = true;
  int movementType = kElastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second

  static void Describe(TypeBuilder<UiScrollView>& t) {
    t.Field("content", &UiScrollView::content)
        .Field("viewport", &UiScrollView::viewport)
        .Field("horizontal", &UiScrollView::horizontal)
        .Field("vertical", &UiScrollView::vertical)
        .Field("movementType", &UiScrollView::movementType)
        .Field("elasticity", &UiScrollView::elasticity)
        .Field("inertia", &UiScrollView::inertia)
        .Field("decelerationRate", &UiScrollView::decelerationRate);
  }

  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  // 0 at the left / bottom end, 1 at the right / top end.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  // How far the content is out of the viewport (what would bring it back).
  Vec2 OutOfBounds() const;

  bool OnPointerDown(Vec2 position) override;
  void OnPointerDrag(Vec2 position, Vec2 delta) override;
  void OnPointerUp(Vec2 position, bool inside) override;
  bool TakesDrags() const override { return true; }
  void OnDragBegin(Vec2 position) override { OnPointerDown(position); }

  // Moves with the frame's unscaled time (menus scroll while the game is paused).
  void LateUpdate() override;
  void Step(float dt);

 private:
  class RectTransform* ContentRect() const;
  UiRect ViewRect() const;
  UiRect ContentBounds() const;
  void MoveContent(Vec2 delta);
  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_, lastPointer_;
  Vec2 velocity_;
  Vec2 springVelocity_;
};

}  // namespace md
