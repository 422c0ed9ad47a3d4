// Registers the animation layer's component types with a type registry.
#pragma once

namespace md {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& types);

}  // namespace md
