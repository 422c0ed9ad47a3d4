// The base of every component. See engine.h for the order in which the engine
// calls the hooks below; they run only while the component is enabled and its
// object is active in the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/type_info.h"

namespace md {

class Engine;
class GameObject;
struct Contact;  // physics layer
class Collider;  // physics layer

class Component {
 public:
  Component() = default;
  // Copies carry the enabled flag only; the engine owns the rest of the state.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual const TypeInfo& GetType() const = 0;

  GameObject& Object() const { return *owner_; }
  Engine& GetEngine() const;
  uint32_t Slot() const { return slot_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Hooks (public so the type description can tell which ones a type overrides;
  // only the engine calls them).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void PhysicsStep() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnAnimationEvent(std::string_view) {}
  virtual void OnDestroy() {}

  // Delayed calls of this component's operations by name (see TypeBuilder::
  // Operation). They run on game time unless `unscaled` is true, and go with
  // the component when it is destroyed. An unknown name is logged once and
  // ignored.
  void CallLater(std::string_view operation, float delaySeconds, bool unscaled = false);
  void CallRepeating(std::string_view operation, float firstDelaySeconds, float rateSeconds,
                     bool unscaled = false);
  void CancelCall(std::string_view operation);
  void CancelAllCalls();
  bool IsCallPending(std::string_view operation) const;
  bool IsAnyCallPending() const;

  // Starts a routine (a member coroutine of this component); it runs at once up
  // to its first wait and is then stepped once per frame. Routines end when the
  // object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class Engine;
  friend class GameObject;
  friend class AssetLibrary;
  friend class ObjectCopier;
  GameObject* owner_ = nullptr;
  uint32_t slot_ = 0;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate has run
  bool enableSent_ = false;  // OnEnable has run without a matching OnDisable
  bool started_ = false;     // Start has run
  bool startQueued_ = false;
  int32_t listIndex_[3] = {-1, -1, -1};  // place in the engine's dispatch lists
  uint32_t pendingCalls_ = 0;
  uint32_t routineCount_ = 0;
};

template <class T>
ComponentRef<T>::ComponentRef(T* component) {
  if (component) Set(ObjectRef(&component->Object()), component->Slot());
}

}  // namespace md
