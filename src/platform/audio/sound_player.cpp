/*
 * Drives one voice of the audio device, looked up afresh on each call so that a missing device
 * means silence. `voice_` is 0 when nothing was started; it may also name a sound that has already
 * ended, which the device has to tolerate.
 */
#include "platform/audio/sound_player.h"

#include "platform/engine/engine.h"

namespace md {

AudioDevice* SoundPlayer::Device() const { return GetEngine().GetService<AudioDevice>(); }

void SoundPlayer::Play() {
  AudioDevice* device = Device();
  if (!device) return;
  if (voice_) device->Stop(voice_);
  voice_ = clip ? device->Play(clip, pitch, volume, loop) : 0;
}

void SoundPlayer::Stop() {
  AudioDevice* device = Device();
  if (device && voice_) device->Stop(voice_);
  voice_ = 0;
}

bool SoundPlayer::IsPlaying() const {
  AudioDevice* device = Device();
  return device && voice_ && device->IsPlaying(voice_);
}

void SoundPlayer::Refresh() {
  AudioDevice* device = Device();
  if (!device || !voice_) return;
  device->SetPitch(voice_, pitch);
  device->SetVolume(voice_, volume);
  device->SetLoop(voice_, loop);
}

}  // namespace md
