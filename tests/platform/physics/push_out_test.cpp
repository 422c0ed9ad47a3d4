// Resolution: where the runner ends up after touching a box, what happens to
// its velocity, and that nothing is passed through however fast it moves.
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

namespace md::test {
namespace {

struct PushCase {
  const char* name;
  Vec3 boxCenter, boxSize;
  Vec3 feet, velocity;
  Vec3 expectedFeet;
  int zeroedAxis;     // velocity component that the push zeroes, -1 none
  Vec3 runnerNormal;  // normal of the runner's contact begin
};

class PushOutTable : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushOutTable, EndsOnTheFaceAndStopsMovingIntoIt) {
  const PushCase& c = GetParam();
  GameObject* box = Box("box", c.boxCenter, c.boxSize);
  MakeRunner(c.feet, /*gravity=*/false);
  body->SetVelocity(c.velocity);
  Steps(1);

  Vec3 feet = Feet();
  EXPECT_NEAR(feet.x, c.expectedFeet.x, 1e-4f);
  EXPECT_NEAR(feet.y, c.expectedFeet.y, 1e-4f);
  EXPECT_EQ(feet.z, c.expectedFeet.z) << "never pushed along the track";
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(body->Velocity()[axis], axis == c.zeroedAxis ? 0.f : c.velocity[axis]) << axis;
  }

  const HookLog::Entry* begin = Log(hero).Last('B');
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(begin->otherId, box->Id());
  EXPECT_EQ(begin->normal, c.runnerNormal);
  // The static box hears of it too, with the normal turned round.
  const HookLog::Entry* theirs = Log(box).Last('B');
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(theirs->otherId, heroBox->Id());
  EXPECT_EQ(theirs->normal, -c.runnerNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PushOutTable,
    ::testing::Values(
        // Ground top at y = 0; falling 0.1 per step from 0.05 above it.
        PushCase{"LandingOnTop",
                 {0, -0.5f, 0},
                 {10, 1, 40},
                 {0, 0.05f, 0},
                 {0, -5, 0},
                 {0, 0, 0},
                 1,
                 {0, 1, 0}},
        // Wall face at x = 1; the runner's side (x + 0.5) moves from 0.95 to 1.05.
        PushCase{"SideHit",
                 {1.5f, 1, 0},
                 {1, 4, 40},
                 {0.45f, 0, 0},
                 {5, 0, 0},
                 {0.5f, 0, 0},
                 0,
                 {-1, 0, 0}},
        // Roof underside at y = 3; the runner's head (y + 2) rises from 2.95 to 3.05.
        PushCase{"FromBelow",
                 {0, 3.5f, 0},
                 {10, 1, 40},
                 {0, 0.95f, 0},
                 {0, 5, 0},
                 {0, 1, 0},
                 1,
                 {0, -1, 0}},
        // Already inside a wall 0.2 thick at x 0.1..0.3: out the nearer side (left, 0.4).
        PushCase{"InsideThinWall",
                 {0.2f, 1, 0},
                 {0.2f, 4, 40},
                 {0, 0, 0},
                 {0, 0, 0},
                 {-0.4f, 0, 0},
                 -1,
                 {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FastFallsNeverPassThroughAThinRoad) {
  struct Fall {
    float height, downSpeed, roadScroll;  // scroll: units per step along -z
  };
  // A downward push of 20 x speedGame x numSpeedAct at a high speed, and the
  // drop from a balloon at 100 (gravity does the rest), onto roads 0.1 thick
  // that scroll as fast as the track does at a low frame rate.
  for (Fall f : {Fall{3, 20 * 3.f * 2, 0}, Fall{3, 20 * 3.f * 2, 2.5f}, Fall{100, 0, 0.5f},
                 Fall{100, 200, 2.5f}}) {
    SCOPED_TRACE(testing::Message() << "from " << f.height << " at " << f.downSpeed);
    Engine e;
    PhysicsWorld w(e);
    e.SetService<PhysicsWorld>(&w);
    GameObject* road = e.CreateObject("road");
    road->GetTransform().SetLocalPosition({0, -0.05f, 400});
    road->AddComponent<BoxCollider>()->size = {10, 0.1f, 1000};
    GameObject* runner = e.CreateObject("runner");
    runner->GetTransform().SetLocalPosition({0, f.height, 0});
    auto* b = runner->AddComponent<PhysicsBody>();
    b->gravity = {0, -30, 0};
    GameObject* box = e.CreateObject("box", runner);
    box->GetTransform().SetLocalPosition({0, 1, 0});
    box->AddComponent<BoxCollider>()->size = {1, 2, 1};
    b->AddVelocityChange({0, -f.downSpeed, 0});

    float lowest = f.height;
    for (int i = 0; i < 160; ++i) {
      road->GetTransform().Translate({0, 0, -f.roadScroll});
      w.Step(kStep);
      lowest = std::fmin(lowest, runner->GetTransform().Position().y);
    }
    EXPECT_GE(lowest, -1e-4f);
    EXPECT_NEAR(runner->GetTransform().Position().y, 0, 1e-4f);
    EXPECT_EQ(runner->GetTransform().Position().z, 0);
  }
}

TEST_F(PhysicsTest, MovingGroundCarriesNothingAlong) {
  GameObject* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 100});
  MakeRunner({1, 0, 0});
  for (int i = 0; i < 100; ++i) {
    ground->GetTransform().Translate({0.01f, 0, -0.5f});
    Steps(1);
  }
  EXPECT_EQ(Feet().x, 1);
  EXPECT_EQ(Feet().z, 0);
  EXPECT_NEAR(Feet().y, 0, 1e-4f);
}

TEST_F(PhysicsTest, ARampComingTowardTheRunnerLiftsIt) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 400});
  // 20 long, its near end level with the ground, rising 15 degrees away from the runner.
  GameObject* ramp = Box("ramp", {0, 2.1f, 30}, {3, 1, 20}, false, {-15, 0, 0});
  MakeRunner({0, 0, 0});
  Steps(5);
  float top = 0;
  for (int i = 0; i < 120; ++i) {
    ramp->GetTransform().Translate({0, 0, -0.25f});
    Steps(1);
    top = std::fmax(top, Feet().y);
    ASSERT_EQ(Feet().z, 0);
  }
  // By the end the ramp's middle, 2.58 up, is under the runner.
  EXPECT_GT(top, 2.4f);
}

TEST_F(PhysicsTest, SleepingAndKinematicBodiesStayWhereTheGameLeavesThem) {
  MakeRunner({0, 5, 0});
  body->Sleep();
  Steps(10);
  EXPECT_EQ(Feet().y, 5);
  body->AddVelocityChange({0, -1, 0});
  EXPECT_FALSE(body->IsSleeping());
  Steps(1);
  EXPECT_LT(Feet().y, 5);

  body->isKinematic = true;
  const float y = Feet().y;
  Steps(10);
  EXPECT_EQ(Feet().y, y);
}

}  // namespace
}  // namespace md::test
