// The engine: owns the scene objects, the template library, the clock, the
// random source, the delayed calls and routines, and runs the frame loop.
//
// One frame, in this order (why: physics must see the positions the previous
// frame's logic left, and logic must see this frame's contacts before it
// decides; destroying last means every hook of the frame saw a whole world):
//
//   1. systems' frame begin (input events)
//   2. physics steps: while a whole fixed step of game time is due (at most
//      kMaxCatchUpSteps; the rest is dropped so a stall never snowballs):
//        pending Starts, PhysicsStep hooks, systems' physics step (the
//        physics layer, which sends contact and trigger hooks)
//   3. pending Starts, then Update hooks
//   4. LateUpdate hooks
//   5. delayed calls that are due, then routines (each stepped once)
//   6. destroy queue, then a requested scene load
//   7. systems' render (not part of the logic timing)
//
// Hook order (a component's hooks run only while it is enabled and its object
// is active in the hierarchy; template objects never run any):
//
//   | event                                   | hooks, in order                              |
//   |-----------------------------------------|----------------------------------------------|
//   | object first active in hierarchy        | per component in slot order: OnCreate, then  |
//   | (creation under an active parent, copy  | OnEnable if enabled; Start is queued         |
//   | of a template, SetActive(true))         |                                              |
//   | a copied tree                           | OnCreate/OnEnable fire only after the whole  |
//   |                                         | tree exists and its references are remapped, |
//   |                                         | object by object in pre-order                |
//   | object created mid-frame                | its Start runs at the next start point (the  |
//   |                                         | next physics step or update phase, whichever |
//   |                                         | comes first), before its first PhysicsStep or|
//   |                                         | Update; it is not updated in the phase that  |
//   |                                         | created it                                   |
//   | SetActive(false) / SetEnabled(false)    | OnDisable at once (pre-order); the object's  |
//   |                                         | routines end (deactivation only)             |
//   | activation during an iteration          | takes effect at once: a component enabled    |
//   |                                         | mid-phase runs from the next phase; one      |
//   |                                         | disabled mid-phase is skipped at once        |
//   | Destroy(obj)                            | hooks stop at once (IsDestroying); at the    |
//   |                                         | frame's destroy step, pre-order: OnDisable   |
//   |                                         | (if enabled), OnDestroy; then every handle   |
//   |                                         | to the object reads as missing               |
//   | Destroy(obj, delay)                     | as Destroy, once `delay` game seconds passed |
//
// Delayed calls run while their component exists, whether or not its object
// is active (a hidden object can keep its timers); they go with the component.
// Calls due in the same frame run in the order they were scheduled, a
// repeating one at most once a frame. Routines, by contrast, end when their
// object is deactivated.
//
// Headless runs feed RunFrame a fixed 100 ticks (1/60 s) per frame, so a run
// with the same seed replays exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/asset_library.h"
#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/layers.h"
#include "platform/engine/random.h"
#include "platform/engine/type_info.h"

namespace md {

// A platform service that the loop drives (input, physics, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FrameBegin(Engine&) {}
  virtual void PhysicsStep(Engine&) {}
  virtual void Render(Engine&) {}
};

// Time spent per frame, for the run report.
struct FrameStats {
  int64_t frames = 0;
  int64_t physicsSteps = 0;
  double updateMicrosTotal = 0;   // logic per frame, without drawing
  double physicsMicrosTotal = 0;  // physics layer plus PhysicsStep hooks
  double renderMillisTotal = 0;
  double maxFrameMillis = 0;
};

struct EngineSettings {
  int targetFrameRate = 60;  // honoured by windowed runs
  int vSyncCount = 0;
};

class Engine {
 public:
  static constexpr int kMaxCatchUpSteps = 8;

  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Objects -------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Copies `source` (a template or any object) with its whole tree; references
  // inside the copied tree point to the copies, others stay as they were.
  GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  void Destroy(GameObject* object, float delaySeconds = 0);
  // First active scene object called `name` (depth first over the roots).
  GameObject* Find(std::string_view name) const;
  const std::vector<GameObject*>& Roots() const { return roots_; }
  const ObjectTable& Objects() const { return table_; }

  // Objects that survive scene loads (roots only; a child goes with its root).
  void KeepOnLoad(GameObject* object);
  // Loads the named scene at the end of this frame: every root not kept is
  // destroyed, then the scene's objects are copied in. False when unknown.
  bool LoadScene(std::string_view name);
  const std::string& SceneName() const { return sceneName_; }

  // --- Services ------------------------------------------------------------
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  Random& GetRandom() { return random_; }
  TypeRegistry& Types() { return types_; }
  AssetLibrary& Assets() { return *assets_; }
  LayerTable& Layers() { return layers_; }
  EngineSettings& Settings() { return settings_; }
  const FrameStats& Stats() const { return stats_; }

  // Platform services by type, set at start-up (audio device, physics world...).
  template <class T>
  void SetService(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* GetService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void AddSystem(EngineSystem* system) { systems_.push_back(system); }

  // --- The loop --------------------------------------------------------------
  // Runs one frame of `frameTicks` real ticks (see Clock).
  void RunFrame(int64_t frameTicks);
  void RunFrameSeconds(double seconds) { RunFrame(Clock::SecondsToTicks(seconds)); }
  void Render();

  // --- Hook dispatch for platform layers -----------------------------------
  void SendContactBegin(GameObject& object, const Contact& contact);
  void SendContactEnd(GameObject& object, const Contact& contact);
  void SendTriggerEnter(GameObject& object, Collider& other);
  void SendAnimationEvent(GameObject& object, std::string_view name);

  // Used by the asset loader: objects of the template library.
  GameObject* CreateTemplateObject(std::string name, GameObject* parent);
  GameObject* InstantiateAsTemplate(const GameObject& source, GameObject* parent);

 private:
  friend class GameObject;
  friend class Component;
  friend class ObjectCopier;

  enum ListKind { kUpdateList, kLateList, kPhysicsList, kListCount };

  struct DelayedCall {
    Component* target;
    int operation;
    int64_t due;   // ticks
    int64_t rate;  // ticks; < 0: once
    bool unscaled;
    bool dead;
    uint64_t order;
  };
  struct RoutineSlot {
    Component* owner;
    Routine::Handle handle;
    RoutineId id;
    bool dead;
  };
  struct DelayedDestroy {
    ObjectRef object;
    int64_t due;  // game ticks
  };

  GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate);
  void Activate(GameObject& root);  // hooks after an activation change
  void RunActivationHooks(const std::vector<GameObject*>& changed);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void RunPendingStarts();
  void Dispatch(ListKind list, void (Component::*hook)());
  void RunDelayedCalls();
  void RunRoutines();
  void RunDestroyQueue();
  void DestroyNow(GameObject* object);
  void DestroyTree(GameObject* object);
  void PerformSceneLoad();
  void InstantiateScene(const std::vector<GameObject*>& roots);
  void StopRoutinesOf(Component& c);
  void ForgetPendingStart(Component& c);
  void CompactRoutines();
  void CompactLists();
  void CancelCallsOf(Component& c, int operation);  // -1: all
  void AddToRoots(GameObject* object);
  void RemoveFromRoots(GameObject* object);
  template <class Fn>
  void SendToComponents(GameObject& object, Fn&& fn);

  // Delayed calls and routines (used by Component).
  void ScheduleCall(Component& c, std::string_view operation, double delay, double rate,
                    bool unscaled);
  bool HasPendingCall(const Component& c, int operation) const;
  RoutineId AddRoutine(Component& c, Routine routine);
  void StopRoutine(Component& c, RoutineId id);

  ObjectTable table_;
  std::vector<GameObject*> roots_;
  std::unique_ptr<AssetLibrary> assets_;
  TypeRegistry types_;
  LayerTable layers_;
  Clock clock_;
  Random random_;
  EngineSettings settings_;
  FrameStats stats_;
  std::vector<EngineSystem*> systems_;
  std::map<std::type_index, void*> services_;

  std::vector<Component*> lists_[kListCount];
  bool listHoles_[kListCount] = {};
  std::vector<Component*> pendingStarts_;
  std::vector<DelayedCall> calls_;
  uint64_t callOrder_ = 0;
  std::vector<RoutineSlot> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<GameObject*> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<Component>> retiredComponents_;
  // Scratch of Activate, one per nesting level (activation hooks may activate
  // other objects), kept so switching objects on and off allocates nothing.
  std::vector<std::unique_ptr<std::vector<GameObject*>>> activateScratch_;
  size_t activateDepth_ = 0;
  std::string sceneName_;
  std::string pendingScene_;
  uint32_t copyEpoch_ = 0;
  double lastFrameMillis_ = 0;
};

}  // namespace md
