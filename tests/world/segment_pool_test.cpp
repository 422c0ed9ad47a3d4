/*
 * Checks that the pool builds a copy of a segment template for each code in its scene lists,
 * spread over physics steps, and reports the share done. The tests fill listSceneTerrain, call
 * CallStart and then either step the engine or call BuildNext themselves. The copies land in
 * listUseTerrain under the same scene and position as their codes, which the tests rely on when
 * comparing the two.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

struct SegmentPool : TrackFixture {
  SegmentPool() {
    AddTemplate({"A"});
    AddTemplate({"B"});
    poolObject = engine.CreateObject("PoolTerrains");
    pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (auto& [code, t] : templates) pool->listTypeTerrain.push_back(t->Ref());
  }
  // Advances the clock by exactly one physics step, so one call builds at most one copy.
  void Step() { engine.RunFrame(engine.GetClock().FixedStepTicks()); }
};

TEST_F(SegmentPool, BuildsOneCopyPerPhysicsStepAndReportsItsShare) {
  pool->listSceneTerrain = {ListCodeTerrain({"A", "B", "A"}), ListCodeTerrain({"B", "B"})};
  Step();
  EXPECT_EQ(pool->runTime, 0) << "nothing is built before CallStart";
  pool->CallStart();
  for (int built = 1; built <= 5; ++built) {
    Step();
    EXPECT_EQ(pool->runTime, built);
    // With five codes in two scenes each copy adds a fifth, so the first step reports 0.2.
    EXPECT_FLOAT_EQ(pool->GetPercent(), static_cast<float>(built) / 5);
  }
  Step();
  EXPECT_EQ(pool->runTime, 5) << "building stops at the last code";

  ASSERT_EQ(pool->listUseTerrain.size(), 2u);
  std::set<GameObject*> copies;
  for (size_t s = 0; s < 2; ++s) {
    const auto& codes = pool->listSceneTerrain[s].listTerrain;
    const auto& uses = pool->listUseTerrain[s].listTerrain;
    ASSERT_EQ(uses.size(), codes.size());
    for (size_t j = 0; j < uses.size(); ++j) {
      GameObject* copy = uses[j].Get();
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->GetComponent<TerrainInformation>()->codeTerrain, codes[j]);
      EXPECT_FALSE(copy->ActiveSelf()) << "a pooled copy waits inactive";
      EXPECT_EQ(copy->Parent(), poolObject);
      copies.insert(copy);
    }
  }
  EXPECT_EQ(copies.size(), 5u) << "a code that occurs twice gets a copy per occurrence";
}

TEST_F(SegmentPool, EmptyScenesAndAnEmptyPoolFinishWithoutDividingByZero) {
  pool->listSceneTerrain = {ListCodeTerrain(), ListCodeTerrain({"A"}), ListCodeTerrain()};
  pool->CallStart();
  Step();
  // One code among three scenes: a single copy makes the share 1 / 1.
  EXPECT_FLOAT_EQ(pool->GetPercent(), 1);
  ASSERT_EQ(pool->listUseTerrain.size(), 3u) << "every scene keeps its index";
  EXPECT_TRUE(pool->listUseTerrain[0].listTerrain.empty());
  EXPECT_EQ(pool->listUseTerrain[1].listTerrain.size(), 1u);

  pool->listSceneTerrain.clear();
  // With no codes the share would be 0 / 0, so it is given as 1, even before CallStart.
  EXPECT_FLOAT_EQ(pool->GetPercent(), 1);
  pool->CallStart();
  EXPECT_FLOAT_EQ(pool->GetPercent(), 1) << "no codes: nothing left to build";
  EXPECT_TRUE(pool->Finished());
}

TEST_F(SegmentPool, ACodeWithoutTemplateLeavesAnEmptySlot) {
  pool->listSceneTerrain = {ListCodeTerrain({"A", "Z", "B"})};
  pool->CallStart();
  // BuildNext also returns true for the unknown code Z; otherwise the loop would end there and B
  // would never be built.
  while (pool->BuildNext()) {
  }
  const auto& uses = pool->listUseTerrain[0].listTerrain;
  ASSERT_EQ(uses.size(), 3u);
  // The empty slot keeps B at index 2, in line with its code, so users of the list must expect
  // null entries.
  EXPECT_EQ(uses[1].Get(), nullptr);
  EXPECT_NE(uses[2].Get(), nullptr);
}

TEST_F(SegmentPool, IsWhatTheLoadingScreenFindsOnThePoolObject) {
  // Looking the component up by SegmentPoolBuild must give the same CreatePoolTerrains object, so
  // a caller needs no knowledge of the concrete type.
  EXPECT_EQ(poolObject->GetComponent<SegmentPoolBuild>(), pool);
}

}  // namespace
}  // namespace md::test
