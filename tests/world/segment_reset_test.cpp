/*
 * Checks how a laid segment is put back in order before it is used again. The fixture wires up one
 * template, lets the pool copy it and works on that copy; Disturb spoils its objects as a run
 * would, Restart repairs them, and Restored counts the displays that are active and in place
 * again. Restart works either within the call or spread over frames, and both ways must reach the
 * same end state.
 */
#include <gtest/gtest.h>

#include "tests/world/track_fixture.h"
#include "world/barrier_controller.h"
#include "runner/barrier_information.h"

namespace md::test {
namespace {

// A segment with a barrier that has a replacement, a row of coins under a
// holder, a power-up listed on its own and a decoration for full effects.
struct SegmentReset : TrackFixture {
  // 24 coins with the barrier and the two box entries make 27 displays, enough to spread a reset
  // over three frames.
  static constexpr int kCoins = 24;

  SegmentReset() {
    GameObject* t = AddTemplate({"S", 20});
    auto* info = t->GetComponent<TerrainInformation>();
    GameObject* displays = engine.CreateTemplateObject("Displays", t);
    GameObject* barrier = engine.CreateTemplateObject("Barrier", displays);
    barrier->GetTransform().SetLocalPosition({0, 0, 4});
    barrier->AddComponent<BarrierController>();
    GameObject* insteads = engine.CreateTemplateObject("Insteads", t);
    GameObject* other = engine.CreateTemplateObject("Other", insteads);
    other->GetTransform().SetLocalPosition({5, 0, 4});
    other->AddComponent<ItemInformation>();
    GameObject* coins = engine.CreateTemplateObject("Coins", t);
    GameObject* row = engine.CreateTemplateObject("Row", coins);
    for (int i = 0; i < kCoins; ++i) {
      GameObject* coin = engine.CreateTemplateObject("Coin", row);
      // Each coin gets a z of its own, equal to its number, so a place restored from the wrong
      // entry shows up.
      coin->GetTransform().SetLocalPosition({0, 1, static_cast<float>(i)});
      coin->AddComponent<ItemInformation>();
    }
    GameObject* loose = engine.CreateTemplateObject("Loose", t);
    GameObject* box = engine.CreateTemplateObject("Box", loose);
    box->AddComponent<ItemInformation>()->typeItem = TypeItems::magnet;
    GameObject* decoration = engine.CreateTemplateObject("TwoSide", t);
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coins;
    // The box has an item record and is listed itself; Loose has none, so its children are listed
    // in its stead. The box therefore occurs twice.
    info->listObjectChilds = {box->Ref(), loose->Ref()};
    info->objectTwoSide = decoration;
    // The pool copies the template, so all children and references have to be in place before this
    // call.
    BuildPool({{"S"}});
    copy = pool->listUseTerrain[0].listTerrain[0].Get();
    segment = copy->GetComponent<TerrainInformation>();
    copy->SetActive(true);
    // Laid during a run, so nothing is held back by the take-off range.
    Modules::statusGame = StatusGame::play;
  }

  // What a run does to a laid segment: collects coins, moves the barrier.
  void Disturb() {
    for (const ObjectRef& d : segment->listDisplays) {
      d.Get()->SetActive(false);
      // A place far from most authored ones. Coin 9 is authored at z = 9 as well, so Restored must
      // also ask whether the object is active.
      d.Get()->GetTransform().SetLocalPosition({9, 9, 9});
      if (auto* item = d.Get()->GetComponent<ItemInformation>()) item->startNow = false;
    }
    for (const ObjectRef& i : segment->listInsteads) i.Get()->SetActive(true);
  }

  int Restored() const {
    int n = 0;
    for (size_t i = 0; i < segment->listDisplays.size(); ++i) {
      GameObject* d = segment->listDisplays[i].Get();
      // The bool is added as 0 or 1. An object listed twice counts twice, so a full reset gives
      // the size of the list.
      n += d->ActiveSelf() &&
           d->GetTransform().LocalPosition().z == segment->listOriginPointDisplays[i].z;
    }
    return n;
  }

  GameObject* copy = nullptr;
  TerrainInformation* segment = nullptr;
};

TEST_F(SegmentReset, CollectsDisplaysAndInsteadsInTheirOrder) {
  // Barrier (container), 24 coins (holder's rows), the box (listed with its
  // record), then the box again as a child of the plain entry "Loose".
  ASSERT_EQ(segment->listDisplays.size(), 1u + kCoins + 2u);
  EXPECT_EQ(segment->listDisplays[0].Get()->Name(), "Barrier");
  EXPECT_EQ(segment->listDisplays[1].Get()->Name(), "Coin");
  EXPECT_EQ(segment->listDisplays[kCoins + 1].Get()->Name(), "Box");
  ASSERT_EQ(segment->listInsteads.size(), 1u);
  EXPECT_EQ(segment->listOriginPointInsteads[0].x, 5);
  // The barrier takes index 0, so coin i stands at index i + 1: index 3 is coin 2, at z = 2.
  EXPECT_EQ(segment->listOriginPointDisplays[3].z, 2) << "the third coin's authored place";
}

TEST_F(SegmentReset, AtOnceRestoresPlacesHidesInsteadsAndRearms) {
  Disturb();
  // No frame is run after this call, so everything below has to be done by the time it returns.
  segment->Restart(false);
  EXPECT_EQ(Restored(), static_cast<int>(segment->listDisplays.size()));
  EXPECT_FALSE(segment->listInsteads[0].Get()->ActiveSelf());
  EXPECT_TRUE(segment->listDisplays[0].Get()->GetComponent<BarrierController>()->startNow);
  // Disturb cleared this flag on the coins, so it is the restart that sets it again.
  EXPECT_TRUE(segment->listDisplays[1].Get()->GetComponent<ItemInformation>()->startNow);
}

TEST_F(SegmentReset, SpreadOverFramesTenObjectsAFrame) {
  Disturb();
  segment->Restart(true);
  EXPECT_EQ(Restored(), 0) << "nothing happens before the next frame";
  // Frame 1: the instead object, the end of phase 0, and 8 displays.
  Frames(1);
  EXPECT_FALSE(segment->listInsteads[0].Get()->ActiveSelf());
  // 1 instead object + 1 for the end of the phase + 8 displays use up the ten of this frame.
  EXPECT_EQ(Restored(), 8);
  Frames(1);
  EXPECT_EQ(Restored(), 18);
  Frames(1);
  // The last 9 of the 27 follow in the third frame. Both entries of the box, 25 and 26, fall in
  // it, so the double listing does not upset the earlier counts.
  EXPECT_EQ(Restored(), 27);
  EXPECT_FALSE(segment->startReset);
  // Back at phase 0, so the next spread restart begins with the instead objects again.
  EXPECT_EQ(segment->typeReset, 0);
}

TEST_F(SegmentReset, DecorationFollowsTheEffectsSetting) {
  GameObject* decoration = segment->objectTwoSide.Get();
  // Settings 0 and 1 keep the decoration and only 2 hides it; the setting is read at each restart,
  // so a change shows when the segment is next reset.
  for (auto [reduced, shown] : {std::pair{0, true}, {1, true}, {2, false}}) {
    Modules::reducedEffect = reduced;
    segment->Restart(false);
    EXPECT_EQ(decoration->ActiveSelf(), shown) << "reducedEffect " << reduced;
  }
}

TEST_F(SegmentReset, BarrierRecordTakesItsOwnObjectAsParent) {
  GameObject* wall = engine.CreateObject("Wall");
  auto* record = wall->AddComponent<BarrierInformation>();
  // The record sets its parent as soon as it is added, with no frame run in between.
  EXPECT_EQ(record->parentBarrier.Get(), wall);
}

}  // namespace
}  // namespace md::test
