// The track workload on our own physics layer, driven through scene objects
// and their transforms as the game drives it.
#include <vector>

#include "bench/physics/track_backend.h"
#include "bench/physics/track_workload.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace md::bench {
namespace {

class OwnTrack : public TrackBackend {
 public:
  // world_ is built from engine_, so engine_ has to be declared first; it then also outlives the
  // world on destruction.
  OwnTrack() : world_(engine_) {
    engine_.SetService<PhysicsWorld>(&world_);
    for (int i = 0; i < kBoxCount; ++i) {
      if (Switchable(i)) switchable_.push_back(static_cast<size_t>(i));
      BoxLayout b = LayoutBox(i);
      if (SkipsRunnerLane(i)) b.center.x += 10;  // to the far side, off the runner's lane
      GameObject* o = engine_.CreateObject("box");
      o->GetTransform().SetLocalPosition(b.center);
      auto* c = o->AddComponent<BoxCollider>();
      c->size = b.size;
      c->isTrigger = b.kind == BoxKind::kCoin;
      boxes_.push_back(o);
      colliders_.push_back(c);
    }
    hero_ = engine_.CreateObject("Hero");
    hero_->GetTransform().SetLocalPosition({0, 0, 0});
    body_ = hero_->AddComponent<PhysicsBody>();
    body_->gravity = {0, kRunnerGravity, 0};
    GameObject* box = engine_.CreateObject("myCollider", hero_);
    // Raises the 2-unit-high box by half its height, so the hero's own origin sits at its feet and
    // RunnerHeight can return it unchanged.
    box->GetTransform().SetLocalPosition({0, 1, 0});
    box->AddComponent<BoxCollider>()->size = {1, 2, 1};
    found_.reserve(64);
  }

  float Step() override {
    for (GameObject* o : boxes_) {
      Vec3 p = o->GetTransform().LocalPosition();
      p.z -= kScrollPerStep;
      // Adding the track length, instead of setting a fixed z, keeps the spacing between rows:
      // -40.5 becomes 559.5, not 560.
      if (p.z < kBehindRunner) p.z += kTrackLength;
      o->GetTransform().SetLocalPosition(p);
    }
    if (step_ % kToggleEverySteps == 0) {
      for (int n = 0; n < kTogglesPerSecond; ++n) {
        // Switches the collider only; the object goes on scrolling, so it is in place when
        // switched back on. next_ is never reset, so each round of 200 picks up where the last one
        // ended among the 533 switchable boxes.
        BoxCollider* c = colliders_[switchable_[next_++ % switchable_.size()]];
        c->SetEnabled(!c->Enabled());
      }
    }
    ++step_;
    world_.Step(kStep);

    float sum = 0;
    const Vec3 feet = hero_->GetTransform().Position();
    for (const Probe& probe : kProbes) {
      RaycastHit hit;
      // The three probes at x = 0 start inside the hero's own box, so the hero is left out. Hits
      // add their distance in units, where the Bullet version adds fractions, so the two sums
      // cannot be compared.
      if (world_.Raycast({.origin = feet + probe.offset,
                          .direction = probe.direction,
                          .maxDistance = probe.length,
                          .ignore = hero_},
                         &hit))
        sum += hit.distance;
    }
    sum += static_cast<float>(world_.OverlapSphere(feet + Vec3(0, 1, 0), kMagnetRadius, found_));
    return sum;
  }

  float RunnerHeight() const override { return hero_->GetTransform().Position().y; }

 private:
  Engine engine_;
  PhysicsWorld world_;
  std::vector<GameObject*> boxes_;
  std::vector<BoxCollider*> colliders_;
  std::vector<Collider*> found_;
  GameObject* hero_ = nullptr;
  PhysicsBody* body_ = nullptr;
  std::vector<size_t> switchable_;
  size_t next_ = 0;
  int step_ = 0;
};

}  // namespace

std::unique_ptr<TrackBackend> MakeOwnTrack() {
  return std::make_unique<OwnTrack>();
}

}  // namespace md::bench
