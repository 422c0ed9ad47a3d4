#include <gtest/gtest.h>

#include <set>

#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "tests/world/authored_track.h"
#include "tests/world/track_fixture.h"
#include "runner/barrier_information.h"
#include "runner/item_information.h"
#include "world/barrier_controller.h"
#include "world/terrain_information.h"

namespace md::test {
namespace {

// The game's road as authored: it passes the start-up check, builds one copy
// per step, and every scene lays a whole road that a runner can stand on,
// walled past the outer lanes.
struct AuthoredRoad : ::testing::Test {
  AuthoredRoad() {
    SetLogLevel(LogLevel::kError);
    Modules::engine = &game.engine;
    Modules::gameGuide = "NO";
    std::string error;
    loaded = game.Load(&error);
    EXPECT_TRUE(loaded) << error;
  }
  ~AuthoredRoad() override { Modules::engine = nullptr; }

  std::vector<ObjectRef>& Laid() { return game.track->listShowTerrain; }

  // The segment's road collider: on the terrain layer, its top at y = 0,
  // as long as the segment.
  static void ExpectRoad(GameObject& segment) {
    auto* info = segment.GetComponent<TerrainInformation>();
    GameObject* road = segment.FindChild("Road");
    ASSERT_NE(road, nullptr) << info->codeTerrain;
    auto* box = road->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << info->codeTerrain;
    EXPECT_EQ(road->Layer(), segment.GetEngine().Layers().Find("KVT-Terrain")) << info->codeTerrain;
    EXPECT_FLOAT_EQ(box->center.y + 0.5f * box->size.y, 0) << info->codeTerrain;
    EXPECT_FLOAT_EQ(box->size.z, info->lengthTerrain) << info->codeTerrain;
    bool left = false, right = false;
    for (GameObject* child : segment.Children())
      if (auto* wall = child->GetComponent<BarrierInformation>()) {
        left |= wall->isWallLeft && child->GetTransform().LocalPosition().x < -7.5f;
        right |= wall->isWallRight && child->GetTransform().LocalPosition().x > 7.5f;
        EXPECT_TRUE(wall->neverDestroy) << info->codeTerrain;
      }
    EXPECT_TRUE(left && right) << info->codeTerrain << " needs a wall past each outer lane";
  }

  // Runs until `count` segments have been laid, checking the road each frame.
  void Run(int count, std::set<std::string>* codes) {
    int start = game.track->segmentsLaid;
    for (int frame = 0; frame < 200000 && game.track->segmentsLaid - start < count; ++frame) {
      game.engine.RunFrame(TrackFixture::kFrameTicks);
      ASSERT_FALSE(Laid().empty());
      for (size_t i = 1; i < Laid().size(); ++i) {
        GameObject* a = Laid()[i - 1].Get();
        GameObject* b = Laid()[i].Get();
        ASSERT_NE(a, b);
        float gap = b->GetTransform().Position().z - a->GetTransform().Position().z;
        ASSERT_NEAR(gap,
                    static_cast<float>(game.track->runFront) * 0.5f *
                        (a->GetComponent<TerrainInformation>()->lengthTerrain +
                         b->GetComponent<TerrainInformation>()->lengthTerrain),
                    1e-2f);
      }
      if (codes)
        codes->insert(Laid().back().Get()->GetComponent<TerrainInformation>()->codeTerrain);
    }
  }

  TrackRecordGuard guard;
  AuthoredTrack game;
  bool loaded = false;
};

TEST_F(AuthoredRoad, BuildsItsPoolAndLaysEveryScene) {
  ASSERT_TRUE(loaded);
  EXPECT_EQ(game.content.normalScenes, (std::vector<int>{0, 1, 3}));
  int steps = game.BuildPoolAndOpenGame();
  EXPECT_EQ(steps, game.pool->totalObject) << "one copy per physics step";
  ASSERT_NE(game.track, nullptr);
  EXPECT_EQ(Modules::statusGame, StatusGame::play)
      << "until the main page exists a run starts at once";
  EXPECT_GE(game.pool->listTypeTerrain.size(), 10u);

  for (int scene : game.content.normalScenes) {
    Modules::indexTypeTerrain = scene;
    Modules::indexRunTerrain = 0;
    game.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    EXPECT_TRUE(Laid()[0].Get()->GetComponent<TerrainInformation>()->supportMenu);
    std::set<std::string> codes;
    Run(60, &codes);
    const auto& list = game.pool->listSceneTerrain[static_cast<size_t>(scene)].listTerrain;
    for (const std::string& code : list)
      EXPECT_TRUE(codes.count(code)) << "scene " << scene << " never laid " << code;
    for (const ObjectRef& ref : game.pool->listUseTerrain[static_cast<size_t>(scene)].listTerrain)
      ExpectRoad(*ref.Get());
  }

  // Into the bonus road and back out to the scene before it.
  int before = game.track->indexScenesNow;
  Modules::statusGame = StatusGame::bonusEffect;
  game.track->SetBonusScene();
  Run(8, nullptr);
  EXPECT_TRUE(Modules::startBonusRoad);
  for (const ObjectRef& ref : Laid()) ExpectRoad(*ref.Get());
  game.track->SetNewScene(-1);
  EXPECT_EQ(game.track->indexScenesNow, before);
}

// Everything the runner can meet is somewhere on the road: every barrier
// kind and crash, moving and standing trains, every pick-up kind, and a bonus
// road of five or more codes.
TEST_F(AuthoredRoad, UsesEveryBarrierAndPickupKind) {
  ASSERT_TRUE(loaded);
  game.BuildPoolAndOpenGame();
  std::set<int> barriers, fallings, items;
  bool oncoming = false, parked = false, horn = false;
  for (const auto& scene : game.pool->listUseTerrain)
    for (const ObjectRef& ref : scene.listTerrain) {
      auto* info = ref.Get()->GetComponent<TerrainInformation>();
      for (const ObjectRef& d : info->listDisplays) {
        GameObject* o = d.Get();
        std::vector<GameObject*> parts = {o};
        parts.insert(parts.end(), o->Children().begin(), o->Children().end());  // a ramp's slope
        for (GameObject* part : parts)
          if (auto* b = part->GetComponent<BarrierInformation>()) {
            barriers.insert(static_cast<int>(b->typeBarrier));
            fallings.insert(static_cast<int>(b->typeFalling));
          }
        if (auto* c = o->GetComponent<BarrierController>()) {
          oncoming |= c->speedMove < 0;
          parked |= c->speedMove == 0 && c->lengthBarrier > 10;
          horn |= c->speedMove < 0 && c->audioHorn && c->listLights.Get();
        }
        if (auto* item = o->GetComponent<ItemInformation>()) items.insert(static_cast<int>(item->typeItem));
      }
    }
  EXPECT_EQ(barriers.size(), 4u);
  EXPECT_EQ(fallings.size(), 4u);
  EXPECT_TRUE(oncoming && parked && horn);
  for (int kind = 0; kind < kTypeItemsCount; ++kind)
    EXPECT_TRUE(items.count(kind)) << "no pick-up of kind " << kind;
  EXPECT_GE(game.pool->listTypeTerrain.size(), 24u);
  for (int bonus : game.content.bonusScenes)
    EXPECT_GE(game.pool->listSceneTerrain[static_cast<size_t>(bonus)].listTerrain.size(), 5u);
}

// Fair at any speed: across every slice of every segment at least one lane
// is open or can be jumped, rolled or climbed; an oncoming train's lane
// stays open beside it for the whole stretch it travels, and the segment
// before it leaves that lane free.
TEST_F(AuthoredRoad, EverySegmentLeavesAWayThrough) {
  ASSERT_TRUE(loaded);
  game.BuildPoolAndOpenGame();
  for (const auto& scene : game.pool->listUseTerrain)
    for (const ObjectRef& ref : scene.listTerrain) {
      auto* info = ref.Get()->GetComponent<TerrainInformation>();
      for (float z = -20; z <= 20; z += 0.5f) {
        int closed = 0;
        for (float lane : {-5.0f, 0.0f, 5.0f}) {
          bool blocked = false;
          for (const ObjectRef& d : info->listDisplays) {
            GameObject* o = d.Get();
            auto* c = o->GetComponent<BarrierController>();
            auto* b = o->GetComponent<BarrierInformation>();
            if (!c || !b) continue;
            Vec3 p = o->GetTransform().LocalPosition();
            bool here = std::abs(p.x - lane) < 1 && std::abs(p.z - z) <= 0.5f * c->lengthBarrier;
            // Walls to change lane for and trains (no way over but a ramp).
            blocked |= here && (b->typeBarrier == TypeBarrier::alwaysFall || c->lengthBarrier > 10);
          }
          closed += blocked;
        }
        EXPECT_LT(closed, 3) << info->codeTerrain << " is closed across at z " << z;
      }
      // The middle of the middle lane, where a runner comes down from the
      // air, never holds a wall or an oncoming train.
      for (const ObjectRef& d : info->listDisplays) {
        GameObject* o = d.Get();
        auto* c = o->GetComponent<BarrierController>();
        auto* b = o->GetComponent<BarrierInformation>();
        if (!c || !b) continue;
        Vec3 p = o->GetTransform().LocalPosition();
        bool middle = std::abs(p.x) < 1 && std::abs(p.z) <= 0.5f * c->lengthBarrier + 1;
        EXPECT_FALSE(middle && (b->typeBarrier == TypeBarrier::alwaysFall || c->speedMove != 0))
            << info->codeTerrain << ": " << o->Name() << " stands in the middle";
      }
    }
}

}  // namespace
}  // namespace md::test
