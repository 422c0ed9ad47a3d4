/*
 * Keeps a material's named colours and floats in two maps that compare string views directly, so
 * reading or overwriting a name builds no string.
 */
#include "platform/render/material.h"

namespace md {

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  // An unset name reads as a default Color; a caller that must tell the two apart asks HasColor.
  return it == colors_.end() ? Color{} : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
  auto it = colors_.find(property);
  if (it == colors_.end())
    colors_.emplace(std::string(property), value);
  else
    it->second = value;
}

bool Material::HasColor(std::string_view property) const {
  return colors_.count(property) > 0;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end())
    floats_.emplace(std::string(property), value);
  else
    it->second = value;
}

bool Material::HasFloat(std::string_view property) const {
  return floats_.count(property) > 0;
}

}  // namespace md
