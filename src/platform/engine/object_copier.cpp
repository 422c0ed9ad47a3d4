// Copies of object trees: per-type component copies, then one pass that
// remaps references pointing inside the copied tree, then the hooks.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace md {

// Each copy uses a short-lived copier holding a fresh epoch number and the list of objects made so
// far. CloneTree stamps the source objects with that epoch and a pointer to their copies, Remap
// follows the stamps to redirect references, and Place or CopyRoots then attaches and starts the
// result. The order matters: remapping needs the whole set of copies to exist, and activation
// needs the references finished. The stamps live on the source objects, so copying the same source
// again overwrites them.
class ObjectCopier {
 public:
  static GameObject* Copy(Engine& engine, const GameObject& source, GameObject* parent,
                          const Vec3* position, const Quat* rotation, bool asTemplate = false) {
    ObjectCopier copier(engine);
    GameObject* root = copier.CloneTree(source);
    copier.Remap();
    return copier.Place(root, parent, position, rotation, asTemplate);
  }

  // Copies several roots as one tree, so references between them are remapped
  // and no hook runs before all of them exist.
  static void CopyRoots(Engine& engine, const std::vector<GameObject*>& sources) {
    ObjectCopier copier(engine);
    std::vector<GameObject*> roots;
    for (const GameObject* s : sources) roots.push_back(copier.CloneTree(*s));
    copier.Remap();
    for (GameObject* o : copier.copies_) o->isTemplate_ = false;
    for (GameObject* root : roots) {
      engine.AddToRoots(root);
      root->transform_.worldDirty_ = false;
      root->transform_.MarkDirty();
    }
    // Collects the changes of all the roots before running hooks, so the first root's hooks do not
    // run while a later root is still unrefreshed.
    std::vector<GameObject*> changed;
    for (GameObject* root : roots) root->RefreshActiveInHierarchy(changed);
    engine.RunActivationHooks(changed);
  }

 private:
  // A new number makes stamps left by earlier copies stale at once, so nothing has to be cleared
  // afterwards.
  explicit ObjectCopier(Engine& engine) : engine_(engine), epoch_(++engine.copyEpoch_) {
    if (epoch_ == 0) epoch_ = ++engine.copyEpoch_;  // 0 marks "never copied"
  }

  GameObject* CloneTree(const GameObject& src) {
    // Built as template objects: nothing runs until the whole tree is placed.
    GameObject* dst = engine_.NewObject(src.name_, nullptr, true);
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.localPosition_ = src.transform_.localPosition_;
    dst->transform_.localEuler_ = src.transform_.localEuler_;
    dst->transform_.localRotation_ = src.transform_.localRotation_;
    dst->transform_.localScale_ = src.transform_.localScale_;
    src.copyTarget_ = dst;
    src.copyEpoch_ = epoch_;
    copies_.push_back(dst);

    dst->components_.reserve(src.components_.size());
    for (size_t i = 0; i < src.components_.size(); ++i) {
      const Component* c = src.components_[i].get();
      std::unique_ptr<Component> copy;
      if (c) {
        const TypeInfo& type = c->GetType();
        if (type.clone) {
          copy = type.clone(*c);
        } else {
          LogOnce(LogLevel::kWarning, "uncopyable-" + type.name,
                  type.name + " cannot be copied; copies get a fresh one");
          // The fresh component loses the source's field values; a type without `create` leaves
          // the slot null.
          copy = type.create ? type.create() : nullptr;
        }
      }
      if (copy) {
        copy->owner_ = dst;
        copy->slot_ = static_cast<uint32_t>(i);
      }
      // Null entries are pushed too, so index i means the same component slot in source and copy.
      dst->components_.push_back(std::move(copy));
    }
    dst->children_.reserve(src.children_.size());
    for (const GameObject* child : src.children_) {
      GameObject* childCopy = CloneTree(*child);
      childCopy->parent_ = dst;
      dst->children_.push_back(childCopy);
    }
    return dst;
  }

  class Remapper : public RefVisitor {
   public:
    explicit Remapper(uint32_t epoch) : epoch_(epoch) {}
    void Visit(ObjectRef& ref) override {
      GameObject* target = ref.Get();
      // A target with another epoch lies outside the copied tree and stays shared. With epoch 7, a
      // reference to an object stamped 7 moves to its copy, while one to an object stamped 5 or 0
      // is left alone.
      if (target && target->copyEpoch_ == epoch_) ref = target->copyTarget_;
    }

   private:
    uint32_t epoch_;
  };

  void Remap() {
    Remapper remapper(epoch_);
    for (GameObject* o : copies_)
      for (auto& c : o->components_)
        if (c) VisitFieldRefs(c->GetType().fields, static_cast<Component*>(c.get()), remapper);
  }

  GameObject* Place(GameObject* root, GameObject* parent, const Vec3* position,
                    const Quat* rotation, bool asTemplate) {
    // Under a template parent the copy becomes a template too, even if the caller asked for a live
    // one, and is then not activated.
    asTemplate = asTemplate || (parent && parent->isTemplate_);
    for (GameObject* o : copies_) o->isTemplate_ = asTemplate;
    root->parent_ = parent;
    if (parent) parent->children_.push_back(root);
    else if (!asTemplate) engine_.AddToRoots(root);
    root->transform_.worldDirty_ = false;
    root->transform_.MarkDirty();
    // Null pointers keep the local position and rotation taken from the source.
    if (position) root->transform_.SetPosition(*position);
    if (rotation) root->transform_.SetRotation(*rotation);
    // Comes last, when parent, template flags and pose are all set.
    if (!asTemplate) engine_.Activate(*root);
    return root;
  }

  Engine& engine_;
  uint32_t epoch_;
  std::vector<GameObject*> copies_;
};

GameObject* Engine::Instantiate(const GameObject& source, GameObject* parent) {
  return ObjectCopier::Copy(*this, source, parent, nullptr, nullptr);
}

void Engine::InstantiateScene(const std::vector<GameObject*>& roots) {
  ObjectCopier::CopyRoots(*this, roots);
}

GameObject* Engine::InstantiateAsTemplate(const GameObject& source, GameObject* parent) {
  return ObjectCopier::Copy(*this, source, parent, nullptr, nullptr, true);
}

GameObject* Engine::Instantiate(const GameObject& source, Vec3 position, Quat rotation,
                                GameObject* parent) {
  return ObjectCopier::Copy(*this, source, parent, &position, &rotation);
}

}  // namespace md
