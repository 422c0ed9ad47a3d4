/*
 * Plays clips on a small rig and checks the times, poses and events that come out of a ClipPlayer.
 * The player must know a clip before it can be played by name; Play then starts it with a fade
 * length, and Advance moves its time, poses the bones and sends events to the log on the same
 * object. Calling Advance by hand gives exact times, while frames run by the engine show which
 * clock the player follows and that an authored start clip begins by itself.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/animation/clip_player.h"

namespace md::test {
namespace {

// "lift" raises the hips from 1 to 3 over one second; "wave" swings the arm;
// "tick" is a looping second with an event at its middle.
const char* kClips = R"({"clips": {
  "lift": {"length": 1, "ease": "linear", "events": [{"time": 0, "name": "Begin"},
                                                     {"time": 1, "name": "End"}],
           "curves": {"Hips.position": [[0, 0, 1, 0], [1, 0, 3, 0]]}},
  "wave": {"length": 0.5, "wrap": "loop", "ease": "linear",
           "curves": {"ArmL.rotation": [[0, 0, 0, 0], [0.25, 90, 0, 0], [0.5, 0, 0, 0]]}},
  "tick": {"length": 1, "wrap": "loop", "events": [{"time": 0.5, "name": "Tick"}]},
  "hold": {"length": 0.3, "ease": "linear",
           "curves": {"Hips.position": [[0, 0, 5, 0], [0.3, 0, 5, 0]]}}
}})";

struct ClipPlayerTest : AnimFixture {
  ClipPlayerTest() {
    AddSet("t", kClips);
    rig = MakeRig();
    log = rig->AddComponent<EventLog>();
    player = rig->AddComponent<ClipPlayer>();
    // The player knows its clips by their full names, set included, and that is what Play and
    // GetState take.
    for (const char* n : {"t/lift", "t/wave", "t/tick", "t/hold"}) player->AddClip(Clip(n));
  }
  GameObject* rig;
  EventLog* log;
  ClipPlayer* player;
};

TEST_F(ClipPlayerTest, AdvancesByFrameTimeTimesSpeedAndStopsAtItsLength) {
  // At speed 2, a 0.2 s step covers 0.4 s of the clip, so the hips stand at 1 + 0.4 * 2 = 1.8.
  player->GetState("t/lift")->speed = 2;
  ASSERT_TRUE(player->Play("t/lift", 0));
  player->Advance(0.2f);
  EXPECT_NEAR(player->GetState("t/lift")->time, 0.4f, 1e-5f);
  EXPECT_NEAR(Pos(rig, "Hips").y, 1.8f, 1e-4f);
  EXPECT_TRUE(player->IsPlaying("t/lift"));

  player->Advance(0.2f);  // 0.8 of 1 s
  EXPECT_TRUE(player->IsPlaying());
  player->Advance(0.2f);  // would be 1.2: clamps at the end
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(Pos(rig, "Hips").y, 3.0f, 1e-4f) << "the last pose holds";
  EXPECT_EQ(player->GetState("t/lift")->time, 0) << "a replay starts over";
  // Begin lies at time 0 and End at the clip's full length, so events on both edges fire, even
  // though the last step is cut short.
  EXPECT_EQ(log->Count("Begin"), 1);
  EXPECT_EQ(log->Count("End"), 1);

  player->Advance(0.5f);  // stopped: nothing moves, nothing fires again
  EXPECT_EQ(log->Count("End"), 1);
  EXPECT_FLOAT_EQ(player->Length("t/lift"), 1);
  EXPECT_EQ(player->Length("t/none"), 0);
  EXPECT_FALSE(player->Play("t/none"));
}

TEST_F(ClipPlayerTest, LoopsWrapAndFireEachEventOncePerPass) {
  ASSERT_TRUE(player->Play("t/tick", 0));
  for (int i = 0; i < 25; ++i) player->Advance(0.1f);  // 2.5 s
  EXPECT_TRUE(player->IsPlaying());
  // Two full passes and half of a third: 2.5 s wraps to 0.5.
  EXPECT_NEAR(player->GetState("t/tick")->time, 0.5f, 1e-4f);
  EXPECT_EQ(log->Count("Tick"), 3);  // at 0.5, 1.5 and 2.5

  // One long frame still counts every pass, and none twice.
  player->Advance(2.0f);  // to 4.5
  // The ticks at 3.5 and 4.5 are new, and the one at 2.5 was already sent: 3 + 2.
  EXPECT_EQ(log->Count("Tick"), 5);
}

TEST_F(ClipPlayerTest, LoopedPoseFollowsTheWrappedTime) {
  ASSERT_TRUE(player->Play("t/wave", 0));
  // 0.625 s in a 0.5 s loop wraps to 0.125, halfway to the key of 90 degrees at 0.25, which gives
  // 45.
  player->Advance(0.5f + 0.125f);
  EXPECT_NEAR(Rot(rig, "ArmL").x, 45, 1e-3f);
}

TEST_F(ClipPlayerTest, CrossFadeBlendsThePoseButNotTheNewClipsTime) {
  ASSERT_TRUE(player->Play("t/lift", 0));
  player->Advance(0.5f);  // hips at 2
  ASSERT_TRUE(player->Play("t/hold", 0.2f));
  player->Advance(0.1f);
  EXPECT_NEAR(player->GetState("t/hold")->time, 0.1f, 1e-5f);
  // Halfway through the 0.2 s fade the hips lie between lift's 2 and hold's constant 5. The test
  // fixes only this range, not the shape of the blend.
  float y = Pos(rig, "Hips").y;
  EXPECT_GT(y, 2.0f);
  EXPECT_LT(y, 5.0f);

  player->Advance(0.1f);
  EXPECT_TRUE(player->IsPlaying("t/hold"));
  player->Advance(0.1f);  // 0.3 s: the clip's own length, fade or not
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_NEAR(Pos(rig, "Hips").y, 5.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, BonesTheNewClipLeavesAloneGoBackToRest) {
  ASSERT_TRUE(player->Play("t/wave", 0));
  player->Advance(0.25f);
  ASSERT_NEAR(Rot(rig, "ArmL").x, 90, 1e-3f);
  ASSERT_TRUE(player->Play("t/lift", 0));
  // "t/lift" has no curve for ArmL. The arm is back at rest as soon as Play returns, before any
  // Advance.
  EXPECT_NEAR(Rot(rig, "ArmL").x, 0, 1e-3f);
}

TEST_F(ClipPlayerTest, FollowsGameTimeUnlessAskedForUnscaledTime) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.RunFrameSeconds(1.0 / 60);
  };
  ASSERT_TRUE(player->Play("t/lift", 0));
  frames(15);
  // 15 frames of 1/60 s make 0.25 s.
  EXPECT_NEAR(player->GetState("t/lift")->time, 0.25f, 1e-4f);

  engine.GetClock().SetTimeScale(0);
  frames(15);
  EXPECT_NEAR(player->GetState("t/lift")->time, 0.25f, 1e-4f) << "paused with the game";

  // The time scale is still 0, so the next 0.25 s can come only from unscaled time, bringing the
  // clip to 0.5.
  player->unscaledTime = true;
  frames(15);
  EXPECT_NEAR(player->GetState("t/lift")->time, 0.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, CopiesOfATemplatePlayOnTheirOwnBones) {
  GameObject* copy = engine.Instantiate(*rig);
  auto* copied = copy->GetComponent<ClipPlayer>();
  ASSERT_TRUE(copied->Play(Clip("t/lift"), 0));  // added on demand: the copy's states are its own
  copied->Advance(0.5f);
  // The copy's hips rise to 2 while the template's stay at 1, so the copied player must look up
  // bones under its own root.
  EXPECT_NEAR(Pos(copy, "Hips").y, 2.0f, 1e-4f);
  EXPECT_NEAR(Pos(rig, "Hips").y, 1.0f, 1e-4f);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, AuthoredClipsAreKnownByNameAndTheStartClipPlays) {
  GameObject* other = MakeRig();
  // Inactive while the fields are filled in, so activation finds both the clips and the start clip
  // set.
  other->SetActive(false);
  auto* authored = other->AddComponent<ClipPlayer>();
  authored->clips = {Clip("t/lift"), Clip("t/wave")};
  authored->playOnStart = "t/wave";
  other->SetActive(true);
  // Clips are known right after activation; the start clip is checked only once a frame has run.
  EXPECT_TRUE(authored->GetState("t/lift"));
  EXPECT_FALSE(authored->GetState("t/tick"));
  engine.RunFrameSeconds(1.0 / 60);
  EXPECT_TRUE(authored->IsPlaying("t/wave"));
  EXPECT_EQ(authored->GetState("t/wave")->wrap, WrapMode::kLoop) << "the clip's own wrap";
}

}  // namespace
}  // namespace md::test
