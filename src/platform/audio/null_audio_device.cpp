/*
 * Imitates a sound device with a list of voices and a clock that only Advance moves. Play adds a
 * voice and records it in the ring and the counts; the other calls find the voice by its id and
 * ignore one that is gone.
 */
#include "platform/audio/null_audio_device.h"

#include <algorithm>

namespace md {

VoiceId NullAudioDevice::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  // Without a clip there is no voice, and neither ring nor counts change.
  if (!clip) return 0;
  // Finished voices are forgotten so the list stays as short as what plays.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return !IsPlaying(v.id); }),
                voices_.end());
  VoiceId id = next_++;
  // IsPlaying divides by the pitch, so zero or less becomes 1 here; the record keeps the value
  // asked for.
  voices_.push_back({id, now_, clip->Length(), pitch > 0 ? pitch : 1, loop, false});
  PlayRecord& record = recent_.Push();
  record.clip.assign(clip->name);  // reuses the slot's storage once the ring has gone round
  record.pitch = pitch;
  record.volume = volume;
  record.loop = loop;
  record.time = now_;
  ++total_;
  auto count = counts_.find(clip->name);
  if (count == counts_.end()) count = counts_.emplace(clip->name, 0).first;
  ++count->second;
  return id;
}

// Once 32 plays are kept, the oldest slot becomes the newest and first_ moves on. The slot still
// holds its old play, so the caller must set every field.
NullAudioDevice::PlayRecord& NullAudioDevice::RecentPlays::Push() {
  if (count_ < kKept) return ring_[(first_ + count_++) % kKept];
  PlayRecord& oldest = ring_[first_];
  first_ = (first_ + 1) % kKept;
  return oldest;
}

uint64_t NullAudioDevice::PlayCount(std::string_view clip) const {
  auto it = counts_.find(clip);
  return it == counts_.end() ? 0 : it->second;
}

void NullAudioDevice::ClearPlays() {
  recent_.Clear();
  total_ = 0;
  counts_.clear();
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Only marks the voice; the next Play drops it from the list.
void NullAudioDevice::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->stopped = true;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || v->stopped) return false;
  // At pitch 2 a clip of 1 s plays for 0.5 s.
  return v->loop || now_ - v->start < v->length / v->pitch;
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice); v && pitch > 0) v->pitch = pitch;
}

void NullAudioDevice::SetVolume(VoiceId, float) {}

void NullAudioDevice::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

}  // namespace md
