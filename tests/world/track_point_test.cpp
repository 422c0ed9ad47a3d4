/*
 * Checks how a place on the road is saved and found again. GetPointRunTerrain packs scene, code
 * index, z and ground height into a Vec4, Store copies them to the shared record, and ResetTerrain
 * lays the road from that record. The later fixtures add ground the menu may not stand on, and a
 * physics world with a runner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "tests/world/track_fixture.h"

namespace md::test {
namespace {

struct TrackPoint : TrackFixture {
  // What the run rules do with the point at the end of a run.
  void Store(Vec4 v) {
    // A negative code index means there is no point to keep. Returning before the first write
    // leaves the earlier saved point whole.
    if (std::lround(v.y) < 0) return;
    // The indexes travel as floats; rounding gives the whole number back where a plain cast would
    // cut 2.9999 to 2.
    Modules::indexTypeTerrain = static_cast<int>(std::lround(v.x));
    Modules::indexRunTerrain = static_cast<int>(std::lround(v.y));
    Modules::pointRunTerrain = v.z;
    Modules::pointHeroTerrain = v.w;
    // The code list is not part of the Vec4, so it is read from the controller, after the caller
    // has asked for the point.
    Modules::listCodeTerrain = track->listCodeTerrain;
  }
  std::vector<float> LaidZ() const {
    std::vector<float> z;
    for (const ObjectRef& ref : track->listShowTerrain)
      z.push_back(ref.Get()->GetTransform().Position().z);
    return z;
  }
};

// B and D swap to B2 and D2 half the time, so a fresh choice could differ from the road just seen.
// Equal codes after the reset show that the saved list decides, not chance.
TEST_F(TrackPoint, ARunResumesOnTheSameCodesAtTheSameZ) {
  for (const char* code : {"A", "B", "C", "D", "E", "F", "G", "H", "B2", "D2"})
    AddTemplate({code, 12});
  templates["B"]->GetComponent<TerrainInformation>()->listTerrainRan = {"B2"};
  templates["B"]->GetComponent<TerrainInformation>()->percentRan = 50;
  templates["D"]->GetComponent<TerrainInformation>()->listTerrainRan = {"D2"};
  templates["D"]->GetComponent<TerrainInformation>()->percentRan = 50;
  // Scene 0 holds codes without a template, and the run takes place in scene 1, so losing the
  // scene index would show at once.
  BuildPool({{"Z0", "Z1"}, {"A", "B", "C", "D", "E", "F", "G", "H", "B2", "D2"}});
  Modules::indexTypeTerrain = 1;
  // At speed 1 this is about 2 units a frame: 37 frames scroll some 74 units, a little over six
  // segments of 12.
  AddTrack({0, 1}, {}, 120);
  track->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  for (int stop : {37, 161, 95}) {
    Frames(stop);
    std::vector<std::string> codes = LaidCodes();
    std::vector<float> z = LaidZ();
    Vec4 point = track->GetPointRunTerrain();
    EXPECT_EQ(point.x, 1);
    Store(point);
    track->ResetTerrain();
    EXPECT_EQ(LaidCodes(), codes) << "after " << stop << " frames";
    std::vector<float> back = LaidZ();
    ASSERT_EQ(back.size(), z.size());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(back[i], z[i], 1e-3f);
  }
}

// A scene with one stretch that the menu may not stand on.
struct MenuGround : TrackPoint {
  MenuGround() {
    for (const char* code : {"A", "B", "C", "D", "E"}) AddTemplate({code, 10});
    AddTemplate({"X", 10, {}, 0, false});
  }
};

// Laying starts at code 2, which is X. The point steps back to code 1, B, and its z becomes 0, so
// the next reset lays B first and X second.
TEST_F(MenuGround, AFirstSegmentTheMenuCannotStandOnGoesBackToOneItCan) {
  BuildPool({{"A", "B", "X", "C", "D", "E"}});
  Modules::indexRunTerrain = 2;
  AddTrack({0, 0});
  track->ResetTerrain();
  Vec4 point = track->GetPointRunTerrain();
  EXPECT_EQ(point.y, 1);
  EXPECT_EQ(point.z, 0);
  Store(point);
  track->ResetTerrain();
  EXPECT_EQ(LaidCodes(), (std::vector<std::string>{"B", "X", "C", "D"}));
  EXPECT_FLOAT_EQ(LaidZ()[0], 0) << "the menu stands in the middle of the segment";
}

// X is code 0 and nothing precedes it. The search does not wrap round to D at the end of the list;
// the answer is -1, which Store ignores.
TEST_F(MenuGround, NoSegmentTheMenuCanStandOnBeforeItIsNotStored) {
  BuildPool({{"X", "A", "B", "C", "D"}});
  AddTrack({0, 0});
  track->ResetTerrain();
  Vec4 point = track->GetPointRunTerrain();
  EXPECT_EQ(point.y, -1);
}

TEST_F(MenuGround, ANearSegmentTheMenuCannotStandOnRestartsAtTheFirstCode) {
  BuildPool({{"A", "X", "B", "C", "D"}});
  AddTrack({0, 0});
  track->ResetTerrain();
  Vec4 point = track->GetPointRunTerrain();
  EXPECT_EQ(point.y, 0);
  EXPECT_EQ(point.z, 0);
  // The codes of the four laid segments in laying order, joined by semicolons; X stays in the list
  // although the menu cannot stand on it.
  EXPECT_EQ(track->listCodeTerrain, "A;X;B;C");
}

TEST_F(MenuGround, ASavedPointOutsideTheNormalScenesStartsTheFirstOne) {
  BuildPool({{"A", "B", "C", "D"}, {"B", "C", "D", "E"}, {"A", "B", "C", "D", "E"}});
  // Scene 2 is a bonus scene, 7 and -3 do not exist: these fall back to scene 0. With scene 1 the
  // scene is kept and the bad code, 9 or -2, becomes 0. In each case the saved z of 4 is dropped.
  for (auto [scene, code] : {std::pair{2, 0}, {7, 1}, {-3, 0}, {1, 9}, {1, -2}}) {
    Modules::indexTypeTerrain = scene;
    Modules::indexRunTerrain = code;
    Modules::pointRunTerrain = 4;
    Modules::listCodeTerrain = "E;E";
    // The controller is made on the first pass, after the record is filled; later passes just
    // reset it.
    if (!track) AddTrack({0, 1}, {2});
    track->ResetTerrain();
    bool sceneKept = scene == 1;
    EXPECT_EQ(track->indexScenesNow, sceneKept ? 1 : 0) << scene << "," << code;
    EXPECT_EQ(LaidCodes()[0], sceneKept ? "B" : "A") << scene << "," << code;
    EXPECT_FLOAT_EQ(LaidZ()[0], 0) << scene << "," << code;
  }
}

// Segments with a road collider whose top is at `top`, a physics world and a
// runner standing at the origin.
struct GroundUnderRunner : TrackPoint {
  static constexpr float kTop = 0.7f;
  GroundUnderRunner() : physics(engine) {
    engine.SetService<PhysicsWorld>(&physics);
    engine.AddSystem(&physics);
    for (const char* code : {"A", "B", "C", "D"}) {
      GameObject* road = engine.CreateTemplateObject("Road", AddTemplate({code, 10}));
      road->SetLayer(engine.Layers().Find("KVT-Terrain"));
      auto* box = road->AddComponent<BoxCollider>();
      // The box is 1 high and centred at 0.2, so it reaches from -0.3 up to kTop. The roads must
      // exist before BuildPool makes its copies of the templates.
      box->center = {0, kTop - 0.5f, 0};
      box->size = {30, 1, 10};
    }
    BuildPool({{"A", "B", "C", "D"}});
    AddTrack({0, 0});
    track->ResetTerrain();
    runner = engine.CreateObject("Runner");
    Modules::mainCharacter = runner;
    Frames(2);
  }
  void Stand(float y) {
    runner->GetTransform().SetPosition({0, y, 0});
    Frames(3);
  }
  PhysicsWorld physics;
  GameObject* runner = nullptr;
};

TEST_F(GroundUnderRunner, ThePointCarriesTheGroundHeightUnderTheRunner) {
  Stand(kTop);
  EXPECT_NEAR(track->GetPointRunTerrain().w, kTop, 1e-4f);
}

// The limit lies between 0.9 and 1.5 below the road top. Sinking from 1.5 to 3 is still the same
// fall; standing on the road again lets the next one count. The order of cases matters because the
// count is never reset. The road moves about 0.1 a frame, so the first segment stays under the
// runner throughout.
TEST_F(GroundUnderRunner, FeetSinkingThroughTheRoadAreCountedOncePerFall) {
  Modules::statusGame = StatusGame::play;
  for (auto [y, count] : {std::pair{kTop, 0},
                          {kTop - 0.9f, 0},
                          {kTop - 1.5f, 1},
                          {kTop - 3, 1},
                          {kTop, 1},
                          {kTop - 2, 2}}) {
    Stand(y);
    EXPECT_EQ(track->fellThroughRoad, count) << "feet at " << y;
  }
}

}  // namespace
}  // namespace md::test
