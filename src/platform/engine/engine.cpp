/*
 * Keeps the tree of objects, sends hooks to their components and runs the frame: physics steps,
 * updates, delayed calls, routines, destruction and then a requested scene load. Hooks may create,
 * disable or destroy things while a list is being walked, so removal during a walk only leaves a
 * mark: a null slot in the dispatch lists, a dead flag on calls and routines, destroying_ on
 * objects. The marked entries are cleared out once the walk is over. Destroy merely queues an
 * object, so the raw pointers held during a phase stay valid until the queue runs.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/log.h"

namespace md {
namespace {
using SteadyClock = std::chrono::steady_clock;
double MicrosSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}
}  // namespace

Engine::Engine(uint64_t seed) : assets_(std::make_unique<AssetLibrary>(*this)), random_(seed) {}

Engine::~Engine() {
  // Routine frames go first, while the components they belong to still exist.
  for (RoutineSlot& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // No hooks run at shutdown (the services they would call may be gone), but
  // objects go children first, so a component's destructor still finds its
  // object's ancestors.
  std::vector<GameObject*> all;
  table_.ForEachLive([&](GameObject* o) { all.push_back(o); });
  auto depth = [](const GameObject* o) {
    int d = 0;
    for (const GameObject* p = o->parent_; p; p = p->parent_) ++d;
    return d;
  };
  // Deepest objects first; the table index settles ties, so the order does not depend on
  // addresses.
  std::sort(all.begin(), all.end(), [&](const GameObject* a, const GameObject* b) {
    int da = depth(a), db = depth(b);
    return da != db ? da > db : a->id_.index < b->id_.index;
  });
  for (GameObject* o : all) {
    table_.Remove(o->id_);
    delete o;
  }
}

// ---- Objects ---------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, GameObject* parent, bool asTemplate) {
  auto* object = new GameObject(*this, std::move(name));
  object->id_ = table_.Insert(object);
  object->isTemplate_ = asTemplate;
  object->parent_ = parent;
  if (parent) parent->children_.push_back(object);
  else if (!asTemplate) roots_.push_back(object);
  if (!asTemplate) Activate(*object);
  return object;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  // A child of a template becomes a template too.
  return NewObject(std::move(name), parent, parent && parent->isTemplate_);
}

GameObject* Engine::CreateTemplateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, true);
}

void Engine::AddToRoots(GameObject* object) { roots_.push_back(object); }

void Engine::RemoveFromRoots(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

GameObject* Engine::Find(std::string_view name) const {
  // Filled in reverse so that the first root is popped first. With roots A and B, and C and D
  // under A, the search visits A, C, D, B.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skips the children as well, since nothing below an inactive object is active in the
    // hierarchy.
    if (!o->activeInHierarchy_) continue;
    if (o->name_ == name) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroying_ || object->isTemplate_) return;
  if (delaySeconds > 0) {
    // Holds a reference by id instead of a pointer, as the object may be destroyed some other way
    // before the delay ends. Inside a physics step the delay counts from that step's time.
    delayedDestroys_.push_back({ObjectRef(object), clock_.NowTicks() + Clock::SecondsToTicks(delaySeconds)});
    return;
  }
  // The whole tree is marked at once, so dispatch, calls and routines skip it for the rest of the
  // frame. Only its top is queued; DestroyTree finds the rest.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  destroyQueue_.push_back(object);
}

// Marks the topmost ancestor, because a scene load looks at the flag on roots only. The whole tree
// is therefore kept.
void Engine::KeepOnLoad(GameObject* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  object->keepOnLoad_ = true;
}

bool Engine::LoadScene(std::string_view name) {
  if (!assets_->FindScene(name)) {
    LogError("no scene called \"" + std::string(name) + "\"");
    return false;
  }
  // The load itself waits for the end of the frame. A second request before then replaces the
  // first.
  pendingScene_ = std::string(name);
  return true;
}

// ---- Activation and hooks -------------------------------------------------

void Engine::Activate(GameObject& root) {
  // A hook may activate other objects and so re-enter this method. Each nesting level has its own
  // list, and the unique_ptr keeps a list in place when the outer vector grows.
  if (activateDepth_ == activateScratch_.size())
    activateScratch_.push_back(std::make_unique<std::vector<GameObject*>>());
  std::vector<GameObject*>& changed = *activateScratch_[activateDepth_];
  changed.clear();
  root.RefreshActiveInHierarchy(changed);
  ++activateDepth_;
  if (!changed.empty()) RunActivationHooks(changed);
  --activateDepth_;
}

void Engine::RunActivationHooks(const std::vector<GameObject*>& changed) {
  for (GameObject* o : changed) {
    if (o->activeInHierarchy_) {
      // Walked by index because a hook may add components and move the array.
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        // Tested again for each component, as an earlier hook may have deactivated or destroyed
        // the object.
        if (!c || !o->activeInHierarchy_ || o->destroying_) continue;
        // OnCreate runs once, on first activation, even for a component that is disabled.
        if (!c->created_) {
          c->created_ = true;
          c->OnCreate();
        }
        if (c->enabled_ && o->activeInHierarchy_ && !c->enableSent_) EnableComponent(*c);
      }
    } else {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c) continue;
        DisableComponent(*c);
        // Deactivation ends routines but leaves delayed calls pending; those still run on an
        // inactive object.
        StopRoutinesOf(*c);
      }
    }
  }
}

void Engine::EnableComponent(Component& c) {
  if (c.enableSent_) return;
  // Set before the hook, so that enabling again from inside OnEnable does nothing.
  c.enableSent_ = true;
  uint32_t hooks = c.GetType().hooks;
  const uint32_t bits[kListCount] = {kHookUpdate, kHookLateUpdate, kHookPhysicsStep};
  for (int l = 0; l < kListCount; ++l) {
    if (!(hooks & bits[l])) continue;
    c.listIndex_[l] = static_cast<int32_t>(lists_[l].size());
    lists_[l].push_back(&c);
  }
  c.OnEnable();
  // OnEnable may have disabled the component again, in which case no Start is queued.
  if (c.enableSent_ && !c.started_) QueueStart(c);
}

void Engine::DisableComponent(Component& c) {
  if (!c.enableSent_) return;
  c.enableSent_ = false;
  for (int l = 0; l < kListCount; ++l) {
    if (c.listIndex_[l] < 0) continue;
    // The slot is emptied, not erased, because Dispatch may be walking this list by index.
    // CompactLists closes the gap later.
    lists_[l][static_cast<size_t>(c.listIndex_[l])] = nullptr;
    c.listIndex_[l] = -1;
    listHoles_[l] = true;
  }
  c.OnDisable();
}

void Engine::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(&c);
}

void Engine::ForgetPendingStart(Component& c) {
  if (!c.startQueued_) return;
  c.startQueued_ = false;
  // Emptied in place, so the other entries keep their positions.
  std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::RunPendingStarts() {
  // The size is read again each time, so a component enabled by another's Start gets its own Start
  // in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    if (!c) continue;
    c->startQueued_ = false;
    // A component disabled before its turn is dropped here with startQueued_ cleared; enabling it
    // again queues it anew.
    if (c->enableSent_ && !c->started_ && !c->owner_->destroying_) {
      c->started_ = true;
      c->Start();
    }
  }
  pendingStarts_.clear();
}

void Engine::Dispatch(ListKind list, void (Component::*hook)()) {
  auto& components = lists_[list];
  const size_t count = components.size();  // enabled mid-phase: from the next phase
  for (size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    // A component whose Start has not run yet is left out, so Start comes before its first update
    // or physics step.
    if (c && c->started_ && !c->owner_->destroying_) (c->*hook)();
  }
}

void Engine::CompactLists() {
  for (int l = 0; l < kListCount; ++l) {
    if (!listHoles_[l]) continue;
    auto& list = lists_[l];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      // The stored index has to follow the move, or a later disable would empty another
      // component's slot. In [A, null, B], B goes from 2 to 1.
      list[i]->listIndex_[l] = static_cast<int32_t>(out);
      list[out++] = list[i];
    }
    list.resize(out);
    listHoles_[l] = false;
  }
}

template <class Fn>
void Engine::SendToComponents(GameObject& object, Fn&& fn) {
  if (object.destroying_) return;
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    // Unlike Dispatch this does not ask for started_, so a contact or trigger can reach a
    // component before its Start.
    if (c && c->enableSent_) fn(*c);
  }
}

void Engine::SendContactBegin(GameObject& object, const Contact& contact) {
  SendToComponents(object, [&](Component& c) { c.OnContactBegin(contact); });
}
void Engine::SendContactEnd(GameObject& object, const Contact& contact) {
  SendToComponents(object, [&](Component& c) { c.OnContactEnd(contact); });
}
void Engine::SendTriggerEnter(GameObject& object, Collider& other) {
  SendToComponents(object, [&](Component& c) { c.OnTriggerEnter(other); });
}
void Engine::SendAnimationEvent(GameObject& object, std::string_view name) {
  SendToComponents(object, [&](Component& c) { c.OnAnimationEvent(name); });
}

// ---- Delayed calls --------------------------------------------------------

void Engine::ScheduleCall(Component& c, std::string_view operation, double delay, double rate,
                          bool unscaled) {
  int op = c.GetType().FindOperation(operation);
  if (op < 0) {
    LogOnce(LogLevel::kWarning, c.GetType().name + "." + std::string(operation),
            c.GetType().name + " has no operation \"" + std::string(operation) +
                "\" to call later; ignored");
    return;
  }
  int64_t now = unscaled ? clock_.UnscaledTicks() : clock_.NowTicks();
  // A negative rate marks a single call, while 0 repeats every frame.
  int64_t rateTicks = rate < 0 ? -1 : Clock::SecondsToTicks(rate);
  // Due times are whole ticks: a delay of 1.5 s asked for at tick 3000 is due at 12000. A negative
  // delay counts as none.
  calls_.push_back({&c, op, now + Clock::SecondsToTicks(std::max(0.0, delay)), rateTicks, unscaled,
                    false, callOrder_++});
  ++c.pendingCalls_;
}

void Engine::CancelCallsOf(Component& c, int operation) {
  if (c.pendingCalls_ == 0) return;
  for (DelayedCall& dc : calls_) {
    if (dc.dead || dc.target != &c || (operation >= 0 && dc.operation != operation)) continue;
    // Only marked, since RunDelayedCalls may be walking the records. The counter drops at once,
    // which lets later cancels and queries return early.
    dc.dead = true;
    --c.pendingCalls_;
  }
}

bool Engine::HasPendingCall(const Component& c, int operation) const {
  if (c.pendingCalls_ == 0) return false;
  for (const DelayedCall& dc : calls_)
    if (!dc.dead && dc.target == &c && (operation < 0 || dc.operation == operation)) return true;
  return false;
}

void Engine::RunDelayedCalls() {
  const int64_t now = clock_.GameTicks();
  const int64_t unscaledNow = clock_.UnscaledTicks();
  const size_t count = calls_.size();  // calls scheduled now wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    DelayedCall& dc = calls_[i];
    // Has to come before the target is touched, as the record of a destroyed component stays until
    // the next clean-up.
    if (dc.dead) continue;
    Component* target = dc.target;
    if (target->owner_->destroying_) continue;
    if (dc.due > (dc.unscaled ? unscaledNow : now)) continue;
    int op = dc.operation;
    // A repeating call runs at most once a frame; its next time keeps its own
    // rhythm. Update the record before the call, which may cancel or add calls.
    if (dc.rate >= 0) {
      // Added to the old due time, not to now, so a late call does not shift the later ones. At a
      // rate of 3000, a call due at 1000 is next due at 4000 even if it ran at 1050.
      dc.due += dc.rate > 0 ? dc.rate : 1;
    } else {
      dc.dead = true;
      --target->pendingCalls_;
    }
    target->GetType().operations[static_cast<size_t>(op)].call(*target);
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& d) { return d.dead; }),
               calls_.end());
}

// ---- Routines -------------------------------------------------------------

RoutineId Engine::AddRoutine(Component& c, Routine routine) {
  // Takes over the coroutine frame; from here on the engine has to destroy it on every path.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!c.owner_->activeInHierarchy_ || c.owner_->destroying_) {
    LogOnce(LogLevel::kWarning, "routine-inactive-" + c.GetType().name,
            c.GetType().name + " started a routine on an inactive object; it does not run");
    h.destroy();
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  h.resume();  // runs at once up to its first wait
  if (h.done()) {
    // A routine that never waits is finished already. Its id is still returned, and stopping it
    // later finds nothing.
    h.destroy();
    return id;
  }
  ArmRoutine(h, clock_.NowTicks(), clock_.UnscaledTicks());
  routines_.push_back({&c, h, id, false});
  ++c.routineCount_;
  return id;
}

void Engine::StopRoutine(Component& c, RoutineId id) {
  for (RoutineSlot& r : routines_) {
    if (r.dead || r.owner != &c || r.id != id) continue;
    // A routine may stop itself, so its frame cannot be destroyed here; CompactRoutines does that
    // once nothing is running.
    r.dead = true;
    --c.routineCount_;
  }
}

void Engine::StopRoutinesOf(Component& c) {
  if (c.routineCount_ == 0) return;
  for (RoutineSlot& r : routines_) {
    if (r.dead || r.owner != &c) continue;
    r.dead = true;
    --c.routineCount_;
  }
}

void Engine::RunRoutines() {
  const int64_t now = clock_.GameTicks();
  const int64_t unscaledNow = clock_.UnscaledTicks();
  // Routines started during this pass wait for the next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (routines_[i].dead) continue;
    // Copied out, because a routine that starts another may make routines_ reallocate.
    Routine::Handle h = routines_[i].handle;
    Component* owner = routines_[i].owner;
    if (owner->owner_->destroying_) continue;
    bool finished = StepRoutine(h, now, unscaledNow);
    // A routine that stopped itself was already taken off the count and must not be taken off
    // twice.
    if (finished && !routines_[i].dead) {
      routines_[i].dead = true;
      --owner->routineCount_;
    }
  }
  CompactRoutines();
}

void Engine::CompactRoutines() {
  // Frames are destroyed here, never while one of them is running.
  size_t out = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].dead) {
      routines_[i].handle.destroy();
      continue;
    }
    routines_[out++] = routines_[i];
  }
  routines_.resize(out);
}

// ---- Destruction and scene loads -------------------------------------------

void Engine::RunDestroyQueue() {
  if (!delayedDestroys_.empty()) {
    const int64_t now = clock_.GameTicks();
    for (size_t i = 0; i < delayedDestroys_.size();) {
      if (delayedDestroys_[i].due <= now) {
        Destroy(delayedDestroys_[i].object.Get());
        // The last entry fills the gap, and i stays put so that the moved entry is tested as well.
        delayedDestroys_[i] = delayedDestroys_.back();
        delayedDestroys_.pop_back();
      } else {
        ++i;
      }
    }
  }
  // OnDestroy hooks may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(destroyQueue_);
    for (GameObject* o : batch) DestroyNow(o);
  }
  retiredComponents_.clear();
}

void Engine::DestroyNow(GameObject* object) {
  // Several requests for one tree may be queued; only live objects count.
  if (table_.Get(object->id_) != object) return;
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), object);
    if (it != siblings.end()) siblings.erase(it);
    object->parent_ = nullptr;
  } else {
    RemoveFromRoots(object);
  }
  DestroyTree(object);
}

void Engine::DestroyTree(GameObject* root) {
  std::vector<GameObject*> order;  // pre-order
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  // Hooks run parents first, with OnDisable before OnDestroy, while the whole tree still exists.
  // Calls are cancelled after the hooks, so one that OnDestroy schedules goes too.
  for (GameObject* o : order) {
    for (auto& owned : o->components_) {
      Component* c = owned.get();
      if (!c) continue;
      DisableComponent(*c);
      if (c->created_) c->OnDestroy();
      StopRoutinesOf(*c);
      CancelCallsOf(*c, -1);
      ForgetPendingStart(*c);
    }
  }
  // Routine frames must go before the components, because a member coroutine's locals may still
  // refer to its component.
  CompactRoutines();
  CompactLists();
  // Backwards through the pre-order list, so children are freed before their parents.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    table_.Remove((*it)->id_);
    delete *it;
  }
}

void Engine::PerformSceneLoad() {
  std::string name;
  // Cleared before any hook runs, so a scene requested during this load is kept for the next
  // frame.
  name.swap(pendingScene_);
  const std::vector<GameObject*>* scene = assets_->FindScene(name);
  if (!scene) return;
  std::vector<GameObject*> old = roots_;
  for (GameObject* o : old)
    if (!o->keepOnLoad_) Destroy(o);
  // The old objects are gone, and their OnDestroy hooks have run, before the first new object
  // appears.
  RunDestroyQueue();
  sceneName_ = name;
  InstantiateScene(*scene);
}

// ---- The loop ---------------------------------------------------------------

void Engine::RunFrame(int64_t frameTicks) {
  const auto frameStart = SteadyClock::now();
  if (frameTicks < 0) frameTicks = 0;
  Clock& c = clock_;
  ++c.frameCount_;
  c.unscaledTicks_ += frameTicks;
  c.unscaledDeltaTime_ = static_cast<float>(Clock::TicksToSeconds(frameTicks));

  // The lost fraction is carried over, so slow motion does not drift. At scale 0.25, frames of 50
  // ticks are worth 12.5 each and advance by 12, then 13.
  double scaled = static_cast<double>(frameTicks) * c.timeScale_ + c.scaledCarry_;
  int64_t scaledTicks = static_cast<int64_t>(scaled);
  c.scaledCarry_ = scaled - static_cast<double>(scaledTicks);
  // Catch-up cap: time beyond kMaxCatchUpSteps steps is dropped, and game time
  // with it, so logic and physics keep one timeline through a stall.
  const int64_t cap = kMaxCatchUpSteps * c.fixedStepTicks_;
  // The lower bound of 0 covers a step length that was just shortened, when the time already
  // waiting can exceed the new cap.
  if (c.accumulator_ + scaledTicks > cap) scaledTicks = std::max<int64_t>(0, cap - c.accumulator_);
  c.gameTicks_ += scaledTicks;
  c.accumulator_ += scaledTicks;
  c.deltaTime_ = static_cast<float>(Clock::TicksToSeconds(scaledTicks));
  // Moves a fifth of the way to the new value: from 1/60 s, one frame of 0.05 s gives about 0.023.
  c.smoothDeltaTime_ += (c.deltaTime_ - c.smoothDeltaTime_) * 0.2f;

  for (EngineSystem* s : systems_) s->FrameBegin(*this);

  // With 120-tick steps, a first frame of 100 ticks runs no step; the second brings the total to
  // 200, runs one and leaves 80.
  while (c.accumulator_ >= c.fixedStepTicks_) {
    const auto stepStart = SteadyClock::now();
    // From here the clock reports the step's own time, to Start hooks as well as to PhysicsStep.
    c.inPhysicsStep_ = true;
    c.fixedTicks_ += c.fixedStepTicks_;
    RunPendingStarts();
    Dispatch(kPhysicsList, &Component::PhysicsStep);
    for (EngineSystem* s : systems_) s->PhysicsStep(*this);
    c.inPhysicsStep_ = false;
    c.accumulator_ -= c.fixedStepTicks_;
    ++c.physicsSteps_;
    ++stats_.physicsSteps;
    stats_.physicsMicrosTotal += MicrosSince(stepStart);
  }

  // Needed again after the steps, which may have enabled components, and for frames that had no
  // step at all.
  RunPendingStarts();
  Dispatch(kUpdateList, &Component::Update);
  Dispatch(kLateList, &Component::LateUpdate);
  RunDelayedCalls();
  RunRoutines();
  // Destruction waits until hooks, calls and routines are done, as they hold raw pointers to
  // components.
  RunDestroyQueue();
  if (!pendingScene_.empty()) PerformSceneLoad();
  CompactLists();

  ++stats_.frames;
  double micros = MicrosSince(frameStart);
  // Includes the physics steps, so this total and physicsMicrosTotal overlap and should not be
  // added up.
  stats_.updateMicrosTotal += micros;
  lastFrameMillis_ = micros / 1000.0;
  stats_.maxFrameMillis = std::max(stats_.maxFrameMillis, lastFrameMillis_);
}

void Engine::Render() {
  const auto start = SteadyClock::now();
  for (EngineSystem* s : systems_) s->Render(*this);
  double millis = MicrosSince(start) / 1000.0;
  stats_.renderMillisTotal += millis;
  // RunFrame has entered the update time alone; adding the render time makes the maximum cover the
  // whole frame.
  stats_.maxFrameMillis = std::max(stats_.maxFrameMillis, lastFrameMillis_ + millis);
}

}  // namespace md
