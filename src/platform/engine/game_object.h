// Scene objects: a name, an active flag, an ordered list of children, a
// transform, a layer, a tag and components. Objects are made and destroyed
// through the Engine; reach them through ObjectRef when they may go away.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace md {

class Engine;
class GameObject;

// Local placement of an object and its derived world matrix. Rotation is kept
// both as the Euler degrees it was given (read back exactly as written) and as
// a quaternion.
class Transform {
 public:
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  const Mat4& WorldMatrix() const;
  Vec3 Position() const { return WorldMatrix().GetTranslation(); }
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 worldDegrees);
  Vec3 LossyScale() const;
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().TransformPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 Forward() const { return Rotate(Rotation(), {0, 0, 1}); }
  Vec3 Up() const { return Rotate(Rotation(), {0, 1, 0}); }
  Vec3 Right() const { return Rotate(Rotation(), {1, 0, 0}); }

  GameObject& Object() const { return *owner_; }

 private:
  friend class GameObject;
  friend class ObjectCopier;
  void MarkDirty();

  GameObject* owner_ = nullptr;
  Vec3 localPosition_;
  Vec3 localEuler_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  mutable Mat4 world_;
  mutable bool worldDirty_ = true;
};

// Euler degrees (z, then x, then y about fixed axes) of a rotation.
Vec3 EulerFromQuat(Quat q);

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& GetEngine() const { return *engine_; }
  ObjectId Id() const { return id_; }
  ObjectRef Ref() const { return ObjectRef(this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // True for objects of the template library (never active, never updated).
  bool IsTemplate() const { return isTemplate_; }
  // True from a destroy request until the end of the frame.
  bool IsDestroying() const { return destroying_; }

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A direct child by name, or null.
  GameObject* FindChild(std::string_view name) const;
  // Moves this object under `parent` (null: to the scene's roots), as its last
  // child. With `keepWorld` the world placement stays as it was.
  void SetParent(GameObject* parent, bool keepWorld = true);
  void SetSiblingIndex(size_t index);
  size_t SiblingIndex() const;
  bool IsDescendantOf(const GameObject* ancestor) const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // Components, in the order they were added. A slot stays put for the
  // object's life; a removed component leaves an empty slot.
  size_t ComponentSlots() const { return components_.size(); }
  Component* ComponentAt(size_t slot) const {
    return slot < components_.size() ? components_[slot].get() : nullptr;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // First T on this object or its descendants (depth first, pre-order).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds a component made elsewhere (from a type description); runs its
  // create and enable hooks at once when this object is active.
  Component* Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);

 private:
  friend class Engine;
  friend class Transform;
  friend class ObjectCopier;
  friend class AssetLibrary;
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  void RefreshActiveInHierarchy(std::vector<GameObject*>& changed);

  Engine* engine_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroying_ = false;
  bool keepOnLoad_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // Scratch of the copier: the copy made of this object in copy `copyEpoch_`.
  mutable GameObject* copyTarget_ = nullptr;
  mutable uint32_t copyEpoch_ = 0;
};

template <class T>
T* ComponentRef<T>::Get() const {
  GameObject* o = object_.Get();
  if (!o) return nullptr;
  return dynamic_cast<T*>(o->ComponentAt(slot_));
}

}  // namespace md
