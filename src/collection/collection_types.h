// Registers the collection's component types with a type registry.
#pragma once

namespace md {

class TypeRegistry;

void RegisterCollectionTypes(TypeRegistry& types);

}  // namespace md
