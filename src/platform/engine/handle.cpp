#include "platform/engine/handle.h"

#include "platform/engine/engine.h"

namespace md {

ObjectId ObjectTable::Insert(GameObject* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  ++live_;
  return {index, slots_[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  // A slot that wrapped its generation all the way round is retired rather
  // than risk an old handle matching again.
  if (++s.generation != 0) free_.push_back(id.index);
  --live_;
}

ObjectRef::ObjectRef(const GameObject* object) {
  if (!object) return;
  table_ = &object->GetEngine().Objects();
  id_ = object->Id();
}

}  // namespace md
