/*
 * Keeps a tree of scene objects consistent: their placement, their effective active state and the
 * components they hold. Local placement is the stored truth, and a world matrix is derived from it
 * on demand and cached until a change dirties the object and its subtree. Reparenting relinks the
 * child lists first, then rewrites local placement and has the Engine update activity. Enabling,
 * routines and the list of roots also go through the Engine.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace md {

// ---- Transform ----------------------------------------------------------

void Transform::MarkDirty() {
  // The early return relies on WorldMatrix cleaning ancestors before descendants, so a clean child
  // never sits under a dirty parent.
  if (worldDirty_) return;  // its subtree is already dirty
  worldDirty_ = true;
  for (GameObject* child : owner_->children_) child->transform_.MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  localEuler_ = degrees;
  localRotation_ = Quat::FromEuler(degrees);
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  // The degrees are derived here, so they may differ from the ones a caller started with, though
  // they describe the same rotation.
  localEuler_ = EulerFromQuat(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

const Mat4& Transform::WorldMatrix() const {
  if (worldDirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    GameObject* parent = owner_->parent_;
    world_ = parent ? parent->transform_.WorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

void Transform::SetPosition(Vec3 world) {
  GameObject* parent = owner_->parent_;
  SetLocalPosition(parent ? parent->transform_.InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
  GameObject* parent = owner_->parent_;
  // Composed from quaternions up the parent chain rather than read from the world matrix, whose
  // columns also carry scale. Nothing is cached, so the cost grows with depth.
  return parent ? parent->transform_.Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
  GameObject* parent = owner_->parent_;
  // The conjugate undoes the parent's rotation, which holds for unit quaternions only.
  SetLocalRotation(parent ? Conjugate(parent->transform_.Rotation()) * world : world);
}

Vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(Vec3 worldDegrees) { SetRotation(Quat::FromEuler(worldDegrees)); }

Vec3 Transform::LossyScale() const {
  GameObject* parent = owner_->parent_;
  // A plain per-axis product; it cannot express the skew that a rotated child gets under an
  // unevenly scaled parent.
  return parent ? md::Scale(parent->transform_.LossyScale(), localScale_) : localScale_;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Inverse(WorldMatrix()).TransformPoint(world);
}

Vec3 EulerFromQuat(Quat q) {
  // Row-major elements of R = Ry * Rx * Rz: R12 = -sin x, R10/R11 give z,
  // R02/R22 give y.
  Mat4 m = Mat4::FromQuat(q);
  auto R = [&](int r, int c) { return m.m[c][r]; };
  float sx = -R(1, 2);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    // Looking straight up or down, y and z turn about the same axis and only their combination is
    // known. All of it goes to y: (90, 30, 10) reads back as (90, 20, 0).
    y = std::atan2(-R(2, 0), R(0, 0));
    z = 0;
  }
  auto deg = [](float radians) {
    float d = radians / kDegToRad;
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, so this second test keeps the
    // result below it.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {deg(x), deg(y), deg(z)};
}

// ---- GameObject ----------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  transform_.owner_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_->Activate(*this);
}

void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& changed) {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool now = activeSelf_ && parentActive && !isTemplate_;
  if (now == activeInHierarchy_) return;
  // Set before the recursion because each child reads its parent's flag. The list therefore
  // receives parents before their children, and an unchanged object ends the walk for its branch.
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (GameObject* child : children_) child->RefreshActiveInHierarchy(changed);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // Refuses a parent that would close a loop, which the recursive walks could never leave.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
  // World placement must be read before the relinking, since afterwards it would be computed
  // through the new parent.
  Vec3 worldPos = transform_.Position();
  Quat worldRot = transform_.Rotation();
  Vec3 worldScale = transform_.LossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else if (!isTemplate_) {
    engine_->RemoveFromRoots(this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else if (!isTemplate_) engine_->AddToRoots(this);

  if (keepWorld) {
    Quat parentRot = parent_ ? parent_->transform_.Rotation() : Quat::Identity();
    Vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : Vec3::One();
    transform_.localPosition_ =
        parent_ ? parent_->transform_.InverseTransformPoint(worldPos) : worldPos;
    transform_.localRotation_ = Conjugate(parentRot) * worldRot;
    transform_.localEuler_ = EulerFromQuat(transform_.localRotation_);
    // A world scale of 2 under a parent scale of 4 becomes 0.5; a zero parent scale leaves the
    // value undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.localScale_ = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z)};
  }
  transform_.worldDirty_ = false;  // force the subtree walk below
  transform_.MarkDirty();
  engine_->Activate(*this);
}

size_t GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->Roots();
  auto it = std::find(list.begin(), list.end(), this);
  // An object missing from the list also gives 0, the same as the first one.
  return it == list.end() ? 0 : static_cast<size_t>(it - list.begin());
}

void GameObject::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // The index counts positions after the removal: moving A to 2 in A, B, C gives B, C, A. Larger
  // values mean last.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<long>(index), this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  c->slot_ = static_cast<uint32_t>(components_.size());
  components_.push_back(std::move(component));
  // The component is already in its slot, so its create hook can look it up. On an inactive
  // object, created_ stays unset here.
  if (activeInHierarchy_ && !destroying_) {
    c->created_ = true;
    c->OnCreate();
    // Everything is tested again because OnCreate may have disabled the component, deactivated the
    // object or caused the enable already.
    if (c->enabled_ && activeInHierarchy_ && !c->enableSent_) engine_->EnableComponent(*c);
  }
  return c;
}

void GameObject::RemoveComponent(Component* component) {
  if (!component || &component->Object() != this) return;
  engine_->DisableComponent(*component);
  // OnDestroy is paired with an OnCreate that ran, and comes after disabling while the component
  // still occupies its slot.
  if (component->created_) component->OnDestroy();
  engine_->StopRoutinesOf(*component);
  engine_->CancelCallsOf(*component, -1);
  engine_->ForgetPendingStart(*component);
  // The slot stays so that component references keep their meaning; the
  // component itself is freed at the frame's destroy step.
  engine_->retiredComponents_.push_back(std::move(components_[component->slot_]));
}

}  // namespace md
