/*
 * Checks the moving scenery and small visual effects: a road tile that falls under the runner, fog
 * that closes in with height, a counting score text, a signal light and the angle of a particle
 * effect. Most tests put one component on a bare object in a WorldFixture engine, trigger it, run
 * a known number of frames or steps and compare the result with figures worked out from its speeds
 * and durations. Changing a duration or speed in a component therefore means recounting the frames
 * here.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_environment.h"
#include "platform/ui/ui_text.h"
#include "tests/world/world_record_guard.h"
#include "world/scenery_effects.h"

namespace md::test {
namespace {

using Scenery = WorldFixture;

// Frames of 1/60 s (the tile runs on frame time).
void Frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.RunFrame(100);
}

// Follows one tile through its whole cycle. GetStatusTrap is true only during the fall, not in the
// dip, the spring back or the pause, and the movement is read from parentTran, here the row above
// the tile.
TEST_F(Scenery, TrapTileDipsSpringsBackWaitsThenFallsOncePerEnabling) {
  GameObject* parent = engine.CreateObject("TileRow");
  GameObject* tile = engine.CreateObject("Tile", parent);
  auto* trap = tile->AddComponent<BonusRoadDown>();
  trap->parentTran = parent;
  // A frame is run before the first contact so that the new component has started.
  Frames(engine, 1);
  auto y = [&] { return parent->GetTransform().LocalPosition().y; };

  trap->Touch(false);
  Frames(engine, 30);
  EXPECT_EQ(y(), 0) << "only the runner sets a tile off";
  trap->Touch(true);
  // 12 frames are 0.2 s, and 0.2 x 16 = 3.2 down; the tolerance of 0.3 is about one frame of
  // travel.
  Frames(engine, 12);  // the dip: 0.2 s at 16 a second
  EXPECT_NEAR(y(), -3.2f, 0.3f);
  EXPECT_FALSE(trap->GetStatusTrap());
  // 0.4 x 8 = 3.2 takes the tile back up to 0. That needs 24 frames, and two more are run to be
  // past the turn.
  Frames(engine, 26);  // the spring back: 0.4 s at 8 a second
  EXPECT_NEAR(y(), 0, 0.4f);
  EXPECT_FALSE(trap->GetStatusTrap());
  Frames(engine, 32);  // the pause of 0.1 to 0.5 s has passed
  EXPECT_TRUE(trap->GetStatusTrap()) << "falling";
  EXPECT_LT(y(), -5);
  // 130 frames are about 2.17 s, so the 2 s fall ends whatever pause was drawn.
  Frames(engine, 130);
  EXPECT_FALSE(trap->GetStatusTrap()) << "after its 2 s the fall is over";
  float fallen = y();
  // 140 in 2 s is 70 a second, or about 1.17 a frame, so the tolerance of 6 covers some five
  // frames.
  EXPECT_NEAR(fallen, -140, 6);
  trap->Touch(true);
  Frames(engine, 60);
  EXPECT_EQ(y(), fallen) << "a fallen tile does not react until enabled again";

  tile->SetActive(false);
  // The row was moved, not the tile, so it is put back by hand before the new contact is measured
  // from 0.
  parent->GetTransform().SetLocalPosition({0, 0, 0});
  tile->SetActive(true);
  trap->Touch(true);
  // 6 frames are 0.1 s of the dip, about 1.6 down, well past the limit of 0.5.
  Frames(engine, 6);
  EXPECT_LT(y(), -0.5f) << "enabled again, it reacts afresh";
}

TEST_F(Scenery, AFallenTileIsBackInPlaceWhenItsSegmentIsLaidAgain) {
  GameObject* segment = engine.CreateObject("Segment");
  GameObject* tile = engine.CreateObject("Tile", segment);
  tile->GetTransform().SetLocalPosition({5, 0.25f, -7.5f});
  auto* trap = tile->AddComponent<BonusRoadDown>();
  // Here the tile moves itself, so its own authored place is what has to come back.
  trap->parentTran = tile;
  Frames(engine, 1);
  trap->Touch(true);
  // 240 frames are 4 s, while the longest cycle takes 0.2 + 0.4 + 0.5 + 2 = 3.1 s.
  Frames(engine, 240);  // dip, spring back, pause and the whole fall
  ASSERT_LT(tile->GetTransform().LocalPosition().y, -100);
  // Only the segment is switched, not the tile, so the tile has to react to a change of activity
  // further up.
  segment->SetActive(false);  // back to the pool
  segment->SetActive(true);   // laid again
  Vec3 p = tile->GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(p.y, 0.25f);
  EXPECT_FLOAT_EQ(p.x, 5);
  EXPECT_FLOAT_EQ(p.z, -7.5f);
  trap->Touch(true);
  Frames(engine, 6);
  EXPECT_LT(tile->GetTransform().LocalPosition().y, 0) << "and it reacts afresh";
}

TEST_F(Scenery, TrapTileChanceIsDrawnForEveryContact) {
  GameObject* tile = engine.CreateObject("Tile");
  auto* trap = tile->AddComponent<BonusRoadDown>();
  trap->percentPlay = 0;
  // With a chance of 0 each of the twenty draws must lose, so statusRun stays false throughout.
  for (int i = 0; i < 20; ++i) trap->Touch(true);
  EXPECT_FALSE(trap->statusRun);
}

TEST_F(Scenery, FogNearsAndTheBackdropFadesAsTheBalloonClimbs) {
  GameObject* sceneObject = engine.CreateObject("Environment");
  auto* environment = sceneObject->AddComponent<SceneEnvironment>();
  auto backdrop = std::make_shared<Material>();
  GameObject* camera = engine.CreateObject("Camera");
  auto* fog = camera->AddComponent<ChangeHeightFog>();
  fog->matBGFakeCity = backdrop;
  GameObject* hero = AddRunner();
  Modules::statusGame = StatusGame::flyScene;
  struct Case {
    float height, start, end, alpha;
  };
  // Start, end and alpha shrink with the height left up to 50: at 25 half is left, so 70, 130 and
  // 1 become 35, 65 and 0.5. The end does not go below 30, and above 50 nothing changes further.
  for (Case c : {Case{0, 70, 130, 1}, {25, 35, 65, 0.5f}, {50, 0, 30, 0}, {60, 0, 30, 0}}) {
    hero->GetTransform().SetPosition({0, c.height, 0});
    Step();
    EXPECT_FLOAT_EQ(environment->fogStart, c.start) << "height " << c.height;
    EXPECT_FLOAT_EQ(environment->fogEnd, c.end) << "height " << c.height;
    EXPECT_FLOAT_EQ(backdrop->GetColor().a, c.alpha) << "height " << c.height;
  }
  Modules::statusGame = StatusGame::play;
  // At height 0 a fog still following would return to an end of 130; that it stays at 30 shows the
  // height is ignored outside flyScene.
  hero->GetTransform().SetPosition({0, 0, 0});
  Step();
  EXPECT_FLOAT_EQ(environment->fogEnd, 30) << "only during the flight";
  fog->ResetValue();
  EXPECT_FLOAT_EQ(environment->fogStart, 70);
  EXPECT_FLOAT_EQ(environment->fogEnd, 130);
  EXPECT_FLOAT_EQ(backdrop->GetColor().a, 1);
}

TEST_F(Scenery, TheBalloonFogFollowsTheLookInForceAndGivesEachItsOwnBack) {
  GameObject* city = engine.CreateObject("City");
  auto* cityFog = city->AddComponent<SceneEnvironment>();
  cityFog->fogStart = 40;
  cityFog->fogEnd = 140;
  GameObject* harbour = engine.CreateObject("Harbour");
  auto* harbourFog = harbour->AddComponent<SceneEnvironment>();
  harbourFog->fogStart = 50;
  harbourFog->fogEnd = 160;
  harbour->SetActive(false);
  auto* fog = engine.CreateObject("BalloonFog")->AddComponent<ChangeHeightFog>();
  // Switched off first, so that SetFogFollow(true) has to set it going.
  fog->SetEnabled(false);
  GameObject* hero = AddRunner();
  Modules::statusGame = StatusGame::flyScene;
  hero->GetTransform().SetPosition({0, 25, 0});  // half of maxHeight
  fog->SetFogFollow(true);
  Step();
  EXPECT_FLOAT_EQ(cityFog->fogStart, 20) << "from the city's own fog";
  EXPECT_FLOAT_EQ(cityFog->fogEnd, 70);
  // The scene laid at the top brings the harbour's look.
  city->SetActive(false);
  harbour->SetActive(true);
  // The city gets back its own 40 and 140 in the same step in which the harbour's 50 and 160 are
  // halved to 25 and 80. Halving the city's current values instead would carry one look's fog into
  // the other.
  Step();
  EXPECT_FLOAT_EQ(cityFog->fogStart, 40);
  EXPECT_FLOAT_EQ(cityFog->fogEnd, 140);
  EXPECT_FLOAT_EQ(harbourFog->fogStart, 25);
  EXPECT_FLOAT_EQ(harbourFog->fogEnd, 80);
  // Ending the follow restores the look in force at once, without another step.
  fog->SetFogFollow(false);
  EXPECT_FALSE(fog->Enabled());
  EXPECT_FLOAT_EQ(harbourFog->fogStart, 50);
  EXPECT_FLOAT_EQ(harbourFog->fogEnd, 160);
  Modules::statusGame = StatusGame::play;
}

struct CountUp : WorldFixture {
  CountUp() {
    GameObject* o = engine.CreateObject("Best");
    text = o->AddComponent<UiText>();
    text->fontSize = 20;
    text->color = {1, 1, 1, 1};
    effect = o->AddComponent<EffectUpScore>();
    // Size and colour are set before this first step, so 20 and white are the look the effect has
    // to return to.
    Step();
  }
  // The text after each step until the effect ends (at most 40 steps).
  std::vector<std::string> Run(float score) {
    effect->StartEffect(score);
    std::vector<std::string> shown;
    // The step that ends the effect is recorded too, since mesEffect is read before stepping; the
    // limit of 40 stops an effect that never ends.
    for (int i = 0; i < 40 && effect->mesEffect; ++i) {
      Step();
      shown.push_back(text->GetText());
      peakSize = std::max(peakSize, text->fontSize);
    }
    return shown;
  }
  UiText* text = nullptr;
  EffectUpScore* effect = nullptr;
  float peakSize = 0;
};

TEST_F(CountUp, CountsInTenStepsPulsesAndEndsInTheTextsOwnLook) {
  std::vector<std::string> shown = Run(1000);
  // 1000 in ten steps is 100 a step; the full score then stands for two more steps while the pulse
  // finishes, 12 texts in all.
  std::vector<std::string> expected = {"100", "200", "300", "400",  "500",  "600",
                                       "700", "800", "900", "1000", "1000", "1000"};
  EXPECT_EQ(shown, expected);
  // The pulse peaks at 25, a quarter above the text's own size of 20.
  EXPECT_FLOAT_EQ(peakSize, 25);
  EXPECT_FLOAT_EQ(text->fontSize, 20);
  EXPECT_FLOAT_EQ(text->color.b, 1);
}

TEST_F(CountUp, ZeroStillPulsesAndShortCountsNeverDivideByZero) {
  std::vector<std::string> shown = Run(0);
  EXPECT_EQ(shown, std::vector<std::string>(12, "0"));
  EXPECT_FLOAT_EQ(peakSize, 25);
  // A count of one or no steps is where a division by the number of steps, or by one less, would
  // give a size or colour that is not finite.
  for (int steps : {1, 0}) {
    GameObject* o = engine.CreateObject("Short");
    auto* t = o->AddComponent<UiText>();
    auto* e = o->AddComponent<EffectUpScore>();
    e->timeEffect = steps;
    Step();
    e->StartEffect(750);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_FALSE(e->mesEffect) << steps << " steps";
    EXPECT_EQ(t->GetText(), "750") << steps << " steps";
    EXPECT_TRUE(std::isfinite(t->fontSize) && std::isfinite(t->color.r)) << steps << " steps";
  }
}

TEST_F(Scenery, SignalLightCyclesThroughItsColours) {
  auto red = std::make_shared<Material>(), green = std::make_shared<Material>(),
       yellow = std::make_shared<Material>();
  for (bool withYellow : {true, false}) {
    GameObject* o = engine.CreateObject("Signal");
    auto* mesh = o->AddComponent<MeshRenderer>();
    auto* light = o->AddComponent<ChangeLightFence>();
    light->lightRed = red;
    light->lightGreen = green;
    if (withYellow) light->lightYellow = yellow;
    Step();
    std::vector<Material*> seen;
    // Two full rounds: 2 x 3 colours with yellow, 2 x 2 without it. The changes are called
    // directly, so no waiting time enters into the order.
    for (int i = 0; i < (withYellow ? 6 : 4); ++i) {
      light->UpdateNewLight();
      seen.push_back(mesh->material.get());
    }
    std::vector<Material*> expected =
        withYellow ? std::vector<Material*>{green.get(), yellow.get(), red.get(),
                                            green.get(), yellow.get(), red.get()}
                   : std::vector<Material*>{green.get(), red.get(), green.get(), red.get()};
    EXPECT_EQ(seen, expected) << (withYellow ? "with yellow" : "without yellow");
    // Each change books the next one, which keeps the light going without a call from outside.
    EXPECT_TRUE(light->IsCallPending("UpdateNewLight"));
  }
}

TEST(RotateParticleSpeedAngle, SuitsTheScreenShape) {
  struct Case {
    int w, h;
    float angle;
  };
  // Screens at least as wide as high get -110 however wide they are. A size of 0 by 0 gets the
  // same -135 as the upright 540 x 960 rather than a division by zero.
  for (Case c : {Case{540, 960, -135},
                 {960, 960, -110},
                 {1920, 1080, -110},
                 {3000, 1000, -110},
                 {0, 0, -135}})
    EXPECT_FLOAT_EQ(RotateParticleSpeed::AngleFor(c.w, c.h, 15), c.angle) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace md::test
