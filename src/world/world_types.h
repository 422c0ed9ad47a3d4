// Registers the track's component types for loading assets.
#pragma once

namespace md {

class TypeRegistry;

void RegisterWorldTypes(TypeRegistry& types);

}  // namespace md
