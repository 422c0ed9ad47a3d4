// Materials: a shader by name, a main colour, an optional texture, blending
// flags, and named float and colour properties that the shader reads (a
// uniform called "_Rotation" takes the float property "_Rotation"). Materials
// are shared assets: changing one changes every object that uses it, which is
// how the game fades the city backdrop or turns the sky.
//
// Shaders: "lit" (sun and ambient), "unlit", "sky" (gradient dome), "particle",
// "shadow". Every world shader bends with the curved world; "curved": false
// opts a material out.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/fields.h"
#include "platform/engine/math.h"
#include "platform/render/texture.h"

namespace md {

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
 public:
  std::string name;
  std::string shader = "lit";
  TextureRef texture;        // "_MainTex"
  bool transparent = false;  // blended, drawn after opaque things, no depth writes
  bool additive = false;     // with transparent: adds light (sparks, glows)
  bool curved = true;
  bool fog = true;  // false: stands clear of the fog (a far backdrop)
  bool doubleSided = false;

  // "_Color" is the main colour; other names are free.
  Color GetColor(std::string_view property = "_Color") const;
  void SetColor(std::string_view property, Color value);
  void SetColor(Color value) { SetColor("_Color", value); }
  bool HasColor(std::string_view property) const;
  float GetFloat(std::string_view property, float fallback = 0) const;
  void SetFloat(std::string_view property, float value);
  bool HasFloat(std::string_view property) const;
  void SetShader(std::string shaderName) { shader = std::move(shaderName); }

  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }

  // An independent copy, for an object that needs its own look.
  MaterialRef Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_{{"_Color", Color{}}};
};

// A material field holds a material name; the "material" asset kind resolves
// it. A name that resolves to nothing is a loading error.
template <>
struct FieldTraits<MaterialRef> : NamedAssetTraits<MaterialRef, "material", "material"> {};

}  // namespace md
