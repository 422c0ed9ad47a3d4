// The component types of the online folder that scenes and templates name.
#pragma once

namespace md {

class TypeRegistry;

void RegisterOnlineTypes(TypeRegistry& types);

}  // namespace md
