// The recorder against a real (offscreen) GL context: what the back buffer
// shows ends up, halved, in the clip's frames.
#include "platform/recording/desktop_recorder.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <memory>

#include "platform/engine/log.h"
#include "tests/support/gl_window_suite.h"
#include "tests/platform/prefs/temp_dir.h"
#include "tests/platform/recording/avi_reader.h"

namespace md {
namespace {

constexpr int kW = 96, kH = 64;

class DesktopRecorderTest : public test::GlWindowSuite<kW, kH> {
 protected:
  // One frame of the game's loop: the logic, the picture (one colour here),
  // then the engine's render systems, of which the recorder is the last.
  void Frame(float r, float g, float b) {
    engine.RunFrameSeconds(1.0 / 60);
    glViewport(0, 0, kW, kH);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    engine.Render();
    // A real frame takes milliseconds; without them the encoder, however
    // quick, would see grabs arrive faster than any game makes them.
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }

  Engine engine;
};

TEST_F(DesktopRecorderTest, NothingWorksBeforeAFrameIsDrawn) {
  test::TempDir dir;
  DesktopRecorder recorder(dir.File("recordings"));
  int readyCalls = 0;
  recorder.onReady = [&](bool ready) { readyCalls += ready ? 1 : 0; };
  engine.AddSystem(&recorder);
  engine.RunFrameSeconds(1.0 / 60);
  engine.Render();  // no screen size yet: nothing drawn
  EXPECT_FALSE(recorder.IsReady());
  EXPECT_FALSE(recorder.StartRecord());
  EXPECT_FALSE(recorder.StopRecord());
  EXPECT_FALSE(recorder.PauseRecord());
  EXPECT_FALSE(recorder.PlayRecord());
  EXPECT_FALSE(recorder.ShareRecord("Metro Dash", 10));

  recorder.SetScreenSize(kW, kH);
  Frame(0, 0, 0);
  EXPECT_TRUE(recorder.IsReady());
  EXPECT_EQ(readyCalls, 1);
  EXPECT_FALSE(recorder.StopRecord()) << "nothing is being recorded";
}

TEST_F(DesktopRecorderTest, AClipHoldsTheDrawnFramesAtHalfSizeAndFifteenPerSecond) {
  test::TempDir dir;
  DesktopRecorder recorder(dir.File("recordings"), {}, [] { return std::string("run"); });
  engine.AddSystem(&recorder);
  recorder.SetScreenSize(kW, kH);
  Frame(0, 0, 0);
  ASSERT_TRUE(recorder.StartRecord());
  EXPECT_FALSE(recorder.StartRecord()) << "one clip at a time";
  for (int i = 0; i < 120; ++i) Frame(0.8f, 0.15f, 0.15f);  // two seconds at 60 fps

  ASSERT_TRUE(recorder.PauseRecord());
  const int beforePause = recorder.FramesRecorded();
  for (int i = 0; i < 60; ++i) Frame(0, 0, 1);
  ASSERT_TRUE(recorder.ResumeRecord());
  ASSERT_TRUE(recorder.StopRecord());
  EXPECT_FALSE(recorder.StopRecord());

  // 30 grabs in two seconds; the first only starts a read and the encoder
  // may drop a late one, so a few fewer reach the clip.
  EXPECT_GE(recorder.FramesRecorded(), 24);
  EXPECT_LE(recorder.FramesRecorded(), 30);
  EXPECT_LE(recorder.FramesRecorded(), beforePause + 1) << "a paused clip takes no frames";
  std::vector<Image> frames;
  ASSERT_EQ(test::DecodableFrames(recorder.LastClip(), kW / 2, kH / 2, &frames),
            recorder.FramesRecorded());
  for (const Image& f : frames) {
    const uint8_t* p = f.Pixel(f.width / 2, f.height / 2);
    EXPECT_NEAR(p[0], 204, 16);
    EXPECT_NEAR(p[1], 38, 16);
    EXPECT_NEAR(p[2], 38, 16);
  }
  EXPECT_TRUE(recorder.PlayRecord());
  EXPECT_TRUE(recorder.ShareRecord("Metro Dash", 1234.5f));
  std::ifstream meta(recorder.LastClip() + ".json");
  EXPECT_TRUE(meta.good()) << "the metadata sits beside the clip";
}

}  // namespace
}  // namespace md
