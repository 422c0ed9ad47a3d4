/*
 * Runs the recorder against real files in a temporary directory and decodes the finished clips to
 * see what they hold. Each test starts a clip, offers it generated pictures and stops it, then
 * compares the recorder's own counters with the frames that can be read back. A worker encodes
 * behind OfferFrame, so a test that needs an exact frame count goes through OfferAndWait, while
 * the burst test offers without waiting. The file under its final name is inspected after Stop,
 * which is what completes it.
 */
#include "platform/recording/mjpeg_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/platform/recording/avi_reader.h"
#include "tests/platform/prefs/temp_dir.h"

namespace md {
namespace {

namespace fs = std::filesystem;

// The ramps wrap at a byte, so red repeats every 64 pixels: x = 63 with shade 5 gives 257, stored
// as 1. Changing the shade changes the picture from frame to frame.
Image Frame(int width, int height, int shade) {
  Image image;
  image.Resize(width, height, 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 4 + shade);
      p[1] = static_cast<uint8_t>(y * 4);
      p[2] = static_cast<uint8_t>(shade * 3);
    }
  return image;
}

// Offers until the worker takes the frame, then waits until it is written
// (or refused by the cap), so a test controls exactly what the clip holds.
void OfferAndWait(MjpegRecorder& recorder, const Image& frame) {
  // Read before the offer, since the worker may finish the frame before OfferFrame's caller runs
  // again.
  const int before = recorder.FramesWritten();
  for (int tries = 0; tries < 2000 && !recorder.ReachedCap(); ++tries) {
    if (recorder.OfferFrame(frame)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A frame refused by the cap never raises the count, so the cap ends this wait too. Both loops
  // are bounded at 2000 tries of about a millisecond; a stuck worker shows up in the caller's
  // checks instead of hanging the test.
  for (int tries = 0; tries < 2000; ++tries) {
    if (recorder.FramesWritten() > before || recorder.ReachedCap()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST(MjpegRecorder, RefusesWhatItCannotDo) {
  test::TempDir dir;
  MjpegRecorder recorder(dir.File("recordings"));
  std::string error;
  EXPECT_FALSE(recorder.OfferFrame(Frame(32, 24, 0)));
  EXPECT_FALSE(recorder.Stop(&error));
  EXPECT_FALSE(error.empty());

  ASSERT_TRUE(recorder.Start(32, 24, "clip", &error)) << error;
  EXPECT_FALSE(recorder.Start(32, 24, "other", &error));
  EXPECT_FALSE(recorder.OfferFrame(Frame(16, 24, 0))) << "a frame of another size";
  // One, not two: the offer made before Start does not count against this clip.
  EXPECT_EQ(recorder.FramesDropped(), 1);
  ASSERT_TRUE(recorder.Stop(&error)) << error;
  // DecodableFrames gives 0 for a clip that opens without frames and a negative number for one
  // that does not open or has another size.
  EXPECT_EQ(test::DecodableFrames(recorder.LastClip(), 32, 24), 0) << "an empty clip is still valid";
}

TEST(MjpegRecorder, AClipGrowsUnderAPartNameAndEveryFrameDecodes) {
  test::TempDir dir;
  const std::string folder = dir.File("recordings");
  MjpegRecorder recorder(folder);
  std::string error;
  ASSERT_TRUE(recorder.Start(64, 48, "run-1", &error)) << error;
  for (int i = 0; i < 12; ++i) OfferAndWait(recorder, Frame(64, 48, i * 9));
  EXPECT_TRUE(fs::exists(folder + "/run-1.avi.part"));
  EXPECT_FALSE(fs::exists(folder + "/run-1.avi")) << "not playable before it is complete";

  ASSERT_TRUE(recorder.Stop(&error)) << error;
  EXPECT_FALSE(fs::exists(folder + "/run-1.avi.part"));
  ASSERT_EQ(recorder.LastClip(), folder + "/run-1.avi");
  EXPECT_EQ(recorder.FramesWritten(), 12);
  EXPECT_EQ(test::DecodableFrames(recorder.LastClip(), 64, 48), 12);
  EXPECT_EQ(recorder.BytesWritten(), fs::file_size(recorder.LastClip()));
}

TEST(MjpegRecorder, AFrameOfferedWhileTheEncoderIsBusyIsDroppedNotQueued) {
  test::TempDir dir;
  MjpegRecorder recorder(dir.File("recordings"));
  std::string error;
  ASSERT_TRUE(recorder.Start(320, 240, "burst", &error)) << error;
  const Image frame = Frame(320, 240, 5);
  int taken = 0;
  // How many offers are taken depends on the machine, so only the sums are checked: with 3 taken,
  // 47 must be dropped and 3 must decode. Every frame taken has to be in the file once Stop
  // returns.
  for (int i = 0; i < 50; ++i) taken += recorder.OfferFrame(frame) ? 1 : 0;
  ASSERT_TRUE(recorder.Stop(&error)) << error;
  EXPECT_EQ(taken + recorder.FramesDropped(), 50);
  EXPECT_EQ(recorder.FramesWritten(), taken);
  EXPECT_EQ(test::DecodableFrames(recorder.LastClip(), 320, 240), taken);
}

TEST(MjpegRecorder, TheSizeCapEndsAValidClip) {
  test::TempDir dir;
  RecordingLimits limits;
  limits.maxBytes = 6000;
  MjpegRecorder recorder(dir.File("recordings"), limits);
  std::string error;
  ASSERT_TRUE(recorder.Start(64, 48, "capped", &error)) << error;
  for (int i = 0; i < 40 && !recorder.ReachedCap(); ++i) OfferAndWait(recorder, Frame(64, 48, i));
  EXPECT_TRUE(recorder.ReachedCap());
  EXPECT_FALSE(recorder.OfferFrame(Frame(64, 48, 1)));
  ASSERT_TRUE(recorder.Stop(&error)) << error;
  // The limit covers the finished file, including what Stop adds after the last frame.
  EXPECT_LE(fs::file_size(recorder.LastClip()), limits.maxBytes);
  EXPECT_GT(recorder.FramesWritten(), 0);
  EXPECT_EQ(test::DecodableFrames(recorder.LastClip(), 64, 48), recorder.FramesWritten());
}

TEST(MjpegRecorder, OnlyTheNewestClipsAreKeptAndStalePartsGo) {
  test::TempDir dir;
  const std::string folder = dir.File("recordings");
  fs::create_directories(folder);
  // Left in place before the recorder exists, like the remains of a run that never reached Stop.
  std::ofstream(folder + "/crashed.avi.part") << "half a clip";
  MjpegRecorder recorder(folder);
  std::string error;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(recorder.Start(32, 24, "clip-" + std::to_string(i), &error)) << error;
    OfferAndWait(recorder, Frame(32, 24, i));
    ASSERT_TRUE(recorder.Stop(&error)) << error;
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    left.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before comparing. With the
  // default limits three of the five clips stay; clip-0, clip-1 and the old part file are gone.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"clip-2.avi", "clip-3.avi", "clip-4.avi"}));
}

}  // namespace
}  // namespace md
