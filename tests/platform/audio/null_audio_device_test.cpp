#include "platform/audio/null_audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/support/counting_allocator.h"

namespace md::test {
namespace {

AudioClipRef Clip(const std::string& name, int samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = 1000;
  clip->samples.assign(static_cast<size_t>(samples), 0);
  return clip;
}

// A long headless run: every play is counted exactly, only the last few are
// kept in full, and the voices that finished are forgotten, so the device's
// size does not follow the number of plays.
TEST(NullAudioDevice, AMillionPlaysKeepCountsExactAndMemoryFlat) {
  NullAudioDevice device;
  AudioClipRef coin = Clip("audioCoinPickupLongName", 10);  // past the short-string size
  AudioClipRef jump = Clip("jump", 10);
  constexpr int kPlays = 1'000'000;
  size_t mostKept = 0;
  long allocationsAfterWarmUp = 0;
  for (int i = 0; i < kPlays; ++i) {
    if (i == 1000) allocationsAfterWarmUp = gAllocations.load();
    bool isCoin = i % 4 != 0;
    device.Play(isCoin ? coin : jump, 1.0f + static_cast<float>(i % 3), 0.5f, false);
    device.Advance(0.02);  // each play has run out before the next one starts
    mostKept = std::max(mostKept, device.Plays().size());
  }
  allocationsAfterWarmUp = gAllocations.load() - allocationsAfterWarmUp;
  EXPECT_EQ(allocationsAfterWarmUp, 0) << "the last 999000 plays allocated";
  EXPECT_EQ(mostKept, NullAudioDevice::RecentPlays::kKept);
  EXPECT_EQ(device.PlayCount(), static_cast<uint64_t>(kPlays));
  EXPECT_EQ(device.PlayCount("audioCoinPickupLongName"), static_cast<uint64_t>(kPlays / 4 * 3));
  EXPECT_EQ(device.PlayCount("jump"), static_cast<uint64_t>(kPlays / 4));
  EXPECT_EQ(device.PlayCount("never"), 0u);

  // The kept plays are the last ones, oldest first.
  const auto& recent = device.Plays();
  ASSERT_EQ(recent.size(), NullAudioDevice::RecentPlays::kKept);
  for (size_t k = 0; k < recent.size(); ++k) {
    int i = kPlays - static_cast<int>(recent.size()) + static_cast<int>(k);
    SCOPED_TRACE(i);
    EXPECT_EQ(recent[k].clip, i % 4 != 0 ? "audioCoinPickupLongName" : "jump");
    EXPECT_FLOAT_EQ(recent[k].pitch, 1.0f + static_cast<float>(i % 3));
    EXPECT_NEAR(recent[k].time, 0.02 * i, 1e-3);
  }
  EXPECT_EQ(recent.back().clip, "audioCoinPickupLongName");

  device.ClearPlays();
  EXPECT_TRUE(device.Plays().empty());
  EXPECT_EQ(device.PlayCount(), 0u);
  EXPECT_EQ(device.PlayCount("jump"), 0u);
}

// Voices keep time whatever the record keeps: a voice plays for its length
// over its pitch, a looping one until stopped.
TEST(NullAudioDevice, VoicesRunForTheirLengthOverPitch) {
  NullAudioDevice device;
  AudioClipRef clip = Clip("beep", 1000);  // one second
  VoiceId fast = device.Play(clip, 2, 1, false);
  VoiceId loop = device.Play(clip, 1, 1, true);
  EXPECT_EQ(device.Play(nullptr, 1, 1, false), 0u);
  device.Advance(0.49);
  EXPECT_TRUE(device.IsPlaying(fast));
  device.Advance(0.02);
  EXPECT_FALSE(device.IsPlaying(fast));
  device.Advance(10);
  EXPECT_TRUE(device.IsPlaying(loop));
  device.Stop(loop);
  EXPECT_FALSE(device.IsPlaying(loop));
  EXPECT_EQ(device.PlayCount("beep"), 2u);
}

}  // namespace
}  // namespace md::test
