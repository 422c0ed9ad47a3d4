/*
 * Runs the physics step and the ray and sphere queries over boxes held in parallel arrays, one
 * entry per slot. A step reads the transforms into the slots, then for each body gathers
 * candidates, pushes it out of the solid ones and records touching pairs in `building_`. DiffPairs
 * compares these with the last step's `pairs_` to fill `events_`, and Dispatch sends the hooks
 * once all bodies have moved. Slot indices change when a collider is removed, so pairs are keyed
 * by serial numbers. Queries see the boxes as they were last written, not as their transforms
 * stand now.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace md {

using physics_detail::BoxShape;
using physics_detail::PairAxes;
using physics_detail::ShapeKind;
using physics_detail::SweepResult;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr uint8_t kTrigger = 1;
constexpr uint8_t kOnBody = 2;
// Extra room around a body's swept box when looking for candidates, so a
// sideways push-out still sees the boxes next to it.
constexpr float kBroadMargin = 0.5f;
// Clean-up passes after the swept pass; pushes settle in one or two.
constexpr int kSettlePasses = 3;
constexpr size_t kPrefetchAhead = 8;

Vec3 Unit(int axis, float side) {
  Vec3 v;
  v[axis] = side;
  return v;
}

// Plain comparisons rather than fmin/fmax: these run for every box every
// step, and the library calls do not inline.
inline float Lesser(float a, float b) {
  return b < a ? b : a;
}
inline float Greater(float a, float b) {
  return b > a ? b : a;
}
Vec3 Min3(Vec3 a, Vec3 b) {
  return {Lesser(a.x, b.x), Lesser(a.y, b.y), Lesser(a.z, b.z)};
}
Vec3 Max3(Vec3 a, Vec3 b) {
  return {Greater(a.x, b.x), Greater(a.y, b.y), Greater(a.z, b.z)};
}

// Four boxes at a time for the queries' first pass (GCC and Clang vector
// extensions: SSE on x86-64, NEON on ARM, plain code elsewhere).
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
inline Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof(v));
  return v;
}
inline Float4 Splat4(float f) {
  return Float4{f, f, f, f};
}
// A true lane holds -1 and a false one 0. The index is written for each lane but the count moves
// on only for true ones, so lanes 1 and 3 set with base 8 leave 9 and 11. The count never runs
// ahead of the box being tested, so one entry per slot is room enough for `out`.
inline void Collect4(Int4 inside, size_t base, uint32_t* out, size_t* count) {
  if (!(inside[0] | inside[1] | inside[2] | inside[3])) return;
  for (int k = 0; k < 4; ++k) {
    out[*count] = static_cast<uint32_t>(base + static_cast<size_t>(k));
    *count += inside[k] != 0;
  }
}

struct Push {
  int axis = -1;
  float side = 0;
  float distance = 0;
};

// Least overlap among up, down and the two sides; never along z. Ties go up
// first (a body on a box edge stands on it), then down, then toward the side
// the body's centre is on.
Push LeastPush(const PairAxes& axes, Vec3 half, Vec3 offset) {
  float towardX = offset.x >= 0 ? 1.f : -1.f;
  const Push options[4] = {{1, 1, 0}, {1, -1, 0}, {0, towardX, 0}, {0, -towardX, 0}};
  Push best;
  float bestDistance = kInf;
  for (const Push& o : options) {
    float d = physics_detail::PushDistance(axes, half, offset, Unit(o.axis, o.side));
    // The strict comparison makes the order of `options` the tie-break; with <= the last equal
    // option would win.
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
      best.distance = d;
    }
  }
  return best;
}

// Velocity is zeroed only when it runs against the push: pushed up, a body falling at -5 stops
// while one rising at 3 keeps its speed. A push of distance 0 still stops the velocity, and an
// axis of -1 means no push at all.
void ApplyPush(const Push& p, Vec3* target, Vec3* velocity) {
  if (p.axis < 0) return;
  (*target)[p.axis] += p.side * p.distance;
  if ((*velocity)[p.axis] * p.side < 0) (*velocity)[p.axis] = 0;
}

// Off the chosen axis, a body spanning 0 to 1 and a box spanning 0.5 to 3 give the middle of their
// overlap, 0.75. When the two are slightly apart there, the same sum gives the middle of the gap.
Vec3 ContactPointOn(Vec3 bodyMin, Vec3 bodyMax, Vec3 otherMin, Vec3 otherMax, int axis,
                    float face) {
  Vec3 p;
  for (int j = 0; j < 3; ++j) {
    if (j == axis) {
      float v = face > 0 ? bodyMax[j] : bodyMin[j];
      p[j] = std::clamp(v, otherMin[j], otherMax[j]);
    } else {
      p[j] = (Greater(bodyMin[j], otherMin[j]) + Lesser(bodyMax[j], otherMax[j])) * 0.5f;
    }
  }
  return p;
}

}  // namespace

// ---- Set-up -----------------------------------------------------------------

void PhysicsWorld::BoundsArrays::Resize(size_t n) {
  for (auto* v : {&minX, &minY, &minZ, &maxX, &maxY, &maxZ}) v->resize(n);
}

// Components enabled before this world existed found no service in OnEnable, so the constructor
// adopts the active ones itself.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), kAllLayers);
  // Bodies first, so that colliders adopted below find theirs.
  std::vector<GameObject*> live;
  engine.Objects().ForEachLive([&](GameObject* o) {
    if (o->ActiveInHierarchy()) live.push_back(o);
  });
  for (GameObject* o : live)
    for (size_t i = 0; i < o->ComponentSlots(); ++i)
      if (auto* b = dynamic_cast<PhysicsBody*>(o->ComponentAt(i)); b && b->IsActiveAndEnabled())
        AddBody(*b);
  for (GameObject* o : live)
    for (size_t i = 0; i < o->ComponentSlots(); ++i)
      if (auto* c = dynamic_cast<Collider*>(o->ComponentAt(i)); c && c->IsActiveAndEnabled())
        Register(*c);
}

// Colliders and bodies may outlive the world. Clearing their back pointers keeps their destructors
// and disable hooks from calling into it.
PhysicsWorld::~PhysicsWorld() {
  for (Slot& s : slots_) {
    s.collider->world_ = nullptr;
    s.collider->body_ = nullptr;
    s.collider->worldIndex_ = -1;
  }
  for (PhysicsBody* b : bodies_) {
    b->world_ = nullptr;
    b->colliders_.clear();
  }
}

// Both directions are written, which keeps the matrix symmetric; GatherCandidates relies on that,
// as it reads only the row of the body's collider. Layers outside 0 to 31 are ignored.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (collide) {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  } else {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (layerMatrix_[a] >> b) & 1u;
}

// ---- Registration -------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (collider.world_) return;
  const size_t index = slots_.size();
  slots_.emplace_back();
  bounds_.Resize(index + 1);
  motionX_.push_back(0);
  motionY_.push_back(0);
  motionZ_.push_back(0);
  layerBit_.push_back(0);
  layerIndex_.push_back(0);
  flags_.push_back(0);
  // The queries write candidate indices here and never grow it themselves, so it must hold at
  // least one entry per slot. Sizing it to the capacity of `slots_` spares a resize at most
  // registrations.
  if (scratch_.size() < index + 1) scratch_.resize(slots_.capacity());
  Slot& s = slots_[index];
  s.collider = &collider;
  s.object = &collider.Object();
  // Serials only go up and are not given out again, so they name a collider across steps even
  // though its slot index can change.
  s.serial = nextSerial_++;
  collider.world_ = this;
  collider.worldIndex_ = static_cast<int32_t>(index);
  // The shape must be read before the step bounds and centre are copied from it. With `stepCenter`
  // set to the present centre, a new box does not start with a false motion from the origin.
  // Attaching comes last because it needs both the slot index and the shape.
  ReadShape(index);
  s.stepMin = s.shape.Min();
  s.stepMax = s.shape.Max();
  s.stepCenter = s.shape.center;
  WriteBounds(index);
  AttachToBody(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider.world_ != this) return;
  // Detach clears the on-body flag through `worldIndex_`, so it has to run before the swap below
  // hands that slot to another collider.
  Detach(collider);
  const size_t index = static_cast<size_t>(collider.worldIndex_);
  const size_t last = slots_.size() - 1;
  // The last slot fills the hole so that the arrays stay dense: removing index 1 of 5 moves slot 4
  // to 1 and leaves 4. Each per-slot array has to be copied here, shrunk below and grown in
  // Register; one left out would describe the wrong collider from then on.
  if (index != last) {
    slots_[index] = slots_[last];
    slots_[index].collider->worldIndex_ = static_cast<int32_t>(index);
    BoundsArrays& a = bounds_;
    a.minX[index] = a.minX[last];
    a.minY[index] = a.minY[last];
    a.minZ[index] = a.minZ[last];
    a.maxX[index] = a.maxX[last];
    a.maxY[index] = a.maxY[last];
    a.maxZ[index] = a.maxZ[last];
    SetMotion(index, MotionOf(last));
    layerBit_[index] = layerBit_[last];
    layerIndex_[index] = layerIndex_[last];
    flags_[index] = flags_[last];
  }
  slots_.pop_back();
  bounds_.Resize(last);
  motionX_.pop_back();
  motionY_.pop_back();
  motionZ_.pop_back();
  layerBit_.pop_back();
  layerIndex_.pop_back();
  flags_.pop_back();
  collider.world_ = nullptr;
  collider.worldIndex_ = -1;
}

void PhysicsWorld::AttachToBody(Collider& collider) {
  // The walk starts at the collider's own object and stops at the first body in this world, which
  // makes the nearest one win. A disabled body has no `world_` and is passed over. If none is
  // found, the collider stays static.
  for (GameObject* o = &collider.Object(); o; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentSlots(); ++i) {
      auto* b = dynamic_cast<PhysicsBody*>(o->ComponentAt(i));
      if (!b || b->world_ != this) continue;
      collider.body_ = b;
      b->colliders_.push_back(&collider);
      MarkOnBody(static_cast<size_t>(collider.worldIndex_));
      return;
    }
  }
}

void PhysicsWorld::MarkOnBody(size_t index) {
  flags_[index] |= kOnBody;
  // Its previous place, for the contact face, is where it joins the body.
  Slot& s = slots_[index];
  s.stepMin = s.shape.Min();
  s.stepMax = s.shape.Max();
}

void PhysicsWorld::Detach(Collider& collider) {
  PhysicsBody* b = collider.body_;
  if (!b) return;
  auto& list = b->colliders_;
  list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
  collider.body_ = nullptr;
  if (collider.worldIndex_ >= 0)
    flags_[static_cast<size_t>(collider.worldIndex_)] &= static_cast<uint8_t>(~kOnBody);
}

void PhysicsWorld::AddBody(PhysicsBody& body) {
  if (body.world_) return;
  body.world_ = this;
  bodies_.push_back(&body);
  Vec3 p = body.Object().GetTransform().Position();
  // Both positions start at the present place, so drawing between them does not slide the body in
  // from the origin.
  body.previousPosition_ = body.stepPosition_ = p;
  const GameObject* root = &body.Object();
  for (Slot& s : slots_) {
    Collider& c = *s.collider;
    GameObject& o = c.Object();
    if (&o != root && !o.IsDescendantOf(root)) continue;
    // A body deeper in the tree is nearer to the collider than its current one.
    if (c.body_ && !root->IsDescendantOf(&c.body_->Object())) continue;
    Detach(c);
    c.body_ = &body;
    body.colliders_.push_back(&c);
    MarkOnBody(static_cast<size_t>(c.worldIndex_));
  }
}

void PhysicsWorld::RemoveBody(PhysicsBody& body, bool findNewBodies) {
  if (body.world_ != this) return;
  body.world_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  // All links are cut before any search for a new body, so a collider with no other body above it
  // ends up as a static box.
  for (Collider* c : body.colliders_) {
    c->body_ = nullptr;
    flags_[static_cast<size_t>(c->worldIndex_)] &= static_cast<uint8_t>(~kOnBody);
  }
  // This body is out of the world now, so none of them comes back to it.
  if (findNewBodies) {
    for (size_t i = 0; i < body.colliders_.size(); ++i) AttachToBody(*body.colliders_[i]);
  }
  body.colliders_.clear();
}

// ---- Boxes from transforms --------------------------------------------------------

void PhysicsWorld::ReadShape(size_t index) {
  Slot& s = slots_[index];
  const Collider& c = *s.collider;
  const Transform& t = s.object->GetTransform();
  const GameObject* parent = s.object->Parent();
  // Most boxes only move from one step to the next, or their parent does.
  // While the box, the object's own rotation and scale, and its parent's
  // turn and scale stay as they were, the box's shape stays too, and its
  // centre follows from the local position through the parent's matrix:
  // no world matrix is built for the box's object. (For a root, the result
  // is the one the world matrix would give, bit for bit.)
  const Mat4* parentMatrix = parent ? &parent->GetTransform().WorldMatrix() : nullptr;
  const Quat q = t.LocalRotation();
  const Vec3 scale = t.LocalScale();
  bool same = s.cacheValid && c.center == s.localCenter && c.size == s.localSize &&
              q == s.localRotation && scale == s.localScale && parent == s.parent;
  if (same && parentMatrix) {
    const Mat4& m = *parentMatrix;
    // Only the parent's turn and scale are compared, not its translation: a parent that merely
    // moves keeps the cached shape, and its new position comes in through TransformPoint at the
    // end.
    const float basis[9] = {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1],
                            m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]};
    for (int i = 0; same && i < 9; ++i) same = basis[i] == s.parentBasis[i];
  }
  if (!same) {
    s.shape = physics_detail::MakeBoxShape(t.WorldMatrix(), c.center, c.size);
    s.localCenter = c.center;
    s.localSize = c.size;
    s.localRotation = q;
    s.localScale = scale;
    s.parent = parent;
    if (parentMatrix) {
      const Mat4& m = *parentMatrix;
      for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) s.parentBasis[col * 3 + row] = m.m[col][row];
    }
    // The box's centre relative to the object's origin, in the parent's
    // space, summed as TransformPoint sums it.
    const Mat4 local = Mat4::TRS({}, q, scale);
    const Vec3 lc = c.center;
    s.turnedCenter = {local.m[0][0] * lc.x + local.m[1][0] * lc.y + local.m[2][0] * lc.z,
                      local.m[0][1] * lc.x + local.m[1][1] * lc.y + local.m[2][1] * lc.z,
                      local.m[0][2] * lc.x + local.m[1][2] * lc.y + local.m[2][2] * lc.z};
    s.cacheValid = true;
  }
  // The centre is renewed on both paths, cached or not. A box centre of (0, 1, 0) under scale 2 is
  // cached as (0, 2, 0); with the object at (5, 0, 0) in its parent it lands at (5, 2, 0) in the
  // parent's space.
  const Vec3 inParent = s.turnedCenter + t.LocalPosition();
  s.shape.center = parentMatrix ? parentMatrix->TransformPoint(inParent) : inParent;
  const int layer = s.object->Layer();
  // The mask keeps the index inside the 32 rows of the layer matrix. A layer out of range gets no
  // bit, so no query mask and no matrix row picks that box.
  layerIndex_[index] = static_cast<uint8_t>(layer & 31);
  layerBit_[index] = layer >= 0 && layer < 32 ? 1u << layer : 0u;
  // The trigger flag is read anew each time, so a change to `isTrigger` takes effect at the next
  // read. The on-body bit is kept because attaching and detaching look after it.
  flags_[index] = static_cast<uint8_t>((flags_[index] & kOnBody) | (c.isTrigger ? kTrigger : 0));
}

void PhysicsWorld::WriteBounds(size_t index) {
  const BoxShape& b = slots_[index].shape;
  Vec3 mn = b.Min(), mx = b.Max();
  bounds_.minX[index] = mn.x;
  bounds_.minY[index] = mn.y;
  bounds_.minZ[index] = mn.z;
  bounds_.maxX[index] = mx.x;
  bounds_.maxY[index] = mx.y;
  bounds_.maxZ[index] = mx.z;
}

void PhysicsWorld::SetMotion(size_t index, Vec3 m) {
  motionX_[index] = m.x;
  motionY_[index] = m.y;
  motionZ_[index] = m.z;
}

// The step centres, step bounds and motions are left alone, so the next step still sees the whole
// movement since the last one, while queries made in between see the new places.
void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    ReadShape(i);
    WriteBounds(i);
  }
}

// ---- The step -----------------------------------------------------------------

void PhysicsWorld::PhysicsStep(Engine& engine) {
  Step(engine.GetClock().FixedStep());
}

void PhysicsWorld::Step(float dt) {
  if (stepping_) return;  // a hook that asks for a step inside one is ignored
  stepping_ = true;
  const size_t count = slots_.size();
  for (size_t i = 0; i < count; ++i) {
    // The boxes' objects lie all over the heap; fetch a few ahead.
    if (i + kPrefetchAhead < count) {
      const Slot& ahead = slots_[i + kPrefetchAhead];
      const char* transform = reinterpret_cast<const char*>(&ahead.object->GetTransform());
      __builtin_prefetch(transform);  // with the parent and layer just before it
      __builtin_prefetch(transform + sizeof(Transform) / 2);
      __builtin_prefetch(&ahead.collider->center);
      __builtin_prefetch(&ahead.collider->isTrigger);
    }
    Slot& s = slots_[i];
    ReadShape(i);
    WriteBounds(i);
    // How far the box moved since the last step, which the sweeps subtract from the body's own
    // move. A jump longer than kTeleportDistance counts as no motion; otherwise the box would
    // sweep through all that lies between its two places.
    Vec3 motion = s.shape.center - s.stepCenter;
    // Placed, not moved: a pooled segment recycled to the front of the track.
    if (Dot(motion, motion) > kTeleportDistance * kTeleportDistance) motion = {};
    SetMotion(i, motion);
    s.stepCenter = s.shape.center;
  }
  building_.clear();
  for (PhysicsBody* body : bodies_) StepBody(*body, dt);
  // Hooks run after all bodies are done because they may enable or disable colliders, which
  // reorders the slots that the loop above works through by index. `stepping_` stays set until
  // they return.
  DiffPairs();
  Dispatch();
  stepping_ = false;
}

void PhysicsWorld::StepBody(PhysicsBody& body, float dt) {
  Transform& t = body.Object().GetTransform();
  const Vec3 given = t.Position();
  body.previousPosition_ = body.stepPosition_;
  Vec3 v = body.velocity_;
  Vec3 move;
  if (!body.isKinematic && !body.sleeping_) {
    // Velocity changes before the move, so this step already uses it: from rest with gravity -9.81
    // and dt 0.02 it becomes -0.1962 and the body drops 0.003924. Dividing by 1 + drag * dt can
    // slow the body but never turn it round, however large the drag: a speed of 10 with drag 2
    // becomes 10 / 1.04, about 9.6.
    if (body.useGravity) v += body.gravity * dt;
    if (body.drag > 0) v *= 1.0f / (1.0f + body.drag * dt);
    move = v * dt;
  }
  body.velocity_ = v;
  GatherCandidates(body, move);
  Vec3 target = given + move;
  if (!body.isKinematic) ResolvePushes(body, given, &target);
  if (!(target == given)) t.SetPosition(target);
  RecordPairs(body, given, target);
  // The slots were read before the body moved, so they are shifted here to match; otherwise
  // queries from the hooks would find the body at its old place. The step bounds saved here are
  // what ChooseContactFace measures from at the next step, and a later write by the game does not
  // alter them.
  const Vec3 delta = target - given;
  for (Collider* c : body.colliders_) {
    const size_t i = static_cast<size_t>(c->worldIndex_);
    Slot& s = slots_[i];
    s.shape.center += delta;
    WriteBounds(i);
    s.stepMin = s.shape.Min();
    s.stepMax = s.shape.Max();
    s.stepCenter = s.shape.center;
  }
  body.stepPosition_ = target;
}

void PhysicsWorld::GatherCandidates(const PhysicsBody& body, Vec3 move) {
  candidates_.clear();
  const size_t n = slots_.size();
  for (Collider* c : body.colliders_) {
    const size_t a = static_cast<size_t>(c->worldIndex_);
    const BoxShape& shape = slots_[a].shape;
    // The search box covers the start and the end of the move plus the margin: bounds from y 1 to
    // 3 falling by 4 search from -3.5 to 3.5.
    const Vec3 lo = Min3(shape.Min(), shape.Min() + move) - Vec3::One() * kBroadMargin;
    const Vec3 hi = Max3(shape.Max(), shape.Max() + move) + Vec3::One() * kBroadMargin;
    const uint32_t meets = layerMatrix_[layerIndex_[a]];
    const bool bodyTrigger = flags_[a] & kTrigger;
    const float* minX = bounds_.minX.data();
    const float* minY = bounds_.minY.data();
    const float* minZ = bounds_.minZ.data();
    const float* maxX = bounds_.maxX.data();
    const float* maxY = bounds_.maxY.data();
    const float* maxZ = bounds_.maxZ.data();
    const float* mx = motionX_.data();
    const float* my = motionY_.data();
    const float* mz = motionZ_.data();
    for (size_t k = 0; k < n; ++k) {
      // The box's path since the last step: its bounds now and less its move.
      if (Lesser(minZ[k], minZ[k] - mz[k]) > hi.z || Greater(maxZ[k], maxZ[k] - mz[k]) < lo.z ||
          Lesser(minX[k], minX[k] - mx[k]) > hi.x || Greater(maxX[k], maxX[k] - mx[k]) < lo.x ||
          Lesser(minY[k], minY[k] - my[k]) > hi.y || Greater(maxY[k], maxY[k] - my[k]) < lo.y)
        continue;
      // Boxes attached to any body are left out, so bodies meet static boxes only and never each
      // other.
      if ((flags_[k] & kOnBody) || !(layerBit_[k] & meets)) continue;
      // One trigger on either side makes the pair a trigger pair. A kinematic body keeps just
      // those, which is why it makes no contacts.
      const bool solid = !bodyTrigger && !(flags_[k] & kTrigger);
      if (solid && body.isKinematic) continue;
      Candidate cand;
      cand.bodySlot = static_cast<int>(a);
      cand.otherSlot = static_cast<int>(k);
      cand.axes = physics_detail::MakePairAxes(slots_[k].shape);
      cand.solid = solid;
      cand.hit = false;
      // Infinity stands for not met during this step. ResolvePushes puts the real fraction in for
      // solid pairs; trigger pairs keep it.
      cand.enter = kInf;
      cand.pushAxis = -1;
      cand.pushSide = 0;
      cand.meetEnter = -kInf;
      candidates_.push_back(cand);
    }
  }
}

void PhysicsWorld::ResolvePushes(PhysicsBody& body, Vec3 given, Vec3* target) {
  Vec3 v = body.velocity_;
  // Sweeps run in the other box's frame, from the offset before either moved. If the box moved
  // -0.2 along z and the body -0.1 along y, the relative move is (0, -0.1, 0.2). `moveOf` reads
  // `*target` afresh, so pushes already applied count for the candidates that follow.
  auto startOf = [&](const Candidate& c) {
    const Slot& other = slots_[static_cast<size_t>(c.otherSlot)];
    return slots_[static_cast<size_t>(c.bodySlot)].shape.center -
           (other.shape.center - MotionOf(static_cast<size_t>(c.otherSlot)));
  };
  auto moveOf = [&](const Candidate& c) {
    return (*target - given) - MotionOf(static_cast<size_t>(c.otherSlot));
  };
  auto halfOf = [&](const Candidate& c) {
    return slots_[static_cast<size_t>(c.bodySlot)].shape.extents;
  };

  for (Candidate& c : candidates_) {
    if (!c.solid) continue;
    SweepResult r = physics_detail::Sweep(c.axes, halfOf(c), startOf(c), moveOf(c), 0);
    c.enter = r.hit ? r.enter : kInf;
  }
  // Earliest meeting first, so a fall stops on the first road it reaches.
  std::sort(candidates_.begin(), candidates_.end(), [&](const Candidate& a, const Candidate& b) {
    // Solid pairs come first, so the loops below can stop at the first trigger. The serials settle
    // equal times: slot order would not do, because removing a collider shuffles it and the
    // outcome of a step would shift with it.
    if (a.solid != b.solid) return a.solid;
    if (a.enter != b.enter) return a.enter < b.enter;
    const uint64_t ao = slots_[static_cast<size_t>(a.otherSlot)].serial;
    const uint64_t bo = slots_[static_cast<size_t>(b.otherSlot)].serial;
    if (ao != bo) return ao < bo;
    return slots_[static_cast<size_t>(a.bodySlot)].serial <
           slots_[static_cast<size_t>(b.bodySlot)].serial;
  });

  for (Candidate& c : candidates_) {
    if (!c.solid) break;
    // The unpushed move did not reach this box. If a push drives the body into it, the settle
    // passes below deal with it.
    if (c.enter == kInf) continue;
    const Vec3 half = halfOf(c), start = startOf(c), d = moveOf(c);
    SweepResult r = physics_detail::Sweep(c.axes, half, start, d, 0);
    if (!r.hit) continue;  // an earlier push took the body clear of it
    c.hit = true;
    const Vec3 end = start + d;
    Push push;
    if (r.axis >= 0) {
      const Vec3 n = c.axes.axis[r.axis];
      // The side the body came from decides where it goes back, even if it ended beyond the box.
      // Halves of 1 for the body and 0.1 for a road give R = 1.1; falling from y = 3 to -2
      // relative to the road, it is pushed up 3.1 and rests at 1.1.
      const float side = Dot(start, n) >= 0 ? 1.f : -1.f;
      const int k = physics_detail::DominantAxis(n);
      if (k != 2) {
        // If the body has left the box along another axis by the end of the step, it is not pulled
        // back, but `hit` is set already and the touch is still reported.
        if (physics_detail::OverlapsExcept(c.axes, half, end, r.axis)) {
          push.axis = k;
          push.side = side * n[k] >= 0 ? 1.f : -1.f;
          push.distance =
              physics_detail::PushBackDistance(c.axes, half, end, r.axis, side, Unit(k, push.side));
        }
      } else if (physics_detail::Overlaps(c.axes, half, end, 0)) {
        // The body ran into a face that looks along z, where pushing is ruled out. If it still
        // overlaps at the end of the step, it leaves by the shortest way along x or y.
        push = LeastPush(c.axes, half, end);
      }
    } else if (physics_detail::Overlaps(c.axes, half, end, 0)) {
      push = LeastPush(c.axes, half, end);
    }
    if (push.axis >= 0) {
      c.pushAxis = push.axis;
      c.pushSide = push.side;
      ApplyPush(push, target, &v);
    }
  }

  // Pushes out of one box may press the body into another.
  for (int pass = 0; pass < kSettlePasses; ++pass) {
    bool pushed = false;
    for (Candidate& c : candidates_) {
      if (!c.solid) break;
      const Vec3 half = halfOf(c), end = startOf(c) + moveOf(c);
      if (!physics_detail::Overlaps(c.axes, half, end, 0)) continue;
      Push push;
      // Later passes keep the direction chosen earlier; choosing afresh could send the body out on
      // the opposite side and undo the first push.
      if (c.pushAxis >= 0) {
        push.axis = c.pushAxis;
        push.side = c.pushSide;
        push.distance =
            physics_detail::PushDistance(c.axes, half, end, Unit(c.pushAxis, c.pushSide));
        if (push.distance == kInf) continue;
      } else {
        push = LeastPush(c.axes, half, end);
        c.pushAxis = push.axis;
        c.pushSide = push.side;
      }
      if (push.distance > 0) pushed = true;
      ApplyPush(push, target, &v);
    }
    // A pass that moves nothing ends the work early. Overlap still left after the last pass waits
    // for the next step.
    if (!pushed) break;
  }
  body.velocity_ = v;
}

void PhysicsWorld::RecordPairs(PhysicsBody& body, Vec3 given, Vec3 final) {
  for (Candidate& c : candidates_) {
    const Slot& a = slots_[static_cast<size_t>(c.bodySlot)];
    const Slot& b = slots_[static_cast<size_t>(c.otherSlot)];
    const Vec3 otherMotion = MotionOf(static_cast<size_t>(c.otherSlot));
    const Vec3 start = a.shape.center - (b.shape.center - otherMotion);
    const Vec3 d = (final - given) - otherMotion;
    // A body resting exactly on a face has no exact hit, since touching counts as apart; the skin
    // widens the test so that the pair lasts from step to step. `c.hit` adds boxes that were met
    // on the way but from which a push has since cleared the body.
    SweepResult r = physics_detail::Sweep(c.axes, a.shape.extents, start, d, kContactSkin);
    if (!r.hit && !c.hit) continue;
    // The point is measured where the faces actually meet, not a skin apart.
    SweepResult exact = physics_detail::Sweep(c.axes, a.shape.extents, start, d, 0);
    c.meetEnter = exact.hit ? exact.enter : -kInf;
    Pair p;
    p.bodyKey = a.serial;
    p.otherKey = b.serial;
    p.bodyCollider = a.collider;
    p.otherCollider = b.collider;
    // Begin hooks use the plain pointers in this same step. An end event comes in a later step,
    // when the collider may be gone, so it goes by the refs and the stored object ids.
    p.bodyRef = ComponentRef<Collider>(a.collider);
    p.otherRef = ComponentRef<Collider>(b.collider);
    p.bodyObject = ObjectRef(&body.Object());
    p.bodyColliderObject = ObjectRef(&a.collider->Object());
    p.otherColliderObject = ObjectRef(&b.collider->Object());
    p.bodyColliderId = a.collider->Object().Id();
    p.otherColliderId = b.collider->Object().Id();
    p.body = &body;
    p.trigger = !c.solid;
    // A pair that was touching before keeps the point and normal of its begin, and so its end
    // event can repeat them.
    if (const Pair* prev = FindPrevious(p.bodyKey, p.otherKey)) {
      p.point = prev->point;
      p.normal = prev->normal;
    } else if (c.solid) {
      ChooseContactFace(c, given, final, &p);
    } else {
      p.point = (Max3(a.shape.Min() + (final - given), b.shape.Min()) +
                 Min3(a.shape.Max() + (final - given), b.shape.Max())) *
                0.5f;
      p.normal = {};
    }
    building_.push_back(p);
  }
}

void PhysicsWorld::ChooseContactFace(const Candidate& c, Vec3 given, Vec3 final, Pair* pair) const {
  const Slot& a = slots_[static_cast<size_t>(c.bodySlot)];
  const Slot& b = slots_[static_cast<size_t>(c.otherSlot)];
  const PairAxes& axes = c.axes;
  const Vec3 otherMotion = MotionOf(static_cast<size_t>(c.otherSlot));
  const Vec3 otherPrevCenter = b.shape.center - otherMotion;
  // Taken from where the last step left the collider, not from `given`, so a move made by the game
  // in between counts as part of the approach.
  const Vec3 prevCenter = (a.stepMin + a.stepMax) * 0.5f;
  const Vec3 prevHalf = (a.stepMax - a.stepMin) * 0.5f;
  const Vec3 half = a.shape.extents;
  const Vec3 givenCenter = a.shape.center;
  const Vec3 finalCenter = givenCenter + (final - given);
  const Vec3 prevOffset = prevCenter - otherPrevCenter;
  const Vec3 fullMove = (finalCenter - prevCenter) - otherMotion;

  // Apart at the previous step: a face already touching wins, otherwise the
  // axis that closed last.
  int best = -1;
  bool bestTouching = false;
  float bestKey = 0;
  for (int i = 0; i < axes.count; ++i) {
    const Vec3 n = axes.axis[i];
    const float p = Dot(prevOffset, n);
    const float gap = std::fabs(p) - (axes.otherRadius[i] + PairAxes::BodyRadius(n, prevHalf));
    // Overlapping on this axis already, so the body cannot have come in across it.
    if (gap < -kContactSkin) continue;
    const bool touching = gap <= kContactSkin;
    float key;
    if (touching) {
      key = gap;
    } else {
      // The key is minus the fraction of the move at which the gap closes, so the smallest key
      // closed last: a gap of 0.1 closing by 0.5 gives -0.2, a gap of 0.3 closing by 0.4 gives
      // -0.75, and the second wins. An axis that is not closing ranks as the latest of all.
      // Touching axes compare by gap instead.
      const float closing = (p >= 0 ? -1.f : 1.f) * Dot(fullMove, n);
      key = closing > 0 ? -(gap / closing) : -kInf;
    }
    if (best < 0 || (touching && !bestTouching) || (touching == bestTouching && key < bestKey)) {
      best = i;
      bestTouching = touching;
      bestKey = key;
    }
  }
  float side;
  if (best >= 0) {
    side = Dot(prevOffset, axes.axis[best]) >= 0 ? 1.f : -1.f;
  } else {
    // The boxes overlapped on all axes at the previous step, so no axis tells where the body came
    // in, and the shallowest overlap at the end of this step is used.
    const Vec3 offset = finalCenter - b.shape.center;
    float least = kInf;
    for (int i = 0; i < axes.count; ++i) {
      float pen = physics_detail::Penetration(axes, half, offset, i);
      if (pen < least) {
        least = pen;
        best = i;
      }
    }
    side = Dot(offset, axes.axis[best]) >= 0 ? 1.f : -1.f;
  }
  const Vec3 n = axes.axis[best];
  const int k = physics_detail::DominantAxis(n);
  // The face looks toward the other box. A body above a road has side +1 on an upward normal,
  // which gives -1 and so the bottom of the body.
  const float face = -side * (n[k] >= 0 ? 1.f : -1.f);

  // Measured when the boxes met, relative to the body's box.
  Vec3 bodyAt = finalCenter, otherAt = b.shape.center;
  // Without an exact meeting `meetEnter` is minus infinity, and the final places set above are
  // used.
  if (c.meetEnter >= 0 && c.meetEnter <= 1) {
    bodyAt = givenCenter + (final - given) * c.meetEnter;
    otherAt = otherPrevCenter + otherMotion * c.meetEnter;
  }
  Vec3 point = ContactPointOn(bodyAt - half, bodyAt + half, otherAt - b.shape.extents,
                              otherAt + b.shape.extents, k, face);
  // The point was found at the moment of meeting, so it is carried along with the body for the
  // rest of the step: if the body goes on 0.5 along z after touching, so does the point, and it
  // keeps its place on the body's box.
  pair->point = point + (finalCenter - bodyAt);
  pair->normal = n * side;
}

// A binary search, so `pairs_` must stay sorted by body key and then other key. Until DiffPairs
// swaps the lists at its end, this looks at the previous step's pairs.
const PhysicsWorld::Pair* PhysicsWorld::FindPrevious(uint64_t bodyKey, uint64_t otherKey) const {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(bodyKey, otherKey),
                             [](const Pair& p, const std::pair<uint64_t, uint64_t>& key) {
                               return std::make_pair(p.bodyKey, p.otherKey) < key;
                             });
  if (it == pairs_.end() || it->bodyKey != bodyKey || it->otherKey != otherKey) return nullptr;
  return &*it;
}

void PhysicsWorld::DiffPairs() {
  auto byKey = [](const Pair& a, const Pair& b) {
    return a.bodyKey != b.bodyKey ? a.bodyKey < b.bodyKey : a.otherKey < b.otherKey;
  };
  // Both the search in FindPrevious and the walk below need this order. Keys do not repeat: a
  // collider belongs to one body at most, and each box is gathered once for it.
  std::sort(building_.begin(), building_.end(), byKey);
  events_.clear();
  // Begins before ends: a runner stepping from one road onto the next hears
  // of the new road before it hears that the old one has gone.
  for (const Pair& p : building_) {
    if (FindPrevious(p.bodyKey, p.otherKey)) continue;
    events_.push_back({p, true});
    if (!p.trigger) p.body->WakeUp();
  }
  // Both lists are sorted, so `j` only moves forward and one pass finds the ended pairs: old keys
  // 3, 5, 8 against new keys 5, 9 end 3 and 8 and keep 5.
  size_t j = 0;
  for (const Pair& old : pairs_) {
    while (j < building_.size() && byKey(building_[j], old)) ++j;
    if (j < building_.size() && !byKey(old, building_[j])) continue;
    // Trigger pairs end silently, with no event and no waking of the body.
    if (old.trigger) continue;
    events_.push_back({old, false});
    // The pair's body may have gone since the last step.
    if (std::find(bodies_.begin(), bodies_.end(), old.body) != bodies_.end()) old.body->WakeUp();
  }
  // This step's pairs become the previous ones. The old list stays in `building_` until the next
  // step clears it.
  pairs_.swap(building_);
}

void PhysicsWorld::Dispatch() {
  // `events_` does not change during this loop even if a hook asks for a step, because `stepping_`
  // is still set; the reference to the pair stays valid throughout.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Pair& p = events_[i].pair;
    if (events_[i].begin) {
      // Hooks earlier in this list may have switched either collider off.
      Collider* a = p.bodyCollider;
      Collider* b = p.otherCollider;
      if (a->world_ != this || b->world_ != this) continue;
      GameObject* bodyObject = p.bodyObject.Get();
      if (p.trigger) {
        engine_.SendTriggerEnter(a->Object(), *b);
        // The body's object is told separately only when the collider sits on another object, so
        // one object does not hear the same touch twice. Both registrations are tested again
        // because the hook just called may have removed a collider.
        if (bodyObject && bodyObject != &a->Object() && a->world_ == this && b->world_ == this)
          engine_.SendTriggerEnter(*bodyObject, *b);
        if (a->world_ == this && b->world_ == this) engine_.SendTriggerEnter(b->Object(), *a);
        continue;
      }
      Contact mine{a, b, b->Object().Id(), p.point, p.normal, 1};
      engine_.SendContactBegin(a->Object(), mine);
      if (bodyObject && bodyObject != &a->Object() && a->world_ == this && b->world_ == this)
        engine_.SendContactBegin(*bodyObject, mine);
      if (a->world_ == this && b->world_ == this) {
        Contact theirs{b, a, a->Object().Id(), p.point, -p.normal, 1};
        engine_.SendContactBegin(b->Object(), theirs);
      }
    } else {
      // No registration test here: an object must still hear that a touch ended after its collider
      // was switched off. The refs are resolved before the first hook runs.
      Collider* a = p.bodyRef.Get();
      Collider* b = p.otherRef.Get();
      GameObject* aObject = p.bodyColliderObject.Get();
      GameObject* bodyObject = p.bodyObject.Get();
      GameObject* bObject = p.otherColliderObject.Get();
      Contact mine{a, b, p.otherColliderId, p.point, p.normal, 0};
      if (aObject) engine_.SendContactEnd(*aObject, mine);
      if (bodyObject && bodyObject != aObject) engine_.SendContactEnd(*bodyObject, mine);
      if (bObject) {
        Contact theirs{b, a, p.bodyColliderId, p.point, -p.normal, 0};
        engine_.SendContactEnd(*bObject, theirs);
      }
    }
  }
}

// ---- Queries --------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit* hit) const {
  const float length = Length(ray.direction);
  // Written as negated comparisons so that NaN is turned away along with a zero direction or a
  // negative distance.
  if (!(length > 0) || !(ray.maxDistance >= 0)) return false;
  const Vec3 dir = ray.direction / length;
  const Vec3 o = ray.origin;
  const bool withTriggers = ray.triggers == QueryTriggers::kCollide;
  float inv[3];
  bool parallel[3];
  for (int j = 0; j < 3; ++j) {
    parallel[j] = std::fabs(dir[j]) < 1e-12f;
    inv[j] = parallel[j] ? 0.f : 1.0f / dir[j];
  }
  const float* mins[3] = {bounds_.minX.data(), bounds_.minY.data(), bounds_.minZ.data()};
  const float* maxs[3] = {bounds_.maxX.data(), bounds_.maxY.data(), bounds_.maxZ.data()};

  // Shrinks with each accepted hit, so the cheap bounds tests throw out more boxes as the search
  // goes on.
  float bestDistance = ray.maxDistance;
  int best = -1;
  Vec3 bestNormal;
  auto consider = [&](size_t i) {
    float distance;
    Vec3 normal;
    if (!physics_detail::RayBox(slots_[i].shape, o, dir, bestDistance, &distance, &normal)) return;
    // The first hit is taken even at exactly the maximum distance; after that a box must be
    // strictly nearer, so the lower slot wins a tie. The ignore test below walks up the object
    // tree and therefore runs only for boxes the ray does strike.
    if (best >= 0 && !(distance < bestDistance)) return;
    const GameObject& owner = slots_[i].collider->Object();
    if (ray.ignore && (&owner == ray.ignore || owner.IsDescendantOf(ray.ignore))) return;
    best = static_cast<int>(i);
    bestDistance = distance;
    bestNormal = normal;
  };
  auto skipped = [&](size_t i) {
    return !(layerBit_[i] & ray.mask) || ((flags_[i] & kTrigger) && !withTriggers);
  };

  const size_t n = slots_.size();
  const int parallelCount = parallel[0] + parallel[1] + parallel[2];
  if (parallelCount == 2) {
    // Along a world axis (the runner's probes are straight up and down): a box
    // is in the way when its bounds hold the ray on the two other axes.
    const int along = !parallel[0] ? 0 : (!parallel[1] ? 1 : 2);
    const int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
    const float o1 = o[a1], o2 = o[a2], oa = o[along];
    const bool forward = dir[along] > 0;
    const float *lo1 = mins[a1], *hi1 = maxs[a1], *lo2 = mins[a2], *hi2 = maxs[a2];
    const float *loA = mins[along], *hiA = maxs[along];
    // Without branches first: of hundreds of boxes only a few hold the ray.
    uint32_t* crossing = scratch_.data();
    // The index list lives in `scratch_`, which OverlapSphere also fills. Although both queries
    // are const, two of them must not run at the same time on different threads.
    size_t count = 0;
    size_t i = 0;
    const Float4 v1 = Splat4(o1), v2 = Splat4(o2);
    for (; i + 4 <= n; i += 4) {
      Collect4((Load4(lo1 + i) <= v1) & (Load4(hi1 + i) >= v1) & (Load4(lo2 + i) <= v2) &
                   (Load4(hi2 + i) >= v2),
               i, crossing, &count);
    }
    // The last boxes, up to three, that do not fill a group of four; they are collected in the
    // same way.
    for (; i < n; ++i) {
      crossing[count] = static_cast<uint32_t>(i);
      count += (o1 >= lo1[i]) & (o1 <= hi1[i]) & (o2 >= lo2[i]) & (o2 <= hi2[i]);
    }
    for (size_t c = 0; c < count; ++c) {
      const size_t i = crossing[c];
      // Distances along the ray to the near and far side of the bounds: going down from y = 5, a
      // box from 0 to 1 is entered at 4 and left at 5. This is a first sieve, and `consider` runs
      // the exact test.
      const float enter = forward ? loA[i] - oa : oa - hiA[i];
      const float exit = forward ? hiA[i] - oa : oa - loA[i];
      if (exit < 0 || enter > bestDistance || skipped(i)) continue;
      consider(i);
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      // The usual slab test on the bounds: the latest entry must not come after the earliest exit.
      // A parallel axis has no crossing times, so there the origin must lie between the two sides.
      float enter = -kInf, exit = kInf;
      bool miss = false;
      for (int j = 0; j < 3; ++j) {
        const float lo = mins[j][i], hi = maxs[j][i];
        if (parallel[j]) {
          miss |= (o[j] < lo) | (o[j] > hi);
          continue;
        }
        float t0 = (lo - o[j]) * inv[j], t1 = (hi - o[j]) * inv[j];
        if (t0 > t1) std::swap(t0, t1);
        enter = Greater(enter, t0);
        exit = Lesser(exit, t1);
      }
      if (miss || enter > exit || exit < 0 || enter > bestDistance || skipped(i)) continue;
      consider(i);
    }
  }
  if (best < 0) return false;
  if (hit) {
    hit->distance = bestDistance;
    hit->point = o + dir * bestDistance;
    hit->normal = bestNormal;
    hit->collider = slots_[static_cast<size_t>(best)].collider;
  }
  return true;
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   LayerMask mask, QueryTriggers triggers) const {
  out.clear();
  // A negative or NaN radius finds nothing, and the output list has been emptied by then. A radius
  // of 0 is allowed and acts as a point test.
  if (!(radius >= 0)) return 0;
  const float r2 = radius * radius;
  const bool withTriggers = triggers == QueryTriggers::kCollide;
  const size_t n = slots_.size();
  const float *minX = bounds_.minX.data(), *minY = bounds_.minY.data(), *minZ = bounds_.minZ.data();
  const float *maxX = bounds_.maxX.data(), *maxY = bounds_.maxY.data(), *maxZ = bounds_.maxZ.data();
  uint32_t* near = scratch_.data();
  size_t count = 0;
  size_t i = 0;
  {
    const Float4 cx = Splat4(center.x), cy = Splat4(center.y), cz = Splat4(center.z);
    const Float4 zero = Splat4(0), radius2 = Splat4(r2);
    auto outside = [&](const float* lo, const float* hi, Float4 c) {
      Float4 below = Load4(lo) - c, above = c - Load4(hi);
      // Chosen lane by lane: the distance by which the centre lies outside the bounds on this
      // axis, raised to 0 when it is within them.
      Float4 d = below > above ? below : above;
      return d > zero ? d : zero;
    };
    for (; i + 4 <= n; i += 4) {
      Float4 dx = outside(minX + i, maxX + i, cx);
      Float4 dy = outside(minY + i, maxY + i, cy);
      Float4 dz = outside(minZ + i, maxZ + i, cz);
      // Squared distance from the centre to the nearest point of the bounds: 3 beyond in x and 4
      // beyond in y give 25, so a radius of 5 just touches.
      Collect4(dx * dx + dy * dy + dz * dz <= radius2, i, near, &count);
    }
  }
  for (; i < n; ++i) {
    const float dx = Greater(Greater(minX[i] - center.x, center.x - maxX[i]), 0.f);
    const float dy = Greater(Greater(minY[i] - center.y, center.y - maxY[i]), 0.f);
    const float dz = Greater(Greater(minZ[i] - center.z, center.z - maxZ[i]), 0.f);
    near[count] = static_cast<uint32_t>(i);
    count += dx * dx + dy * dy + dz * dz <= r2;
  }
  for (size_t c = 0; c < count; ++c) {
    const size_t i = near[c];
    if (!(layerBit_[i] & mask)) continue;
    if ((flags_[i] & kTrigger) && !withTriggers) continue;
    const BoxShape& shape = slots_[i].shape;
    // For an aligned box the bounds are the box, so the first pass has already settled it. A
    // turned box fills only part of its bounds and needs the exact test.
    if (shape.kind != ShapeKind::kAligned &&
        !physics_detail::SphereTouchesBox(shape, center, radius))
      continue;
    out.push_back(slots_[i].collider);
  }
  return out.size();
}

}  // namespace md
