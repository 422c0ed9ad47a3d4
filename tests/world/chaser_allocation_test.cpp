// The chaser's physics steps and frames allocate nothing once its clips have
// played once: the recorded path is a ring sized by the restart.
#include "tests/support/counting_allocator.h"
#include "tests/world/chaser_fixture.h"

namespace md::test {
namespace {

using ChaserAllocation = ChaserFixture;

TEST_F(ChaserAllocation, FollowingAndMovingNearAndFarAllocateNothing) {
  auto round = [&] {
    MoveRunner({5, 0, 0});
    hero->statusHero = StatusHero::jump;
    Step(15);
    MoveRunner({0, 0, 0});
    hero->statusHero = StatusHero::run;
    Step(15);
    Modules::distanceEnemy = 2;
    Step(60);
    Modules::distanceEnemy = 1;
    control->SetNearFarPoint(1);
    Step(60);
  };
  round();  // every clip gets its state, every sound its count, on first play
  const long before = AllocationCount();
  round();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(chaser->counters.chaserNear, 2);
  EXPECT_EQ(audio.PlayCount("PoNear"), 2u);
}

}  // namespace
}  // namespace md::test
