/*
 * Starts groups of particles with their sound, and times the removal of one-shot effects from the
 * length of their own particles.
 */
#include "world/play_particle.h"

#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"
#include "state/modules.h"

namespace md {

void PlayParticle::Play(bool isCoins) {
  if (audioPlay) Modules::PlayAudioClipFree(audioPlay, isCoins);
  for (GameObject* child : Object().Children())
    if (auto* particles = child->GetComponent<ParticleSystem>()) {
      // Switched on first, so that a child left inactive can play.
      child->SetActive(true);
      particles->Play();
    }
}

bool PlayParticle::IsPlay() const {
  GameObject* first = Object().Child(0);
  auto* particles = first ? first->GetComponent<ParticleSystem>() : nullptr;
  return particles && particles->IsPlaying();
}

void DestroyParticle::Start() {
  if (!listSound.empty())
    sound = listSound[static_cast<size_t>(
        GetEngine().GetRandom().Range(0, static_cast<int>(listSound.size())))];
  if (sound) Modules::PlayAudioClipFree(sound, sound->name == "EatCoin");
  if (timeMore < 0) return;
  // With timeMore 0.5 and particles lasting 2 s, the object goes after 2.5 s; without particles,
  // after 0.5 s.
  float life = timeMore;
  if (auto* particles = Object().GetComponent<ParticleSystem>()) life += particles->TotalDuration();
  GetEngine().Destroy(&Object(), life);
}

}  // namespace md
