// Registers the character, chaser and hoverboard model components (identity,
// clip sets and the small dressing components) with a type registry.
#pragma once

namespace md {

class TypeRegistry;

void RegisterRunnerDressingTypes(TypeRegistry& types);

}  // namespace md
