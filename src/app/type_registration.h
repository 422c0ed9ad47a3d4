// Every component type that assets may name, registered with an engine.
#pragma once

namespace md {

class TypeRegistry;

void RegisterGameTypes(TypeRegistry& types);

}  // namespace md
