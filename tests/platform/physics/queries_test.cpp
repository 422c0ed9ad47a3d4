// Rays, sphere overlaps, bounds and local points: what the runner's probes,
// the magnet and the revive clearing ask of the world.
#include "tests/platform/physics/physics_fixture.h"

namespace md::test {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  QueriesTest() {
    ground = Box("ground", {0, -0.5f, 0}, {10, 1, 40});
    // The ground gets a layer of its own, so that a mask can tell it from the roof and the coin.
    ground->SetLayer(engine.Layers().Find("KVT-Terrain"));
    roof = Box("roof", {0, 6.5f, 0}, {10, 1, 10});
    coin = Box("coin", {0, 1, 3}, {1, 1, 1}, /*trigger=*/true);
    MakeRunner({0, 0, 0});
    // The step brings the new placements into the world. The ground holds the feet at 0, which the
    // exact distances in the tests rely on.
    Steps(1);
  }
  GameObject* ground;
  GameObject* roof;
  GameObject* coin;
};

TEST_F(QueriesTest, AProbeFromInsideTheRunnerFindsTheGroundNotTheRunner) {
  const Vec3 inside{0, 1, 0};
  // The ray starts at y = 1, within the runner's box, and a box that holds the origin is not
  // reported. The answer is therefore the same with and without ignore: the ground, 1 below.
  for (const GameObject* ignore :
       {static_cast<const GameObject*>(nullptr), static_cast<const GameObject*>(hero)}) {
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({.origin = inside, .direction = {0, -1, 0}, .ignore = ignore}, &hit));
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_FLOAT_EQ(hit.distance, 1);
    EXPECT_EQ(hit.point, Vec3(0, 0, 0));
    EXPECT_EQ(hit.normal, Vec3(0, 1, 0));
  }
  // Up: the roof, 5 above the head.
  RaycastHit up;
  ASSERT_TRUE(world.Raycast({.origin = inside, .direction = {0, 1, 0}}, &up));
  EXPECT_EQ(up.collider, roof->GetComponent<Collider>());
  EXPECT_FLOAT_EQ(up.distance, 5);
  // A ray from outside the runner that is told to skip it goes on to the ground.
  RaycastHit through;
  // The runner's head at y = 2 would be hit first. Ignoring the root object also skips the
  // collider on its child, and the direction need not have unit length.
  ASSERT_TRUE(
      world.Raycast({.origin = {0, 4, 0}, .direction = {0, -2, 0}, .ignore = hero}, &through));
  EXPECT_EQ(through.collider, ground->GetComponent<Collider>());
}

TEST_F(QueriesTest, RaysHonourLengthMasksAndTriggers) {
  struct RayCase {
    Ray ray;
    const GameObject* expected;  // null: no hit
  };
  const LayerMask terrain = engine.Layers().Mask({"KVT-Terrain"});
  // From y = 1 the roof is exactly 5 away, so a limit of 4.9 misses and 5 hits: maxDistance is
  // inclusive. The terrain mask lets a ray from y = 10 pass the roof and reach the ground. Along
  // -z from z = 10 the coin's face is 6.5 away and the runner's 9.5. Rays skip triggers unless
  // told otherwise, so the coin is found only with kCollide. At x = 20 the ray is beyond the
  // ground's edge at 5, and a zero direction gives no hit.
  const RayCase cases[] = {
      {{.origin = {0, 1, 0}, .direction = {0, 1, 0}, .maxDistance = 4.9f}, nullptr},
      {{.origin = {0, 1, 0}, .direction = {0, 1, 0}, .maxDistance = 5.f}, roof},
      {{.origin = {0, 1, 0}, .direction = {0, 1, 0}, .mask = terrain}, nullptr},
      {{.origin = {0, 10, 0}, .direction = {0, -1, 0}, .mask = terrain}, ground},
      {{.origin = {0, 1, 10}, .direction = {0, 0, -1}, .ignore = hero},
       nullptr},  // coin is a trigger
      {{.origin = {0, 1, 10}, .direction = {0, 0, -1}, .triggers = QueryTriggers::kCollide}, coin},
      {{.origin = {0, 1, 10}, .direction = {0, 0, -1}}, heroBox},
      {{.origin = {20, 1, 0}, .direction = {0, -1, 0}}, nullptr},
      {{.origin = {0, 1, 0}, .direction = {0, 0, 0}}, nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    RaycastHit hit;
    bool found = world.Raycast(cases[i].ray, &hit);
    ASSERT_EQ(found, cases[i].expected != nullptr);
    if (found) {
      EXPECT_EQ(&hit.collider->Object(), cases[i].expected);
    }
  }
}

TEST_F(QueriesTest, RaysHitATurnedBoxOnItsSlope) {
  // A ramp turned 30 degrees about x, rising away from the runner.
  GameObject* ramp = Box("ramp", {0, 0.5f, 20}, {4, 1, 10}, false, {-30, 0, 0});
  // The ramp was made after the fixture's step, so its placement has to be synced before the ray.
  world.SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast({.origin = {0, 10, 20}, .direction = {0, -1, 0}}, &hit));
  EXPECT_EQ(&hit.collider->Object(), ramp);
  // The top face is 0.5 from the centre along the tilted up axis: 0.5 / cos 30 straight above.
  EXPECT_NEAR(hit.point.y, 0.5f + 0.5f / std::cos(30 * kDegToRad), 1e-4f);
  // The slope's normal leans back toward the runner: about 0.866 up and 0.5 along -z.
  EXPECT_NEAR(hit.normal.y, std::cos(30 * kDegToRad), 1e-5f);
  EXPECT_NEAR(hit.normal.z, -std::sin(30 * kDegToRad), 1e-5f);
}

TEST_F(QueriesTest, SphereOverlapsFindTriggersAndHonourMasks) {
  std::vector<Collider*> found;
  // The coin's near face is 0.5 from the centre, within 0.6; the ground is 1 away and the runner
  // 1.5. Unlike rays, overlaps include triggers by default.
  world.OverlapSphere({0, 1, 2}, 0.6f, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->Object(), coin);

  world.OverlapSphere({0, 1, 0}, 100, found);
  EXPECT_EQ(found.size(), 4u);
  // Each call replaces what found held, so the same vector serves again and the counts do not add
  // up: 4 in all, 3 without the coin, then 2 for ground and runner.
  world.OverlapSphere({0, 1, 0}, 100, found, kAllLayers, QueryTriggers::kIgnore);
  EXPECT_EQ(found.size(), 3u);
  world.OverlapSphere({0, 1, 0}, 100, found, engine.Layers().Mask({"KVT-Terrain", "KVT-Hero"}));
  EXPECT_EQ(found.size(), 2u);
  // Just short of the roof's underside (at 6) from the head's height.
  world.OverlapSphere({0, 2, 0}, 3.99f, found, engine.Layers().Mask({"Default"}),
                      QueryTriggers::kIgnore);
  // The mask drops ground and runner, and kIgnore drops the coin. That leaves the roof, 4 away
  // against a radius of 3.99.
  EXPECT_TRUE(found.empty());
}

TEST_F(QueriesTest, DisabledAndInactiveCollidersAreInvisible) {
  // Covers both ways to hide a collider: switching off the component, or the object that holds it.
  // Neither needs a sync or a step before the queries.
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  roof->SetActive(false);
  coin->SetActive(false);
  EXPECT_FALSE(world.Raycast({.origin = {0, 1, 0}, .direction = {0, -1, 0}}));
  EXPECT_FALSE(world.Raycast({.origin = {0, 1, 0}, .direction = {0, 1, 0}}));
  std::vector<Collider*> found;
  world.OverlapSphere({0, 1, 0}, 100, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], heroCollider);
}

TEST_F(PhysicsTest, TheWorldFollowsEveryChangeToABoxsPlacement) {
  // A roof under a segment: the world must see the segment's moves, turns
  // and scaling and the roof's own, not only its position.
  GameObject* segment = engine.CreateObject("segment");
  GameObject* roof = engine.CreateObject("roof", segment);
  roof->GetTransform().SetLocalPosition({0, 4, 0});
  auto* box = roof->AddComponent<BoxCollider>();
  box->size = {4, 1, 4};
  // Syncs before each ray, so every call sees the latest change. A miss gives -1, which is below
  // every top expected here.
  auto topAt = [&](float x, float z) {
    world.SyncTransforms();
    RaycastHit hit;
    return world.Raycast({.origin = {x, 50, z}, .direction = {0, -1, 0}}, &hit) ? hit.point.y
                                                                                : -1.f;
  };
  EXPECT_FLOAT_EQ(topAt(0, 0), 4.5f);
  segment->GetTransform().SetLocalPosition({0, 0, 10});
  EXPECT_EQ(topAt(0, 0), -1.f);
  EXPECT_FLOAT_EQ(topAt(0, 10), 4.5f);
  segment->GetTransform().SetLocalScale({1, 2, 1});
  // The parent's scale stretches offset and box alike: centre 4 * 2 = 8, half height 0.5 * 2 = 1,
  // top 9.
  EXPECT_FLOAT_EQ(topAt(0, 10), 9.f);
  segment->GetTransform().SetLocalEulerAngles({0, 0, 90});  // turned onto its side
  // A quarter turn about z swings the centre from (0, 8) to (-8, 0), and the half width of 2 now
  // points up.
  EXPECT_NEAR(topAt(-8, 10), 2, 1e-4f);
  segment->GetTransform().SetLocalEulerAngles({});
  roof->GetTransform().SetLocalScale({1, 3, 1});
  // Both scales multiply: half height 0.5 * 3 * 2 = 3 on a centre still at 8.
  EXPECT_FLOAT_EQ(topAt(0, 10), 11.f);
  box->center = {0, 1, 0};
  // The collider's centre is scaled too: 1 * 3 * 2 = 6 lifts the box to 14, and the top to 17.
  EXPECT_FLOAT_EQ(topAt(0, 10), 17.f);
  box->size = {4, 2, 4};
  // Half height is now 1 * 6 = 6, so the top is 14 + 6.
  EXPECT_FLOAT_EQ(topAt(0, 10), 20.f);
  // Moved to another parent at the same place in its space.
  GameObject* other = engine.CreateObject("other");
  other->GetTransform().SetLocalPosition({20, 0, 0});
  roof->SetParent(other, /*keepWorld=*/false);
  EXPECT_EQ(topAt(0, 10), -1.f);
  // The segment's doubling is gone but the roof's own scale of 3 stays: centre 4 + 3 = 7, half
  // height 3.
  EXPECT_FLOAT_EQ(topAt(20, 0), 10.f);
}

TEST_F(PhysicsTest, BoundsContainsAndLocalPointsFollowScaleAndRotation) {
  GameObject* parent = engine.CreateObject("segment");
  parent->GetTransform().SetLocalPosition({0, 0, 50});
  parent->GetTransform().SetLocalScale({2, 1, 1});
  GameObject* o = engine.CreateObject("barrier", parent);
  o->GetTransform().SetLocalPosition({1, 2, 3});
  o->GetTransform().SetLocalScale({1, 3, 1});
  auto* box = o->AddComponent<BoxCollider>();
  box->center = {0, 0.5f, 0};
  box->size = {1, 1, 2};

  // The object lands at (2, 2, 53) with a total scale of (2, 3, 1). The box centre is then (2,
  // 3.5, 53) and its half size (1, 1.5, 1). Contains counts the faces as inside.
  Bounds b = box->GetBounds();
  EXPECT_EQ(b.min, Vec3(1, 2, 52));
  EXPECT_EQ(b.max, Vec3(3, 5, 54));
  EXPECT_TRUE(b.Contains({3, 5, 54}));
  EXPECT_FALSE(b.Contains({3.01f, 5, 54}));

  // The top face's centre, in the collider object's own space: y = 0.5 + 0.5.
  Vec3 local = box->ToLocalPoint({2, 5, 53});
  EXPECT_NEAR(local.x, 0, 1e-5f);
  EXPECT_NEAR(local.y, 1, 1e-5f);
  EXPECT_NEAR(local.z, 0, 1e-5f);

  // Turned 45 degrees about x, the box no longer fills its bounds' corners.
  o->GetTransform().SetLocalEulerAngles({45, 0, 0});
  Bounds turned = box->GetBounds();
  // The point is just inside the bounds' corner, yet about 2.43 from the centre along one of the
  // box's own axes, where the half lengths are 1.5 and 1.
  Vec3 corner = turned.max - Vec3(0.5f, 0.05f, 0.05f);
  EXPECT_TRUE(turned.Contains(corner));
  EXPECT_FALSE(box->ContainsPoint(corner));
  EXPECT_TRUE(box->ContainsPoint(o->GetTransform().TransformPoint(box->center)));
}

TEST(PhysicsTypes, TemplatesCarryCollidersAndBodies) {
  Engine engine;
  PhysicsWorld world(engine);
  engine.SetService<PhysicsWorld>(&world);
  // Registered before the template below names these types in its JSON.
  RegisterPhysicsTypes(engine.Types());
  std::string error;
  ASSERT_TRUE(engine.Assets().AddTemplate("hero", R"({
    "name": "Hero",
    "components": [{"type": "PhysicsBody", "useGravity": false, "gravity": [0, -30, 0],
                    "isKinematic": true, "drag": 0.5, "interpolate": true}],
    "children": [{"name": "myCollider", "position": [0, 1, 0],
                  "components": [{"type": "BoxCollider", "center": [0, 0.5, 0],
                                  "size": [1, 2, 1], "isTrigger": true}]}]
  })",
                                          &error))
      << error;
  GameObject* hero = engine.Instantiate(*engine.Assets().FindTemplate("hero"));
  auto* body = hero->GetComponent<PhysicsBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(body->gravity, Vec3(0, -30, 0));
  EXPECT_TRUE(body->interpolate);
  auto* box = hero->FindChild("myCollider")->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, Vec3(1, 2, 1));
  EXPECT_TRUE(box->isTrigger);
  // The collider sits on the child and finds the body on its parent.
  EXPECT_EQ(box->AttachedBody(), body);
  EXPECT_EQ(world.ColliderCount(), 1u) << "the template's own copy is never registered";
  EXPECT_EQ(world.BodyCount(), 1u);
}

}  // namespace
}  // namespace md::test
