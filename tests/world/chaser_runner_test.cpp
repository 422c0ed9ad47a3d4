// The chaser behind a live runner: the runner's own stumbles bring it near
// and its catch crash ends with the chaser's catch.
#include "tests/runner/hero_fixture.h"
#include "tests/world/chaser_fixture.h"

namespace md::test {
namespace {

using RunnerAndChaser = HeroTest;

TEST_F(RunnerAndChaser, TheSecondStumbleIsTheChasersCatch) {
  ChaserRecordGuard chaserGuard;
  Modules::timeSaveMe = 0;
  EnemyController* chaser = MakeTestChaser(engine, "Chaser", -4.5f, -16, 0);
  GameObject* chaserObject = &chaser->Object();
  const ClipPlayer* clips = chaser->aniEnemy.Get();
  Modules::createEnemyLeft = chaserObject;
  Frames(1);
  ASSERT_EQ(Modules::distanceEnemy, 2);
  chaserObject->GetComponent<ChaserControl>()->ReStart(false);
  Frames(1);
  EXPECT_FALSE(chaserObject->Child(0)->ActiveSelf()) << "far and out of sight";

  hero->ColliderObjectSlowSpeed();
  Frames(90);
  EXPECT_FLOAT_EQ(chaserObject->GetTransform().Position().z, -4.5f) << "the first stumble: near";
  EXPECT_TRUE(chaserObject->Child(0)->ActiveSelf());

  hero->ColliderObjectSlowSpeed();
  ASSERT_EQ(hero->statusHero, StatusHero::fallC);
  Frames(1);
  EXPECT_TRUE(clips->IsPlaying("attack"));
  EXPECT_FLOAT_EQ(chaserObject->GetTransform().Position().z, -4.5f);
  EXPECT_EQ(chaser->counters.chaserNear, 1);
  EXPECT_EQ(chaser->counters.chaserCaught, 1);
}

}  // namespace
}  // namespace md::test
