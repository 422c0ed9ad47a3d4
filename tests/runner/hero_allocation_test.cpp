// The runner's per-frame step, its moves and its landing allocate nothing
// once the clips have been played once.
#include "tests/runner/hero_fixture.h"
#include "tests/support/counting_allocator.h"

namespace md::test {
namespace {

TEST_F(HeroTest, MovesAndTheirFramesAllocateNothing) {
  auto round = [&] {
    hero->MoveLeft(true);
    Frames(30);
    hero->MoveRight(true);
    Frames(30);
    hero->MoveUp(true);
    Frames(60);
    hero->MoveDown(true);
    Frames(60);
  };
  round();  // every clip gets its state on first play
  const long before = AllocationCount();
  round();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(hero->counters.laneChanges, 4);
  EXPECT_EQ(hero->counters.jumps, 2);
  EXPECT_EQ(hero->counters.rolls, 2);
}

}  // namespace
}  // namespace md::test
