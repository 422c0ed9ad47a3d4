/*
 * Runs an emitter on the CPU: Update picks scaled or unscaled frame time and hands it to Simulate,
 * which first ages, moves and compacts the live particles, then emits for the time elapsed. Play
 * and Simulate both create particles through Emit, which draws from the system's own random
 * sequence and stops at maxParticles. The cycle time, the fractional carry and the emitting flag
 * persist between steps, and Play resets them. Drawing reads the particle list with ColorOf and
 * SizeOf.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace md {

// Copies settings only: live particles, cycle time and the emitting flag start fresh, so a copy is
// idle until Play. A new setting must be added here and in Describe.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      duration(o.duration),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      rate(o.rate),
      burst(o.burst),
      lifetime(o.lifetime),
      speed(o.speed),
      size(o.size),
      sizeEnd(o.sizeEnd),
      startColor(o.startColor),
      endColor(o.endColor),
      direction(o.direction),
      spread(o.spread),
      radius(o.radius),
      gravity(o.gravity),
      drag(o.drag),
      maxParticles(o.maxParticles),
      unscaledTime(o.unscaledTime),
      seed(o.seed),
      material(o.material) {}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Inherit<Renderer>()
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("rate", &ParticleSystem::rate)
      .Field("burst", &ParticleSystem::burst)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("size", &ParticleSystem::size)
      .Field("sizeEnd", &ParticleSystem::sizeEnd)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("direction", &ParticleSystem::direction)
      .Field("spread", &ParticleSystem::spread)
      .Field("radius", &ParticleSystem::radius)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("drag", &ParticleSystem::drag)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("unscaledTime", &ParticleSystem::unscaledTime)
      .Field("seed", &ParticleSystem::seed)
      .Field("material", &ParticleSystem::material)
      .Operation("Play", &ParticleSystem::Play);
}

void ParticleSystem::Play() {
  // Reseeds only from empty, so a replay repeats the same look, while a Play over live particles
  // continues the sequence instead of duplicating them.
  if (particles_.empty()) random_.Seed(seed);
  emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

// Pooled effects are switched off and on again rather than made anew, so
// "on awake" means each time the object becomes active.
void ParticleSystem::OnEnable() {
  if (playOnAwake && !IsPlaying()) Play();
}

void ParticleSystem::Update() {
  const Clock& clock = GetEngine().GetClock();
  Simulate(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const Transform& tr = Object().GetTransform();
  Vec3 origin = tr.Position();
  Quat rot = tr.Rotation();
  Vec3 axis = Normalize(Rotate(rot, direction));
  if (Length(axis) == 0) axis = {0, 1, 0};
  // Two directions across the axis, for the cone.
  Vec3 side = Normalize(Cross(std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, axis));
  Vec3 up = Cross(axis, side);
  // A spread of 0 gives cosine 1, all along the axis; 180 gives -1, every direction.
  float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Drawing the cosine rather than the angle spreads directions evenly over the cap instead of
    // crowding them at the axis.
    float cz = random_.Range(cosMax, 1.0f);
    float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    float phi = random_.Range(0.0f, 2 * kPi);
    Vec3 dir = axis * cz + side * (sz * std::cos(phi)) + up * (sz * std::sin(phi));
    Vec3 offset{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
    Particle p;
    p.position = origin + offset * radius;
    p.velocity = dir * random_.Range(speed.min, speed.max);
    p.age = 0;
    // The floor keeps the age / life divisions in ColorOf and SizeOf away from zero.
    p.life = std::max(0.01f, random_.Range(lifetime.min, lifetime.max));
    p.size = random_.Range(size.min, size.max);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Clamped so that a long step stops a particle rather than reversing it: drag 0.5 over 3 s would
  // give -0.5.
  float keep = std::max(0.0f, 1 - drag * dt);
  size_t alive = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    particles_[alive++] = p;
  }
  // Shrinks before emitting, because Emit counts the list against maxParticles.
  particles_.resize(alive);
  if (!emitting_) return;
  float left = dt;
  // A long frame can span the end of a cycle: emit up to the end, then start
  // over (looping) or stop.
  while (left > 0 && emitting_) {
    float span = std::min(left, std::max(0.0f, duration - time_));
    emitCarry_ += rate * span;
    int n = static_cast<int>(emitCarry_);
    // The fraction carries over: rate 10 at 0.05 s steps yields one particle every second step.
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ += span;
    left -= span;
    if (time_ >= duration) {
      // A zero duration ends even a looping system, since its spans would never use up the time
      // left.
      if (!loop || duration <= 0) {
        emitting_ = false;
      } else {
        time_ = 0;
        Emit(burst);
      }
    }
    if (span <= 0 && duration <= 0) break;
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Lerp(startColor, endColor, p.age / p.life);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float t = p.age / p.life;
  return p.size * (1 + (sizeEnd - 1) * t);
}

}  // namespace md
