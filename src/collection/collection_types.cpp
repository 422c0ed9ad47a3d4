#include "collection/collection_types.h"

#include "collection/list_character_use.h"
#include "platform/engine/type_info.h"

namespace md {

void RegisterCollectionTypes(TypeRegistry& types) {
  types.Register<ListCharacterUse>();
}

}  // namespace md
