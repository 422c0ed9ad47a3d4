// Registers the store's component types with a type registry.
#pragma once

namespace md {

class TypeRegistry;

void RegisterStoreTypes(TypeRegistry& types);

}  // namespace md
