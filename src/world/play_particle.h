// Particle helpers. PlayParticle plays a group of effects (its direct
// children) with a sound: the pooled pick-up effects are these. DestroyParticle
// plays a one-shot sound when its object starts and removes the object once
// its particles have finished.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace md {

class PlayParticle : public Component {
  MD_COMPONENT(PlayParticle)

 public:
  AudioClipRef audioPlay;

  static void Describe(TypeBuilder<PlayParticle>& t) {
    t.Field("audioPlay", &PlayParticle::audioPlay);
  }

  // Plays the sound (with the coin streak's pitch for coins) and every child's particles.
  void Play(bool isCoins);
  // Whether the first child's particles are still playing.
  bool IsPlay() const;
};

class DestroyParticle : public Component {
  MD_COMPONENT(DestroyParticle)

 public:
  AudioClipRef sound;
  std::vector<AudioClipRef> listSound;  // one is drawn when not empty
  float timeMore = 0;                   // extra seconds before removal; negative keeps the object

  static void Describe(TypeBuilder<DestroyParticle>& t) {
    t.Field("sound", &DestroyParticle::sound)
        .Field("listSound", &DestroyParticle::listSound)
        .Field("timeMore", &DestroyParticle::timeMore);
  }

  void Start() override;
};

}  // namespace md
