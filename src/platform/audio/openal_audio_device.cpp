/*
 * Plays clips through a pool of OpenAL sources that Open creates once. Play takes the first idle
 * source, gets the clip's buffer from BufferFor and returns a voice number, which the later calls
 * turn back into a source with Find. A number stops matching once Stop clears it or a later Play
 * reuses the source, so a late call on an old voice does nothing. FrameBegin has to keep running
 * for the buffers of dropped clips to be freed.
 */
#include "platform/audio/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/engine/log.h"

namespace md {

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return *error = "no OpenAL output device could be opened", nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return *error = "the OpenAL device refused a context", nullptr;
  }
  std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
  d->device_ = device;
  d->context_ = context;
  if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) d->deviceName_ = name;
  for (int i = 0; i < kSources; ++i) {
    ALuint id = 0;
    alGenSources(1, &id);
    // A device may offer fewer than kSources; the pool then keeps those made so far, and one is
    // enough.
    if (alGetError() != AL_NO_ERROR) break;
    // A relative source at the origin stays on the listener wherever SetListenerPosition moves it.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
    d->sources_.push_back({id, 0, nullptr});
  }
  // From here on `d` owns the context and the device, so returning null closes both through the
  // destructor.
  if (d->sources_.empty()) return *error = "the OpenAL device gave no sources", nullptr;
  return d;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  for (Source& s : sources_) {
    alSourceStop(s.id);
    // OpenAL refuses to delete a buffer still attached to a source, so the sources let go before
    // the buffers are deleted.
    alSourcei(s.id, AL_BUFFER, 0);
    alDeleteSources(1, &s.id);
  }
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenAlAudioDevice::SourceBusy(const Source& s) const {
  ALint state = AL_STOPPED;
  alGetSourcei(s.id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClipRef& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.id;
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, AL_FORMAT_MONO16, clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    LogOnce(LogLevel::kWarning, "openal-buffer-" + clip->name,
            "audio: OpenAL could not take the clip \"" + clip->name + "\"");
    return 0;
  }
  // The entry holds a reference to the clip, so its address, which is the key, cannot pass to
  // another clip while the entry exists.
  buffers_[clip.get()] = {clip, id};
  return id;
}

VoiceId OpenAlAudioDevice::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  if (!clip || clip->samples.empty()) return 0;
  Source* free = nullptr;
  for (Source& s : sources_)
    if (!SourceBusy(s)) {
      free = &s;
      break;
    }
  if (!free) return 0;  // as many sounds as sources already: this one is dropped
  unsigned buffer = BufferFor(clip);
  if (!buffer) return 0;
  // A buffer can only be changed on a source that is not playing or paused.
  alSourceStop(free->id);
  alSourcei(free->id, AL_BUFFER, static_cast<ALint>(buffer));
  // OpenAL rejects a pitch of zero or less and a negative gain, so these fall back to 1 and to
  // silence.
  alSourcef(free->id, AL_PITCH, pitch > 0 ? pitch : 1);
  alSourcef(free->id, AL_GAIN, std::max(0.0f, volume));
  alSourcei(free->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(free->id);
  free->voice = next_++;
  // 0 means "no voice", so the counter skips it when it wraps.
  if (next_ == 0) next_ = 1;
  free->clip = clip.get();
  return free->voice;
}

const OpenAlAudioDevice::Source* OpenAlAudioDevice::Find(VoiceId voice) const {
  if (!voice) return nullptr;
  for (const Source& s : sources_)
    if (s.voice == voice) return &s;
  return nullptr;
}

OpenAlAudioDevice::Source* OpenAlAudioDevice::Find(VoiceId voice) {
  return const_cast<Source*>(static_cast<const OpenAlAudioDevice*>(this)->Find(voice));
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
  if (Source* s = Find(voice)) {
    alSourceStop(s->id);
    // `clip` stays set, because the buffer is still attached and the sweep in FrameBegin has to
    // find it.
    s->voice = 0;
  }
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
  const Source* s = Find(voice);
  return s && SourceBusy(*s);
}

void OpenAlAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (Source* s = Find(voice); s && pitch > 0) alSourcef(s->id, AL_PITCH, pitch);
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Source* s = Find(voice)) alSourcef(s->id, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
  if (Source* s = Find(voice)) alSourcei(s->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::SetListenerPosition(Vec3 position) {
  alListener3f(AL_POSITION, position.x, position.y, position.z);
}

void OpenAlAudioDevice::FrameBegin(Engine&) {
  // Once a second is plenty: clips are few and long-lived.
  if (++framesSinceSweep_ < 60) return;
  framesSinceSweep_ = 0;
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // A count of 1 is this map's own reference. A clip dropped by its owner in mid-play still
    // counts as in use until its source finishes.
    bool inUse = it->second.clip.use_count() > 1;
    for (const Source& s : sources_) inUse = inUse || (s.clip == it->first && SourceBusy(s));
    if (inUse) {
      ++it;
      continue;
    }
    for (Source& s : sources_)
      if (s.clip == it->first) {
        alSourcei(s.id, AL_BUFFER, 0);
        s.clip = nullptr;
      }
    alDeleteBuffers(1, &it->second.id);
    it = buffers_.erase(it);
  }
}

}  // namespace md
