// Registers the UI's component types for loading templates and scenes.
#pragma once

namespace md {

class TypeRegistry;
void RegisterUiTypes(TypeRegistry& types);

}  // namespace md
