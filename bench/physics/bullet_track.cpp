// The same track workload on a general rigid-body library, set up the way
// one would for this job: a dynamic-tree broadphase, the track's boxes as
// kinematic bodies moved through their motion states (never re-added), coins
// as kinematic bodies without contact response, the runner a dynamic box
// with rotation and the track axis locked, no friction, no sleeping.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/physics/track_backend.h"
#include "bench/physics/track_workload.h"

namespace md::bench {
namespace {

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}

// Counts contact points, not objects: contactTest calls addSingleResult for each point it finds,
// so one body can add more than one.
struct OverlapCounter : btCollisionWorld::ContactResultCallback {
  int count = 0;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    ++count;
    return 0;
  }
};

class BulletTrack : public TrackBackend {
 public:
  // The dispatcher and the world take the addresses of other members, so the configuration,
  // broadphase and solver must stay declared ahead of world_. C++ builds members in declaration
  // order, whatever this list says.
  BulletTrack() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity({0, kRunnerGravity, 0});
    for (int i = 0; i < kBoxCount; ++i) {
      if (Switchable(i)) switchable_.push_back(static_cast<size_t>(i));
      BoxLayout b = LayoutBox(i);
      if (SkipsRunnerLane(i)) b.center.x += 10;
      shapes_.push_back(std::make_unique<btBoxShape>(ToBt(b.size * 0.5f)));
      btTransform t;
      t.setIdentity();
      t.setOrigin(ToBt(b.center));
      states_.push_back(std::make_unique<btDefaultMotionState>(t));
      btRigidBody::btRigidBodyConstructionInfo info(0, states_.back().get(), shapes_.back().get());
      info.m_friction = 0;
      auto body = std::make_unique<btRigidBody>(info);
      // Mass 0 alone would make the body static. The kinematic flag has the world read its motion
      // state at each step, which is how the moves made in Step reach it. It is set before
      // addRigidBody, which picks the body's collision group from these flags.
      int flags = body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT;
      if (b.kind == BoxKind::kCoin) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      body->setCollisionFlags(flags);
      body->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(body.get());
      bodies_.push_back(std::move(body));
      enabled_.push_back(true);
    }
    runnerShape_ = std::make_unique<btBoxShape>(btVector3(0.5f, 1, 0.5f));
    btTransform t;
    t.setIdentity();
    t.setOrigin({0, 1, 0});
    runnerState_ = std::make_unique<btDefaultMotionState>(t);
    btVector3 inertia(0, 0, 0);
    runnerShape_->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, runnerState_.get(), runnerShape_.get(),
                                                  inertia);
    info.m_friction = 0;
    runner_ = std::make_unique<btRigidBody>(info);
    // The zero angular factor keeps the box upright, and the zero z factor keeps the scrolling
    // boxes from pushing it along the track.
    runner_->setAngularFactor(0);
    runner_->setLinearFactor({1, 1, 0});
    runner_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(runner_.get());
    magnetShape_ = std::make_unique<btSphereShape>(kMagnetRadius);
    magnet_.setCollisionShape(magnetShape_.get());
  }

  // The bodies are declared after world_ and so destroyed before it, which is why they have to
  // leave it here. Only the enabled ones are still in the world; Step has already taken out the
  // rest.
  ~BulletTrack() override {
    world_.removeRigidBody(runner_.get());
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (enabled_[i]) world_.removeRigidBody(bodies_[i].get());
  }

  float Step() override {
    // Disabled boxes scroll as well, so one that is added back turns up where the track has got
    // to. A box at z = -40 moves to -40.5, passes the limit and comes back at 559.5.
    for (auto& body : bodies_) {
      btTransform t;
      body->getMotionState()->getWorldTransform(t);
      btVector3 p = t.getOrigin();
      p.setZ(p.z() - kScrollPerStep);
      if (p.z() < kBehindRunner) p.setZ(p.z() + kTrackLength);
      t.setOrigin(p);
      body->getMotionState()->setWorldTransform(t);
    }
    // Runs on step 0 too. next_ carries on between rounds: 67 of the 600 boxes are middle ground
    // tiles and left out, so 533 take turns, and the third round of 200 reaches the end after 133
    // and flips the first 67 back.
    if (step_ % kToggleEverySteps == 0) {
      for (int n = 0; n < kTogglesPerSecond; ++n) {
        const size_t i = switchable_[next_++ % switchable_.size()];
        if (enabled_[i])
          world_.removeRigidBody(bodies_[i].get());
        else
          world_.addRigidBody(bodies_[i].get());
        enabled_[i] = !enabled_[i];
      }
    }
    ++step_;
    world_.stepSimulation(kStep, 1, kStep);

    // What the game's hooks need: the runner's touching pairs.
    float sum = 0;
    // A manifold can exist while only the bounding boxes overlap, hence the test for contact
    // points. Coins count here too: they give no response but still get manifolds.
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
      btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      if (manifold->getNumContacts() > 0 &&
          (manifold->getBody0() == runner_.get() || manifold->getBody1() == runner_.get()))
        sum += 1;
    }
    const btVector3 feet = runner_->getWorldTransform().getOrigin() - btVector3(0, 1, 0);
    for (const Probe& probe : kProbes) {
      btVector3 from = feet + ToBt(probe.offset);
      // A Bullet ray needs an end point, so the 1e30 lengths are cut to 1000. The sum takes the
      // fraction of that length, not a distance: a hit 1 unit down adds 0.001 on a long probe and
      // 0.02 on a 50-unit one.
      btVector3 to = from + ToBt(probe.direction) * std::min(probe.length, 1000.f);
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      world_.rayTest(from, to, hit);
      if (hit.hasHit() && hit.m_collisionObject != runner_.get()) sum += hit.m_closestHitFraction;
    }
    btTransform at;
    at.setIdentity();
    at.setOrigin(feet + btVector3(0, 1, 0));
    magnet_.setWorldTransform(at);
    OverlapCounter overlaps;
    world_.contactTest(&magnet_, overlaps);
    sum += static_cast<float>(overlaps.count);
    return sum;
  }

  float RunnerHeight() const override { return runner_->getWorldTransform().getOrigin().y() - 1; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btMotionState>> states_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<bool> enabled_;
  std::unique_ptr<btCollisionShape> runnerShape_;
  std::unique_ptr<btMotionState> runnerState_;
  std::unique_ptr<btRigidBody> runner_;
  std::unique_ptr<btCollisionShape> magnetShape_;
  btCollisionObject magnet_;
  std::vector<size_t> switchable_;
  size_t next_ = 0;
  int step_ = 0;
};

}  // namespace

std::unique_ptr<TrackBackend> MakeBulletTrack() {
  return std::make_unique<BulletTrack>();
}

}  // namespace md::bench
