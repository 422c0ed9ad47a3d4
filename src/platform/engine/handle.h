// Generational handles to scene objects and their components.
//
// A handle never dangles: once its object has been destroyed (at the end of the
// frame that asked for it) the handle reads as missing. Handles must not
// outlive the engine that made them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace md {

class GameObject;
class Component;

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never issued: a default id names nothing
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool IsNone() const { return generation == 0; }
};

// The slots behind the handles. Owned by the engine.
class ObjectTable {
 public:
  GameObject* Get(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  ObjectId Insert(GameObject* object);
  void Remove(ObjectId id);
  size_t LiveCount() const { return live_; }
  template <class Fn>
  void ForEachLive(Fn&& fn) const {
    for (const Slot& s : slots_)
      if (s.object) fn(s.object);
  }

 private:
  struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

// A weak reference to a scene object (or template).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}  // NOLINT: reads naturally as "no object"
  ObjectRef(const GameObject* object);  // NOLINT: implicit from an object pointer

  GameObject* Get() const { return table_ ? table_->Get(id_) : nullptr; }
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return table_ == o.table_ && id_ == o.id_; }

 private:
  const ObjectTable* table_ = nullptr;
  ObjectId id_;
};

// A weak reference to one component of a scene object: the object's handle and
// the component's slot on it (slots are stable; a removed component leaves an
// empty slot). Copies of templates keep slot numbers, so remapping the object
// remaps the component.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(std::nullptr_t) {}  // NOLINT
  ComponentRef(T* component);      // NOLINT: defined in component.h

  T* Get() const;
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ComponentRef& o) const { return object_ == o.object_ && slot_ == o.slot_; }

  ObjectRef& ObjectHandle() { return object_; }
  const ObjectRef& ObjectHandle() const { return object_; }
  uint32_t Slot() const { return slot_; }
  void Set(ObjectRef object, uint32_t slot) { object_ = object; slot_ = slot; }

 private:
  ObjectRef object_;
  uint32_t slot_ = 0;
};

}  // namespace md
