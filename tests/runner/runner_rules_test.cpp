/*
 * Checks the rules that decide how the runner reads a contact, plans a jump, switches between
 * animation kinds, times its clips and moves. They are plain functions from values to a result, so
 * there is no engine, fixture or shared state here, and the tests can run in any order. Most are
 * tables of cases walked by one loop, in which a failing row reports its name or its input.
 */
#include <gtest/gtest.h>

#include "runner/runner_rules.h"

namespace md {
namespace {

// One row per branch of the contact reading. Unless a row says otherwise the
// runner stands in the middle lane and the touched object is a unit block
// straight ahead of it.
TEST(ClassifyContact, EveryBranchOfTheReading) {
  struct Case {
    const char* what;
    ContactFacts f;
    TypeCollider expected;
  };
  // The contact point and the object's position start out the same; a row that needs them apart
  // sets one of them afterwards. local is the touch as seen from the runner, where 0.5 lies on a
  // face of a unit box.
  auto facts = [](Vec3 local, Vec3 other) {
    ContactFacts f;
    f.localPoint = local;
    f.point = other;
    f.otherPosition = other;
    return f;
  };
  // The feet touch, at local y -0.5, and the point lies 1.2 above the barrier's own position. The
  // next two rows are copies with one fact changed each, so a change here reaches them too.
  ContactFacts roofTop = facts({0, -0.5f, 0}, {0, 0, 5});
  roofTop.hasBarrier = true;
  roofTop.point = {0, 1.2f, 0};
  ContactFacts deepUnder = roofTop;
  deepUnder.point = {0, -1.2f, 0};
  ContactFacts neverFallDeep = deepUnder;
  neverFallDeep.typeBarrier = TypeBarrier::neverFall;
  // Both touch the runner's side. At x -5 the object is in another lane, which makes it a side
  // hit; at x 1 it is in the runner's own lane and counts as a front hit.
  ContactFacts sideOtherLane = facts({-0.5f, 0, 0}, {-5, 0, 0});
  ContactFacts sideOwnLane = facts({0.5f, 0, 0}, {1, 0, 0});
  ContactFacts headOn = facts({0, 0, 0.5f}, {0, 0, 3});
  headOn.hasBarrier = true;
  ContactFacts behind = facts({0, 0, 0.5f}, {0, 0, -2});
  ContactFacts rampAhead = headOn;
  rampAhead.typeBarrier = TypeBarrier::neverFall;
  ContactFacts cones = headOn;
  cones.typeBarrier = TypeBarrier::slowSpeed;
  ContactFacts wallLeft = facts({-0.5f, 0, 0}, {-7.9f, 0, 0});
  wallLeft.hasBarrier = true;
  wallLeft.typeBarrier = TypeBarrier::alwaysFall;
  wallLeft.isWallLeft = true;
  // The touch is head-on, but the wall flag decides before the direction does.
  ContactFacts wallFrontIsSide = headOn;
  wallFrontIsSide.isWallRight = true;
  ContactFacts rollingLow = facts({0, -0.2f, 0}, {0, 0, 5});
  rollingLow.rolling = true;
  ContactFacts standingLow = rollingLow;
  standingLow.rolling = false;
  // Without a contact point the local y of -0.5 must not be read as a landing, so the answer is
  // front.
  ContactFacts noPoint = facts({0, -0.5f, 0}, {0, 0, 0});
  noPoint.hasPoint = false;

  const Case cases[] = {
      {"on top of a low barrier", roofTop, TypeCollider::bottom},
      {"well below the top of a barrier", deepUnder, TypeCollider::front},
      {"well below, but a ramp", neverFallDeep, TypeCollider::bottom},
      {"side of something in another lane", sideOtherLane, TypeCollider::left},
      {"side of something in the own lane", sideOwnLane, TypeCollider::front},
      {"head-on", headOn, TypeCollider::front},
      {"head-on with an object already behind", behind, TypeCollider::bottom},
      {"head-on with a ramp in the own lane", rampAhead, TypeCollider::bottom},
      {"a barrier that only slows", cones, TypeCollider::slower},
      {"the left wall", wallLeft, TypeCollider::left},
      {"head-on into a right wall", wallFrontIsSide, TypeCollider::right},
      {"low touch while rolling", rollingLow, TypeCollider::bottom},
      {"the same touch standing", standingLow, TypeCollider::front},
      {"no contact point", noPoint, TypeCollider::front},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyContact(c.f), c.expected) << c.what;
}

TEST(PlanJump, TargetsByKindAndTheSneakerRoofCheck) {
  JumpTuning t;  // the component's defaults
  struct Case {
    const char* what;
    JumpFlags f;
    float y;
    JumpKind kind;
    float maxHeight;
    bool kinematic;
  };
  // A jump adds to the height it starts from: 5 for a normal one (4 gives 9), 7 with sneakers (2
  // gives 9). With sneakers the roof must be more than 3.6 above the top of the jump: at 12.6 the
  // jump falls back to normal, 2 + 5 = 7, and at 12.7 it goes ahead.
  JumpFlags power;
  power.usePower = true;
  JumpFlags lowRoof = power;
  lowRoof.roofHit = true;
  lowRoof.roofY = 2 + 7 + 3.6f;  // exactly at the limit: still too low
  JumpFlags highRoof = lowRoof;
  highRoof.roofY = 2 + 7 + 3.7f;
  // Two flags are set here and in the bonus row, to fix which one wins. These kinds go to a fixed
  // height: the trampoline reaches 20 from a start of 6, not 26.
  JumpFlags jumper;
  jumper.useJumper = jumper.usePower = true;
  JumpFlags rocket;
  rocket.useRocket = true;
  JumpFlags cable;
  cable.useCable = true;
  JumpFlags bonus;
  bonus.bonusLaunch = bonus.useRocket = true;
  const Case cases[] = {
      {"normal from the ground", {}, 0, JumpKind::normal, 5, false},
      {"normal from a roof", {}, 4, JumpKind::normal, 9, false},
      {"sneakers in the open", power, 2, JumpKind::power, 9, false},
      {"sneakers under a low roof", lowRoof, 2, JumpKind::normal, 7, false},
      {"sneakers under a high roof", highRoof, 2, JumpKind::power, 9, false},
      {"trampoline, whatever the height", jumper, 6, JumpKind::jumper, 20, true},
      {"jetpack", rocket, 0, JumpKind::rocket, 20, true},
      {"hoverbike", cable, 3, JumpKind::cable, 20, true},
      {"the bonus launch wins over items", bonus, 0, JumpKind::bonus, 10, true},
  };
  for (const Case& c : cases) {
    JumpPlan p = PlanJump(t, c.f, c.y);
    EXPECT_EQ(p.kind, c.kind) << c.what;
    EXPECT_FLOAT_EQ(p.maxHeight, c.maxHeight) << c.what;
    EXPECT_EQ(p.kinematic, c.kinematic) << c.what;
  }
  EXPECT_FLOAT_EQ(PlanJump(t, {}, 0).speed, 2) << "numSpeedAct × speedJumpNormal";
}

TEST(KindQueries, TruthTableOverEveryKind) {
  for (int v = 0; v < kTypeAniRunCount; ++v) {
    const auto k = static_cast<TypeAniRun>(v);
    // Runs are 2 to 10, jumps 12 to 19, falls 20 to 26. A fall blocks the return to a run but not
    // a new jump, which is why jump and jumpOrFall are kept apart.
    const bool run = v >= 2 && v <= 10, jump = v >= 12 && v <= 19, jumpOrFall = v >= 12 && v <= 26;
    for (bool flight : {false, true})
      for (bool skis : {false, true}) {
        KindQueries q = QueryKind(k, flight, skis);
        EXPECT_EQ(q.runBasic, run) << v;
        EXPECT_EQ(q.allowReturnRun, !jumpOrFall) << v;
        EXPECT_EQ(q.allowJump, !jump && !flight) << v;
        EXPECT_EQ(q.allowDown, !flight) << v;
        EXPECT_EQ(q.allowSkis, !skis && !flight) << v;
      }
  }
  EXPECT_EQ(kTypeAniRunCount, 61);
  // The ranges above are plain numbers, so these fixed values catch a kind that was inserted or
  // moved in the enum.
  EXPECT_EQ(KindValue(TypeAniRun::runJumper), 10);
  EXPECT_EQ(KindValue(TypeAniRun::fallNormal), 20);
  EXPECT_EQ(KindValue(TypeAniRun::moveSkisMagnetLeft), 30);
  EXPECT_EQ(KindValue(TypeAniRun::moveRocketMagnetRight), 40);
  EXPECT_EQ(KindValue(TypeAniRun::balloonDriver), 50);
}

TEST(AniSpeed, TheClipTableAtTheDefaultBaseSpeed) {
  // N = 3, M = 0, X = 1.75.
  struct Case {
    const char* what;
    float speedMore, speedAdd, maxSpeed, expected;
  };
  // The speed is 3 x speedMore + speedAdd, cut at maxSpeed; -1 means no limit. A run clip gives 3
  // and is cut to 1.75, a normal jump gives 5.25 uncut, and a run with extra speed gives 3.5,
  // below its limit of 5.
  const Case cases[] = {
      {"every run clip", 1, 0, 1.75f, 1.75f},
      {"a normal jump", 1.75f, 0, -1, 5.25f},
      {"a sneaker jump", 2, 0, -1, 6},
      {"a side move", 0.75f, 0, -1, 2.25f},
      {"the stopped idle", 1, 0, 1, 1},
      {"a crash", 1, 0, -1, 3},
      {"a run with extra speed", 1, 0.5f, 5, 3.5f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AniSpeed(3, c.speedMore, c.speedAdd, c.maxSpeed), c.expected) << c.what;
  EXPECT_FLOAT_EQ(MenuPlayTime(3, 1.5f), 2);
  EXPECT_EQ(MenuPlayTime(3, 0), 0) << "a clip at speed 0 does not divide by zero";
}

TEST(RunnerMotion, StepsStopOnTheTargetAndTheWorldBoxIsStrict) {
  EXPECT_FLOAT_EQ(MoveToward(0, 5, 8), 5) << "an overshooting step ends on the target";
  EXPECT_FLOAT_EQ(MoveToward(0, -5, 2), -2);
  // The last argument is the direction of travel. Going up, 5 or more has arrived; going down, -5
  // or less has, so -5.1 counts as well.
  EXPECT_TRUE(Reached(5, 5, 1));
  EXPECT_FALSE(Reached(5, 4.9f, 1));
  EXPECT_TRUE(Reached(-5, -5.1f, -1));
  struct Case {
    Vec3 p;
    bool out;
  };
  // The limits are 10 to either side and 50 down, and a runner exactly on one is still inside.
  const Case cases[] = {{{10, 0, 0}, false},     {{10.01f, 0, 0}, true}, {{-10, 0, 0}, false},
                        {{-10.01f, 0, 0}, true}, {{0, -50, 0}, false},   {{0, -50.01f, 0}, true}};
  for (const Case& c : cases) EXPECT_EQ(OutOfWorld(c.p), c.out) << c.p.x << " " << c.p.y;
  // The time grows with the height, 0.02 x 10 = 0.2, but must stay above zero when the height is
  // zero or negative.
  EXPECT_GT(FlightFollowTime(0.02f, 0), 0) << "a flight from the ground still follows";
  EXPECT_GT(FlightFollowTime(0.02f, -3), 0) << "and from below it";
  EXPECT_FLOAT_EQ(FlightFollowTime(0.02f, 10), 0.2f);
}

}  // namespace
}  // namespace md
