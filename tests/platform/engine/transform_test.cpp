/*
 * Fixes the conventions of the transform code: the sign of rotations, the order in which Euler
 * angles combine, and how local and world placement relate through a parent. Results that pass
 * through trigonometry are compared within a tolerance, while angles read back as written are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace md::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesAreKeptAsWrittenAndFollowTheLeftHandRule) {
  Engine engine;
  Transform& t = engine.CreateObject("camera")->GetTransform();
  t.SetLocalEulerAngles({25, 0, 0});
  EXPECT_EQ(t.LocalEulerAngles(), (Vec3{25, 0, 0}));
  EXPECT_LT(t.Forward().y, 0) << "a camera at (25, 0, 0) looks down";
  t.SetLocalEulerAngles({0, 90, 0});
  ExpectNear(t.Forward(), {1, 0, 0});  // turning right
  t.SetLocalEulerAngles({0, 0, 90});
  ExpectNear(t.Right(), {0, 1, 0});  // counter-clockwise seen from behind
  t.SetLocalEulerAngles({-30, 400, 10});
  // Exact equality shows that the angles are stored rather than rebuilt from a quaternion, which
  // could not tell 400 degrees from 40.
  EXPECT_EQ(t.LocalEulerAngles(), (Vec3{-30, 400, 10}));
}

TEST(Transform, EulerOrderIsZThenXThenY) {
  Vec3 degrees{30, 60, 45};
  Quat q = Quat::FromEuler(degrees);
  // The rightmost factor acts on the vector first, so this product turns about Z, then X, then Y.
  Quat expected = Quat::AxisAngle({0, 1, 0}, 60) * Quat::AxisAngle({1, 0, 0}, 30) *
                  Quat::AxisAngle({0, 0, 1}, 45);
  ExpectNear(Rotate(q, {1, 2, 3}), Rotate(expected, {1, 2, 3}));
  // And back: the decomposition gives the same rotation.
  ExpectNear(EulerFromQuat(q), degrees, 1e-2f);
}

TEST(Transform, WorldFollowsParentsAndReparentingKeepsWorldPlacement) {
  Engine engine;
  GameObject* parent = engine.CreateObject("parent");
  GameObject* child = engine.CreateObject("child", parent);
  parent->GetTransform().SetLocalPosition({0, 0, 10});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  child->GetTransform().SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0),
  // then moved by the parent's (0, 0, 10).
  ExpectNear(child->GetTransform().Position(), {2, 0, 10});
  parent->GetTransform().SetLocalPosition({0, 0, 20});  // a cached world matrix must follow
  ExpectNear(child->GetTransform().Position(), {2, 0, 20});

  child->SetParent(nullptr, true);
  ExpectNear(child->GetTransform().Position(), {2, 0, 20});
  ExpectNear(child->GetTransform().LocalScale(), {2, 2, 2});
  // With false the local numbers are kept and the world placement changes; with true, as above,
  // the world placement is kept and the local values absorb the parent's scale of 2.
  child->SetParent(parent, false);
  ExpectNear(child->GetTransform().LocalPosition(), {2, 0, 20});
  EXPECT_EQ(parent->ChildCount(), 1u);
  child->SetParent(child);  // refused: an object cannot contain itself
  EXPECT_EQ(child->Parent(), parent);
}

}  // namespace
}  // namespace md::test
