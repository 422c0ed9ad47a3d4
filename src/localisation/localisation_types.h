#pragma once

namespace md {

class TypeRegistry;

// The component types of this folder, for loading scenes.
void RegisterLocalisationTypes(TypeRegistry& types);

}  // namespace md
