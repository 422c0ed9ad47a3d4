/*
 * Takes the OpenAL device through starting, changing, stopping and running out of voices, then
 * checks what the backend opener hands out. The first two tests open a device of their own and
 * skip themselves when none can be opened. The last one installs the headless backend in an
 * engine, plays through a SoundPlayer component and reads the result back from the null device's
 * record of plays.
 */
#include "platform/audio/openal_audio_device.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/audio/audio_backend.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_player.h"
#include "platform/engine/log.h"

namespace md::test {
namespace {

AudioClipRef Tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sampleRate = 22050;
  // The count is cut down to whole samples, so 0.05 s gives 1102 of them.
  clip->samples.assign(static_cast<size_t>(seconds * 22050), 1000);
  return clip;
}

// Tests run with ALSOFT_DRIVERS=null: OpenAL Soft mixes into nothing but
// keeps real source states.
TEST(OpenAl, VoicesPlayStopAndRunOut) {
  std::string error;
  auto device = OpenAlAudioDevice::Open(&error);
  if (!device) GTEST_SKIP() << "no OpenAL device here: " << error;
  AudioClipRef clip = Tone(5);
  VoiceId a = device->Play(clip, 1.2f, 0.5f, false);
  VoiceId b = device->Play(clip, 1, 1, true);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(device->IsPlaying(a));
  device->SetPitch(a, 0.8f);
  device->SetVolume(a, 0.2f);
  device->SetLoop(a, true);
  device->Stop(a);
  EXPECT_FALSE(device->IsPlaying(a));
  EXPECT_TRUE(device->IsPlaying(b));
  // A stopped voice's source goes to the next sound, and the old id stays dead.
  VoiceId c = device->Play(clip, 1, 1, false);
  EXPECT_FALSE(device->IsPlaying(a));
  EXPECT_TRUE(device->IsPlaying(c));

  std::vector<VoiceId> more;
  // Voices b and c still hold a source, which leaves kSources - 2 free for kSources + 4 requests,
  // so 6 of them get id 0.
  for (int i = 0; i < OpenAlAudioDevice::kSources + 4; ++i)
    more.push_back(device->Play(clip, 1, 1, false));
  EXPECT_EQ(std::count(more.begin(), more.end(), 0u), 6);  // two sources were already busy
  EXPECT_EQ(device->Play(nullptr, 1, 1, false), 0u);
}

TEST(OpenAl, AShortClipEndsByItself) {
  std::string error;
  auto device = OpenAlAudioDevice::Open(&error);
  if (!device) GTEST_SKIP() << error;
  VoiceId v = device->Play(Tone(0.05f), 1, 1, false);
  // Up to 200 waits of at least 5 ms give a 50 ms clip a full second to end, and the loop leaves
  // as soon as it does.
  for (int i = 0; i < 200 && device->IsPlaying(v); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(device->IsPlaying(v));
}

TEST(AudioBackend, HeadlessGetsTheNullDeviceAndSoundPlayersUseIt) {
  SetLogLevel(LogLevel::kError);
  AudioBackend backend = OpenAudioBackend(true);
  EXPECT_TRUE(backend.silent);
  auto* null = dynamic_cast<NullAudioDevice*>(backend.device.get());
  ASSERT_NE(null, nullptr);
  Engine engine;
  backend.Install(engine);
  EXPECT_EQ(engine.GetService<AudioDevice>(), backend.device.get());
  auto* player = engine.CreateObject("speaker")->AddComponent<SoundPlayer>();
  player->clip = Tone(1);
  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  ASSERT_EQ(null->Plays().size(), 1u);
  EXPECT_EQ(null->Plays()[0].clip, "tone");

  // Whether real output opens depends on the machine, so only the presence of both parts is
  // checked.
  AudioBackend real = OpenAudioBackend(false);
  EXPECT_TRUE(real.device);
  EXPECT_TRUE(real.system);
}

}  // namespace
}  // namespace md::test
