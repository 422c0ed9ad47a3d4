// Particles: round soft sprites emitted in bursts and/or at a rate for a
// duration, once or looping. Simulated on game time in Update (so a paused
// game freezes them); every particle system that shares a material draws in
// one call. Each system has its own seeded random sequence: the look of a
// spark shower never shifts the game's own random draws.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/ranges.h"
#include "platform/engine/renderer.h"
#include "platform/render/material.h"

namespace md {

class ParticleSystem : public Renderer {
  MD_COMPONENT(ParticleSystem)
 public:
  float duration = 1;       // seconds of emission per play
  bool loop = false;        // emission starts over at the end of the duration
  bool playOnAwake = true;  // plays when first enabled
  float rate = 0;           // particles per second while emitting
  int burst = 10;           // particles at the start of each cycle
  RangeF lifetime{0.5f, 1.0f};
  RangeF speed{2, 4};
  RangeF size{0.2f, 0.4f};
  float sizeEnd = 0.3f;  // size multiplier at the end of a life
  Color startColor{1, 0.9f, 0.3f, 1};
  Color endColor{1, 0.5f, 0.1f, 0};
  Vec3 direction{0, 1, 0};  // of the emission cone, in the object's frame
  float spread = 35;        // cone half-angle, degrees (180: all around)
  float radius = 0.1f;      // of the sphere particles start in
  Vec3 gravity{0, -6, 0};
  float drag = 0.5f;  // fraction of speed lost per second
  int maxParticles = 128;
  bool unscaledTime = false;  // keeps running while the game is paused
  uint32_t seed = 7;
  MaterialRef material;  // null: the built-in "particle" material

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);

  void Play();
  // Stops emitting; live particles fade out unless `clear` removes them.
  void Stop(bool clear = false);
  // True while emitting or while any particle is still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  float Duration() const { return duration; }
  // How long a play lasts until the last particle is gone (once-only systems).
  float TotalDuration() const { return duration + lifetime.max; }
  size_t AliveCount() const { return particles_.size(); }
  // Advances the simulation by `dt` seconds (Update does this every frame).
  void Simulate(float dt);

  struct Particle {
    Vec3 position, velocity;
    float age, life, size;
  };
  const std::vector<Particle>& Particles() const { return particles_; }
  // Colour and size of a particle as it is drawn.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void OnEnable() override;
  void Update() override;

  static void Describe(TypeBuilder<ParticleSystem>& t);

 private:
  void Emit(int count);
  std::vector<Particle> particles_;
  Random random_;
  float time_ = 0;       // into the current cycle
  float emitCarry_ = 0;  // fractional particles owed by the rate
  bool emitting_ = false;
};

}  // namespace md
