/*
 * Swipes, contacts and clip endings are played against a HeroController on a real physics world,
 * and the outcome is read from the hero's flags and counters and from the shared Modules record.
 * Most tests call a move, run fixed 1/60 s frames until a flag settles, then compare lane, height,
 * clip or run status. The runner stays near z = 0 while barriers are translated towards it, as the
 * scrolling track would do. Since Modules is global, tests that loop over cases put its fields
 * back before the next case. One test builds its own engine to spawn the hero from templates
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"
#include "runner/barrier_information.h"
#include "runner/create_hero_use.h"
#include "runner/hero_controller.h"
#include "state/modules.h"
#include "tests/runner/hero_fixture.h"

namespace md {
namespace {

using test::HeroTest;
using test::SavedRecord;

// With the fixture's tuning a lane change takes 5 / 32 = 0.156 s, about 9.4 frames, so it finishes
// on the tenth. The positions are compared exactly because the last step must be clamped to the
// lane.
TEST_F(HeroTest, ALaneChangeEndsExactlyOnTheLaneEvenWhenAFrameOvershootsIt) {
  hero->MoveRight(true);
  int frames = Until([&] { return hero->doneMoveLeftRight; });
  EXPECT_EQ(Pos().x, 5) << "on the lane, not past it";
  EXPECT_EQ(hero->numberLaneOld, 1);
  // 5 units at 32 a second: between 0.12 and 0.2 s.
  EXPECT_GE(frames, 8);
  EXPECT_LE(frames, 12);
  // A step far longer than what is left of the move ends on the lane too.
  hero->speedMoveLeftRight = 400;
  // At 400 units a second one frame covers at least 400 / 60 = 6.7 units, more than the 5 between
  // lanes.
  hero->MoveLeft(true);
  Frames(1);
  EXPECT_EQ(Pos().x, 0);
  EXPECT_EQ(hero->counters.laneChanges, 2);
}

TEST_F(HeroTest, TheOneMoveBuffer) {
  // Two swipes during a move: only the last is replayed, once.
  hero->MoveLeft(true);
  // The buffer holds a single move in addMoreMove: 0 is empty, 1 left, 2 right and 3 a jump. The
  // second swipe here replaces the first, so 1 remains.
  hero->MoveRight(true);
  hero->MoveLeft(true);
  EXPECT_EQ(hero->addMoreMove, 1);
  Until([&] { return hero->doneMoveLeftRight && Pos().x <= -5; });
  // Time enough for a replayed move to show itself, had there been one.
  Frames(30);
  EXPECT_EQ(hero->numberLaneOld, -1) << "the buffered left is not replayed off the edge";
  EXPECT_EQ(Pos().x, -5);
  // A swipe that is not a fresh touch is dropped rather than buffered.
  hero->MoveRight(true);
  // The false argument marks a swipe that is not a fresh touch, so the buffer stays at 0 although
  // a move is running.
  hero->MoveRight(false);
  EXPECT_EQ(hero->addMoreMove, 0);
  Frames(30);
  EXPECT_EQ(hero->numberLaneOld, 0);
  // A move during a stumble waits for the stumble to end.
  hero->MoveRight(true);
  Frames(3);
  hero->BackHero(1);
  // The sideways move is marked as finished by hand, so the stumble alone is what makes the next
  // swipe wait.
  hero->doneMoveLeftRight = hero->stopMoveLeftRight = true;
  hero->MoveRight(true);
  EXPECT_EQ(hero->addMoreMove, 2);
  Until([&] { return hero->doneBackHero; });
  EXPECT_EQ(Pos().x, 0) << "back on the old lane";
  hero->SetReturnRunBasic(false);  // the run clip comes back and replays the move
  Until([&] { return hero->doneMoveLeftRight && hero->numberLaneOld == 1; }, 60);
  EXPECT_EQ(hero->numberLaneOld, 1);
}

// A refused move leaves numberLaneNew at -1, while an accepted one sets it to -2 even though the
// track has no such lane.
TEST_F(HeroTest, TheOuterLaneRefusesAMoveOffTheTrackOnlyInTheTutorialTheBonusRoadAndFlight) {
  struct Case {
    const char* what;
    bool tutorial, bonus, rocket;
    bool refused;
  };
  const Case cases[] = {{"normal play", false, false, false, false},
                        {"tutorial", true, false, false, true},
                        {"bonus road", false, true, false, true},
                        {"jetpack", false, false, true, true}};
  for (const Case& c : cases) {
    hero->ReStart();
    hero->MoveLeft(true);
    Until([&] { return hero->doneMoveLeftRight; });
    ASSERT_EQ(hero->numberLaneOld, -1);
    Modules::gameGuide = c.tutorial ? "YES" : "NO";
    // Well past steps 0 to 4, which the tutorial's own test walks through, so this case depends on
    // the tutorial being on and not on a particular step.
    Modules::stepGuide = 9;
    Modules::useBonus = c.bonus;
    Modules::useRocket = c.rocket;
    hero->MoveLeft(true);
    // Read straight after the call, before a frame runs. numberLaneNew is the target and changes
    // at once; numberLaneOld follows when the move ends.
    EXPECT_EQ(hero->numberLaneNew, c.refused ? -1 : -2) << c.what;
    Modules::gameGuide = "NO";
    Modules::useBonus = Modules::useRocket = false;
    hero->ResetStatus();
    // The accepted case is still heading off the track here, so the runner is put back in the
    // middle before the next case.
    runner->GetTransform().SetPosition({0, 0, 0});
  }
}

// The limit itself belongs to the world: 10 survives a frame and 10.01 does not. The check is part
// of the frame step, so moving the transform alone ends nothing.
TEST_F(HeroTest, LeavingTheWorldBoxEndsTheRun) {
  hero->stopMoveLeftRight = true;
  runner->GetTransform().SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "x = 10 is still inside";
  runner->GetTransform().SetPosition({10.01f, 0, 0});
  Frames(1);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(hero->counters.endReason, "leftWorld");
}

TEST_F(HeroTest, AJumpClearsALowBarrierAndLandsWithinTheTunedAirTime) {
  hero->MoveUp(true);
  EXPECT_EQ(hero->statusHero, StatusHero::jump);
  float top = 0;
  int frames = 0;
  while (hero->counters.landings == 0 && frames < 200) {
    Frames(1);
    // Sampled after each frame to find the peak, which must exceed 1.7. The loop's limit of 200
    // frames keeps a jump that never lands from hanging the test.
    top = std::max(top, Pos().y);
    if (++frames == 10) {
      hero->MoveUp(true);
      EXPECT_EQ(hero->addMoreMove, 3) << "a jump in the air waits in the buffer";
    }
  }
  EXPECT_GT(top, 1.2f + 0.5f) << "over a 1.2 barrier with room";
  EXPECT_GE(frames, 36) << "at least 0.6 s in the air";
  EXPECT_LE(frames, 54) << "at most 0.9 s";
  // Still 1 although the buffered jump has already started in the landing frame, as the next two
  // checks show.
  EXPECT_EQ(hero->counters.jumps, 1);
  EXPECT_EQ(hero->statusHero, StatusHero::jump) << "the landing replays the buffered jump";
  EXPECT_FALSE(hero->doneJumpHero);
}

TEST_F(HeroTest, ARollHalvesTheBoxAndPassesUnderAHighBarrier) {
  GameObject* high =
      Barrier("High", {0, 1.9f, 8}, {3.8f, 1.2f, 0.4f}, TypeBarrier::normal, TypeFalling::front);
  hero->MoveDown(true);
  GameObject* box = hero->myCollider.Get();
  // The box shrinks within the MoveDown call itself, from 1.8 to 0.9, with no frame in between.
  EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().y, 0.9f);
  // 30 frames of 0.5 carry the barrier from z = 8 to z = -7, right past the runner. Its box spans
  // 1.9 to 3.1 in height.
  for (int i = 0; i < 30; ++i) {
    high->GetTransform().Translate({0, 0, -0.5f});
    Frames(1);
  }
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "passed under it";
  // With the 30 frames above, the limit allows 2.5 s in all, longer than the 2.25 s roll clip.
  Until([&] { return !hero->isDown; }, 120);
  EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().y, 1.8f) << "standing again when the clip ends";
  EXPECT_EQ(hero->counters.rolls, 1);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
}

// What a contact does by the state of the run.
TEST_F(HeroTest, ContactActionsByStatus) {
  // The flag side picks the kind of contact: a block beside the runner that a lane change bumps
  // into, or one ahead that is scrolled into it. The last three fields are the values expected
  // afterwards, starting from a distance of 2 and a speed of 1.
  struct Case {
    const char* what;
    bool side, rocket, tutorial, bonus;
    StatusGame status;
    int distanceEnemy;
    float speed;
  };
  const Case cases[] = {
      {"a side bump in play: chaser closer, track slowed", true, false, false, false,
       StatusGame::play, 1, 0.5f},
      {"a flight ignores every contact", false, true, false, false, StatusGame::play, 2, 1},
      {"the tutorial neither slows nor moves the chaser", true, false, true, false,
       StatusGame::play, 2, 1},
      {"the bonus road ends instead of crashing", false, false, false, true, StatusGame::play, 2,
       1},
  };
  for (const Case& c : cases) {
    hero->ReStart();
    Modules::distanceEnemy = 2;
    Modules::speedAddMoreUse = 1;
    Modules::useRocket = c.rocket;
    Modules::gameGuide = c.tutorial ? "YES" : "NO";
    Modules::useBonus = c.bonus;
    // The side block spans x = 3.2 to 6.8, so the 0.9 wide runner touches it at x = 2.75, before
    // reaching the lane at 5. The block ahead starts at z = 3 and ends at -2 after ten frames.
    GameObject* b = Barrier("B", {c.side ? 5.0f : 0.0f, 0, c.side ? 0.0f : 3}, {3.6f, 2.2f, 1},
                            TypeBarrier::normal, TypeFalling::front);
    if (c.side) {
      hero->MoveRight(true);
      // A false doneBackHero means that the stumble has begun.
      Until([&] { return !hero->doneBackHero; }, 30);
    }
    for (int i = 0; i < 10 && !c.side; ++i) {
      b->GetTransform().Translate({0, 0, -0.5f});
      Frames(1);
    }
    EXPECT_EQ(Modules::statusGame, c.status) << c.what;
    EXPECT_EQ(Modules::distanceEnemy, c.distanceEnemy) << c.what;
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, c.speed) << c.what;
    // The bonus case starts with this true, so there the contact itself must have switched the
    // bonus road off.
    EXPECT_FALSE(Modules::useBonus) << c.what;
    engine.Destroy(b);
    // A stumble still running would carry over into the next case, so it is waited out first.
    Until([&] { return hero->doneBackHero; }, 120);
    Modules::useRocket = false;
    Modules::gameGuide = "NO";
    Frames(2);
  }
}

TEST_F(HeroTest, AHeadOnHitCrashesAndTheSlideBackCannotCrashASecondTime) {
  // A stumble leaves its list of nearby barriers behind.
  Barrier("Side", {7, 0, 0}, {3.6f, 2.2f, 30}, TypeBarrier::normal, TypeFalling::front);
  // The long block begins at x = 5.2 and the runner's edge would be at 5.45 on the right lane, so
  // the bump comes just short of the lane and sends the runner back to x = 0.
  hero->MoveRight(true);
  Until([&] { return !hero->doneBackHero; }, 30);
  Until([&] { return hero->doneBackHero; }, 120);
  EXPECT_EQ(hero->counters.stumbles, 1);
  EXPECT_TRUE(hero->listCollCheck.empty()) << "the stumble's list ends with it";
  // A side bump brings the chaser closer, so its distance is put back before the head-on hit.
  Modules::distanceEnemy = 2;
  GameObject* front =
      Barrier("Front", {0, 0, 3}, {3.6f, 2.2f, 1}, TypeBarrier::alwaysFall, TypeFalling::front);
  // Stops on the crash, or once the block is past the runner, so a missed contact fails the checks
  // below instead of looping forever.
  while (Modules::statusGame == StatusGame::play && front->GetTransform().Position().z > -2) {
    front->GetTransform().Translate({0, 0, -0.5f});
    Frames(1);
  }
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_TRUE(hero->IsCallPending("ShowBoxSaveMe"));
  EXPECT_NEAR(Pos().y, 0, 0.05f) << "not pushed down into the road by the taller block";
  EXPECT_EQ(hero->statusHero, StatusHero::fallA);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieFront);
  // One more second, in which the slide back goes on and further contacts could be counted.
  Frames(60);
  EXPECT_GT(Pos().y, -0.05f) << "and it stays on the road";
  EXPECT_EQ(hero->counters.crashes.size(), 1u);
  EXPECT_EQ(hero->counters.crashes["front"], 1) << "one crash, not a second from the slide";
  EXPECT_EQ(hero->counters.crash, "front");
}

TEST_F(HeroTest, TheHoverboardTakesOneHitOnce) {
  // Without item panels on the HUD the hit ends the board at once.
  Modules::useSkis = true;
  // RebornSkis is called directly to stand for a hit, without a barrier.
  hero->RebornSkis();
  EXPECT_FALSE(Modules::useSkis);
  Frames(1);
  // With them, the board lasts until its panel closes.
  Modules::containMesItems = engine.CreateObject("Items");
  Modules::useSkis = true;
  GameObject* a =
      Barrier("A", {0, 0, 2}, {3.6f, 2.2f, 1}, TypeBarrier::alwaysFall, TypeFalling::front);
  a->GetComponent<BarrierInformation>()->neverDestroy = true;  // stays to hit again
  // Set to 1 so that an absorbed hit is visible: absorbing puts the distance back to 2, while an
  // ignored call leaves it at 1.
  Modules::distanceEnemy = 1;
  // The block goes from z = 2 to z = -1 and overlaps the runner from the third frame on, so
  // several frames of contact count as one hit.
  for (int i = 0; i < 6; ++i) {
    a->GetTransform().Translate({0, 0, -0.5f});
    Frames(1);
  }
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "the board took the hit";
  EXPECT_EQ(Modules::distanceEnemy, 2);
  // Until the board's panel closes, the same hit's contacts are not absorbed
  // again.
  Modules::distanceEnemy = 1;
  hero->RebornSkis();
  EXPECT_EQ(Modules::distanceEnemy, 1);
  Modules::useSkis = false;
  // The frame between the two boards lets the hero's step see that the old one is gone, after
  // which a hit can be absorbed again.
  Frames(1);
  Modules::useSkis = true;
  hero->RebornSkis();
  EXPECT_EQ(Modules::distanceEnemy, 2) << "a new board takes a new hit";
}

TEST_F(HeroTest, TheReturnToTheRunClip) {
  // A side clip ending in play returns to the run clip and replays the move.
  hero->MoveLeft(true);
  hero->MoveRight(true);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft);
  Until(
      [&] {
        // Lane 0 and x = 0 were also true at the start, so the count of 2 is what proves that the
        // hero went left and came back.
        return hero->numberLaneOld == 0 && Pos().x == 0 && hero->doneMoveLeftRight &&
               hero->counters.laneChanges == 2;
      },
      120);
  // The 0.3 s side clip outlasts the lane change of about 0.16 s, so the run clip can return later
  // than the runner reaches its lane.
  Until([&] { return hero->mesAniRunNow == TypeAniRun::runNormal; }, 60);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_EQ(hero->counters.laneChanges, 2);
  // A jump clip that ends mid-air does not return.
  hero->MoveUp(true);
  // Ends the clip early. At 3.4 s it would otherwise outlast the jump, and the mid-air ending
  // would not come up.
  player->Stop();
  Frames(2);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::jumpNormal);
  Until([&] { return hero->doneJumpHero; }, 120);
  // The end of the hoverboard call goes to the board's run clip, without
  // replaying the buffered move.
  hero->typeAniRun = TypeAniRun::runSkis;
  // The clip is started directly, and the buffered left is set after it. Lane 0 with no move
  // running at the end shows that the left was not replayed.
  hero->CallAniNew(hero->aniCallSkis, TypeAniRun::callSkis, false, 1, 0, -1);
  hero->addMoreMove = 1;
  Until([&] { return hero->mesAniRunNow != TypeAniRun::callSkis; }, 60);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runSkis);
  EXPECT_TRUE(hero->doneMoveLeftRight);
  EXPECT_EQ(hero->numberLaneOld, 0);
  EXPECT_EQ(hero->CallAniMenu(hero->aniRunNormal, 0, true), 0) << "speed 0 does not divide";
}

}  // namespace
}  // namespace md

namespace md {
namespace {

TEST(CreateHeroUse, TheSavedCharacterRunsWithABody) {
  SavedRecord saved;
  // SavedRecord does not cover these two statics, so the test keeps them and puts them back
  // itself.
  std::string code = Modules::codeHeroUse;
  std::vector<ObjectRef> heroes = Modules::listHeroUse;
  Engine engine;
  Modules::engine = &engine;
  // A template carries only a HeroController, so the body checked below is not something the test
  // added.
  auto makeTemplate = [&](const char* name, const char* id) {
    GameObject* t = engine.CreateTemplateObject(name, nullptr);
    t->AddComponent<HeroController>()->idHero = id;
    return t;
  };
  GameObject* max = makeTemplate("Max", "001");
  GameObject* stella = makeTemplate("Stella", "002");
  Modules::listHeroUse = {max->Ref(), stella->Ref()};
  struct Case {
    const char* saved;
    const char* expected;
  };
  // The code "999" matches no template, so the spawner takes fallbackHero, which is "001".
  for (const Case c : {Case{"002", "002"}, Case{"001", "001"}, Case{"999", "001"}}) {
    Modules::codeHeroUse = c.saved;
    GameObject* place = engine.CreateObject("RunnerPlace");
    auto* spawn = place->AddComponent<CreateHeroUse>();
    spawn->fallbackHero = max;
    engine.RunFrameSeconds(1 / 60.0);
    GameObject* hero = spawn->heroNow.Get();
    ASSERT_TRUE(hero) << c.saved;
    EXPECT_EQ(hero->GetComponent<HeroController>()->idHero, c.expected) << c.saved;
    EXPECT_TRUE(hero->GetComponent<PhysicsBody>()) << c.saved;
    EXPECT_EQ(Modules::mainCharacter.Get(), hero) << "the copy is the run's runner";
    engine.Destroy(hero);
    engine.Destroy(place);
    // The destroyed copy and its spawner get a frame to go before the next case creates new ones.
    engine.RunFrameSeconds(1 / 60.0);
  }
  Modules::codeHeroUse = code;
  Modules::listHeroUse = heroes;
}

}  // namespace
}  // namespace md

namespace md {
namespace {

using test::HeroTest;

TEST_F(HeroTest, TheTutorialAdvancesOnlyInItsOrder) {
  Modules::gameGuide = "YES";
  Modules::stepGuide = 0;
  // The panel needs children with these names for the guide to show its text and turn its arrow.
  GameObject* panel = engine.CreateObject("PanelGameGuide");
  engine.CreateObject("TextGuide", panel);
  GameObject* arrow = engine.CreateObject("ArrowGuide", panel);
  Modules::panelGameGuide = panel;
  struct Step {
    const char* move;
    int stepAfter;
    float arrowZ;  // -1: hidden
  };
  // The order wanted is left, right, up, down. A move out of turn leaves both the step and the
  // arrow alone: "up" after step 1 keeps step 1 and 180. The arrow shows the next move wanted: 180
  // for right, 270 for up, 90 for down, and hidden once step 4 is reached.
  const Step steps[] = {{"right", 0, 0},  {"left", 1, 180}, {"up", 1, 180}, {"right", 2, 270},
                        {"down", 2, 270}, {"up", 3, 90},    {"down", 4, -1}};
  for (const Step& s : steps) {
    const std::string move = s.move;
    if (move == "left") hero->MoveLeft(true);
    if (move == "right") hero->MoveRight(true);
    if (move == "up") hero->MoveUp(true);
    if (move == "down") hero->MoveDown(true);
    EXPECT_EQ(Modules::stepGuide, s.stepAfter) << "after " << s.move;
    if (s.arrowZ < 0)
      EXPECT_FALSE(arrow->ActiveSelf());
    else
      EXPECT_NEAR(arrow->GetTransform().LocalEulerAngles().z, s.arrowZ, 1e-3f) << s.move;
    // Every move is carried out, in order or not.
    Until([&] { return hero->doneMoveLeftRight && hero->doneJumpHero && !hero->isDown; }, 120);
    // The next move must start from rest; one made during another move would go to the buffer.
    Frames(5);
  }
  Modules::panelGameGuide = nullptr;
}

}  // namespace
}  // namespace md

namespace md {
namespace {

using test::HeroTest;

// The first two cases start from the opposite of what they expect, so a probe that changed nothing
// would fail. Scenery on the default layer does not count as open sky: the permission stays off.
TEST_F(HeroTest, TheCeilingProbeRefusesTheHoverbikeUnderARoof) {
  struct Case {
    const char* what;
    const char* layer;  // of the box above, or null for none
    bool before, after;
  };
  const Case cases[] = {{"open sky", nullptr, false, true},
                        {"a tunnel roof", "KVT-Barrier", true, false},
                        {"scenery on the default layer", "Default", false, false}};
  for (const Case& c : cases) {
    GameObject* roof = nullptr;
    if (c.layer) {
      roof = engine.CreateObject("Roof");
      roof->SetLayer(engine.Layers().Find(c.layer));
      roof->GetTransform().SetPosition({0, 6, 0});
      roof->AddComponent<BoxCollider>()->size = {20, 1, 20};
      // No frame runs between creating the roof and probing, so the physics world is told of the
      // new box here.
      physics.SyncTransforms();
    }
    Modules::allowUseHoverbike = c.before;
    hero->CheckCeintBlock();
    EXPECT_EQ(Modules::allowUseHoverbike, c.after) << c.what;
    if (roof) engine.Destroy(roof);
    Frames(1);
  }
}

TEST_F(HeroTest, RunningOffTheEndOfARoofFallsAndLands) {
  // A roof 6 high the runner stands on, scrolling away under it: more than
  // 5.5 below the probe there is no ground near, so this is a fall.
  GameObject* roof =
      Barrier("Roof", {0, 0, 0}, {3.6f, 6, 6}, TypeBarrier::neverFall, TypeFalling::front);
  runner->GetTransform().SetPosition({0, 6.05f, 0});
  // The runner starts 0.05 above the roof and settles first. This settling must not count as a
  // landing, since exactly one is expected at the end.
  Frames(20);
  ASSERT_NEAR(Pos().y, 6, 0.05f) << "standing on the roof";
  // The roof reaches 3 either side of its centre, so at z = -8 its rear edge is at -5, well clear
  // of the runner.
  while (roof->GetTransform().Position().z > -8) {
    roof->GetTransform().Translate({0, 0, -0.3f});
    Frames(1);
  }
  Until([&] { return hero->counters.landings > 0; }, 120);
  EXPECT_EQ(hero->counters.landings, 1) << "fell and landed on the road";
  EXPECT_NEAR(Pos().y, 0, 0.05f);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(hero->counters.jumps, 0) << "a fall is not a jump";
}

}  // namespace
}  // namespace md

namespace md {
namespace {

using test::HeroTest;

// A ramp onto a train as the segments author it, scrolled into the runner at
// the start speed: its slope (11.9 long, 0.5 thick, turned 26.35 degrees)
// rises from the ground to the roof's 5.25.
TEST_F(HeroTest, ARunUpARampEndsOnTheTrainsRoof) {
  GameObject* ramp = engine.CreateObject("Ramp");
  ramp->SetLayer(engine.Layers().Find("KVT-Barrier"));
  ramp->GetTransform().SetPosition({0, 0, 12});
  GameObject* slope = engine.CreateObject("Slope", ramp);
  slope->SetLayer(engine.Layers().Find("KVT-Barrier"));
  slope->GetTransform().SetLocalPosition({0, 2.35f, 0});
  // The negative turn raises the far end, so the slope climbs towards the train.
  slope->GetTransform().SetLocalEulerAngles({-26.35f, 0, 0});
  auto* box = slope->AddComponent<BoxCollider>();
  box->size = {3.6f, 0.5f, 11.9f};
  auto* record = slope->AddComponent<BarrierInformation>();
  record->typeBarrier = TypeBarrier::neverFall;
  // The turned slope reaches about 5.3 ahead of its centre, to z = 17.3. The train is 9.2 long
  // each way from 26.6, so it begins at 17.4, leaving a gap of about 0.1 to cross.
  GameObject* train = Barrier("Train", {0, 0, 12 + 5.3f + 9.3f}, {3.6f, 5, 18.4f},
                              TypeBarrier::normal, TypeFalling::policeCatch);
  // Replaces the centre set by Barrier, 2.5, so the train spans 0.25 to 5.25 and its roof meets
  // the top of the slope.
  train->GetComponent<BoxCollider>()->center = {0, 2.75f, 0};  // as the segments author it
  // Until the middle of the train is under the runner.
  while (train->GetTransform().Position().z > 0 && Modules::statusGame == StatusGame::play) {
    // Both move by the same step, about 0.31 a frame, which keeps the gap between them constant.
    for (GameObject* o : {ramp, train}) o->GetTransform().Translate({0, 0, -18.7f / 60});
    Frames(1);
  }
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "climbed without a crash";
  EXPECT_NEAR(Pos().y, 5.25f, 0.05f) << "on the roof";
}

}  // namespace
}  // namespace md
