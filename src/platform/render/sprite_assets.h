// Pictures as authored fields. A field of pictures holds a name that says how
// to make the picture, so content needs no picture files to show something:
//
//   "generated:stripes"          a whole picture the renderer generates
//                                (see MakeGeneratedTexture)
//   "solid:#RRGGBB" or "#RRGGBBAA"  a plain colour
//   "png:ui/flag.png"            a PNG file below the asset folder
//   any of these + "@x,y,w,h"    a region of it, in pixels from the top left
//
// Sprites are made on first use (no GL context needed: textures upload when
// first drawn) and kept, so every field that names the same picture shares it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/fields.h"
#include "platform/render/texture.h"

namespace md {

class AssetLibrary;

using SpriteRef = std::shared_ptr<const Sprite>;

class SpriteAssets {
 public:
  explicit SpriteAssets(std::string assetDir) : dir_(std::move(assetDir)) {}

  // The kept sprite a name describes, or null with `error` set.
  const SpriteRef* Find(std::string_view name, std::string* error = nullptr);

  // Registers the "sprite" asset kind so template fields can name pictures;
  // the library must not outlive this object.
  void RegisterAssetKind(AssetLibrary& library);

  // One set per asset folder for the whole process (pictures are shared
  // assets, like fonts).
  static SpriteAssets& ForDirectory(const std::string& assetDir);

 private:
  TextureRef FindTexture(std::string_view source, std::string* error);

  std::string dir_;
  std::map<std::string, SpriteRef, std::less<>> sprites_;
  std::map<std::string, TextureRef, std::less<>> textures_;
};

// A picture field holds a sprite name, resolved through the "sprite" asset
// kind; a name that describes nothing is a loading error.
template <>
struct FieldTraits<SpriteRef> : NamedAssetTraits<SpriteRef, "sprite", "picture"> {};

}  // namespace md
