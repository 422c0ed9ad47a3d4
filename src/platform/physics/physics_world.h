// The physics layer's service: the registry of colliders and bodies, the
// fixed step, and the queries. Purpose-built for one runner among hundreds of
// boxes that the track moves every step and switches on and off constantly:
// no broadphase structure to rebuild, contacts by the game's own rules.
//
// Wiring, at start-up (a new world adopts the colliders and bodies already
// enabled; ones enabled while no world is set stay out until re-enabled):
//
//   PhysicsWorld physics(engine);
//   engine.SetService<PhysicsWorld>(&physics);
//   engine.AddSystem(&physics);          // steps after the PhysicsStep hooks
//   RegisterPhysicsTypes(engine.Types());
//
// A step (PhysicsStep, once per fixed step):
//   1. reads every collider's box from its transform (the game moved them);
//   2. moves each body (see physics_body.h), sweeping its boxes from where
//      the game left them to where the velocity takes them, against every
//      static box moving from its previous to its current place, so neither
//      a fast fall nor a fast-scrolling thin barrier passes through (a box
//      that jumped more than kTeleportDistance is taken as placed);
//   3. pushes the body out of what it hit: a box met across x or y sends it
//      back across that face; one met head-on along z, or one it was already
//      inside, along the axis of least overlap among x and y;
//   4. compares this step's touching pairs with the last step's and sends
//      trigger enters and contact begins, then contact ends.
// Pairs only exist between a body's colliders and colliders of no body; the
// layer matrix decides which layers meet.
//
// Queries see the colliders where the last step (or SyncTransforms) left
// them; a collider enabled since is seen where it was enabled.
// Deterministic: the same calls in the same order give the same results, bit
// for bit. Nothing is allocated per step once the arrays have grown to the
// scene's size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_types.h"

namespace md {

class PhysicsWorld : public EngineSystem {
 public:
  // Colliders farther apart than this along their face still touch: a body
  // resting on ground that scrolls under it keeps its contact every step.
  static constexpr float kContactSkin = 1e-3f;
  // A box that moves farther than this in one step was placed there (a pooled
  // segment recycled to the front), not swept: it hits nothing on its way.
  // The fastest scroll, a frame's worth at the catch-up cap, is well below it.
  static constexpr float kTeleportDistance = 20;

  // Adopts the colliders and bodies already enabled in `engine`.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(Engine& engine) override;
  // One step of `dt` seconds (PhysicsStep uses the clock's fixed step).
  void Step(float dt);

  // Whether colliders on layers a and b meet (contacts and triggers); all
  // pairs meet by default. Queries use their own masks.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // The nearest collider along the ray, or false. Colliders the ray starts
  // inside are passed through.
  bool Raycast(const Ray& ray, RaycastHit* hit = nullptr) const;
  // Every collider whose box touches the sphere, triggers included unless
  // asked otherwise, in the world's own order (the same for the same calls).
  // Clears `out` first and reuses its room; returns its size.
  size_t OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                       LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::kCollide) const;

  // Re-reads every collider's box from its transform for the queries.
  void SyncTransforms();

  size_t ColliderCount() const { return slots_.size(); }
  size_t BodyCount() const { return bodies_.size(); }
  // Pairs touching after the last step (contacts and triggers).
  size_t PairCount() const { return pairs_.size(); }
  Engine& GetEngine() const { return engine_; }

  // Called by the components.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void AddBody(PhysicsBody& body);
  // Its colliders join an outer body if there is one, unless the tree is
  // being torn down (a destructor: the objects around may be half gone).
  void RemoveBody(PhysicsBody& body, bool findNewBodies = true);

 private:
  struct Slot;
  struct Candidate;
  struct Pair;
  struct Event;

  void ReadShape(size_t index);
  void WriteBounds(size_t index);
  Vec3 MotionOf(size_t index) const { return {motionX_[index], motionY_[index], motionZ_[index]}; }
  void SetMotion(size_t index, Vec3 m);
  void StepBody(PhysicsBody& body, float dt);
  void GatherCandidates(const PhysicsBody& body, Vec3 move);
  void ResolvePushes(PhysicsBody& body, Vec3 given, Vec3* target);
  void RecordPairs(PhysicsBody& body, Vec3 given, Vec3 final);
  void ChooseContactFace(const Candidate& c, Vec3 given, Vec3 final, Pair* pair) const;
  const Pair* FindPrevious(uint64_t bodyKey, uint64_t otherKey) const;
  void DiffPairs();
  void Dispatch();
  void AttachToBody(Collider& collider);
  void Detach(Collider& collider);
  void MarkOnBody(size_t index);

  // Laid out so that the fields the per-step read touches come first.
  struct Slot {
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the collider's, kept to spare a hop per box per step
    // Cached from the last read (see ReadShape): what the box's shape
    // depends on besides positions.
    bool cacheValid = false;
    Quat localRotation;
    Vec3 localScale;
    const GameObject* parent = nullptr;
    Vec3 localCenter, localSize, turnedCenter;
    // The centre at the end of the last step. A body's box also keeps its
    // bounds there (after its push-out), for the contact face.
    Vec3 stepCenter;
    physics_detail::BoxShape shape;
    Vec3 stepMin, stepMax;
    uint64_t serial = 0;
    float parentBasis[9] = {};
  };

  // Bounds of every slot, kept apart from the slots so that rays and the
  // broadphase stream through a few small arrays.
  struct BoundsArrays {
    std::vector<float> minX, minY, minZ, maxX, maxY, maxZ;
    void Resize(size_t n);
  };

  struct Candidate {
    int bodySlot, otherSlot;
    physics_detail::PairAxes axes;
    bool solid;    // both solid: pushes and contacts, else trigger pair
    bool hit;      // met during the step
    float enter;   // for ordering the pushes
    int pushAxis;  // world axis of the push that this pair imposed, -1 none
    float pushSide;
    float meetEnter;  // when the final motion met it (-inf: overlapping at the start)
  };

  struct Pair {
    uint64_t bodyKey, otherKey;
    Collider* bodyCollider;  // valid during the step that built the pair
    Collider* otherCollider;
    ComponentRef<Collider> bodyRef, otherRef;
    ObjectRef bodyObject, bodyColliderObject, otherColliderObject;
    ObjectId bodyColliderId, otherColliderId;
    PhysicsBody* body;
    Vec3 point, normal;  // normal from the other toward the body's collider
    bool trigger;
  };

  struct Event {
    Pair pair;
    bool begin;
  };

  Engine& engine_;
  std::vector<Slot> slots_;
  BoundsArrays bounds_;  // now
  // Each box's move since the last step; where it was is its bounds less this.
  std::vector<float> motionX_, motionY_, motionZ_;
  std::vector<uint32_t> layerBit_;
  std::vector<uint8_t> layerIndex_;
  std::vector<uint8_t> flags_;  // kTrigger, kOnBody
  std::vector<PhysicsBody*> bodies_;
  std::vector<Candidate> candidates_;
  std::vector<Pair> pairs_;     // last step's, sorted by keys
  std::vector<Pair> building_;  // this step's
  std::vector<Event> events_;
  // Indices of boxes a query found in its first, branch-free pass; as long
  // as the slots, so a query never allocates. Queries never run inside one
  // another, so one list serves them all.
  mutable std::vector<uint32_t> scratch_;
  uint32_t layerMatrix_[32];
  uint64_t nextSerial_ = 1;
  bool stepping_ = false;
};

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace md
