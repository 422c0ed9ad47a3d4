/*
 * Turns picture names into shared sprites, keeping the results in two maps: textures by source,
 * sprites by the full name with its region. Find looks for a kept sprite first, then splits off
 * the region, gets the texture through FindTexture and has MakeSprite check the rectangle. The
 * asset library reaches the same path through the callback registered here, which logs what went
 * wrong.
 */
#include "platform/render/sprite_assets.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/asset_files.h"
#include "platform/engine/asset_library.h"
#include "platform/engine/log.h"
#include "platform/render/image.h"

namespace md {

namespace {

constexpr int kMaxPictureSide = 4096;
constexpr int kSolidSide = 4;  // a few pixels, so filtering never blends with a border

// Takes exactly four integers split by commas, with no spaces and nothing after them: "0,0,16,32"
// passes, "0,0,16" does not. Negative or oversized numbers pass here and are refused by
// MakeSprite.
bool ParseRegion(std::string_view text, int out[4]) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    auto [next, ec] = std::from_chars(p, end, out[i]);
    if (ec != std::errc()) return false;
    p = next;
    if (i < 3) {
      if (p == end || *p != ',') return false;
      ++p;
    }
  }
  return p == end;
}

TextureRef SolidTexture(const Color& c) {
  Image img;
  img.Resize(kSolidSide, kSolidSide, 4);
  // Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 =
  // 128.
  auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f); };
  for (int y = 0; y < kSolidSide; ++y)
    for (int x = 0; x < kSolidSide; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
    }
  return Texture::FromImage(std::move(img), false, false);
}

}  // namespace

SpriteAssets& SpriteAssets::ForDirectory(const std::string& assetDir) {
  static std::map<std::string, std::unique_ptr<SpriteAssets>> sets;
  auto& set = sets[assetDir];
  if (!set) set = std::make_unique<SpriteAssets>(assetDir);
  return *set;
}

TextureRef SpriteAssets::FindTexture(std::string_view source, std::string* error) {
  if (auto it = textures_.find(source); it != textures_.end()) return it->second;
  TextureRef texture;
  if (source.starts_with("generated:")) {
    texture = MakeGeneratedTexture(std::string(source.substr(10)));
    if (!texture) *error = "no generated picture called \"" + std::string(source.substr(10)) + "\"";
  } else if (source.starts_with("solid:") || source.starts_with("#")) {
    Color c;
    // The hash stays part of the colour text; only the six characters of "solid:" are cut.
    std::string_view hex = source.starts_with("#") ? source : source.substr(6);
    if (ParseHexColor(hex, &c))
      texture = SolidTexture(c);
    else
      *error = "\"" + std::string(hex) + "\" is not a colour (#RRGGBB or #RRGGBBAA)";
  } else if (source.starts_with("png:")) {
    std::string path = dir_ + "/" + std::string(source.substr(4));
    std::string bytes, decodeError;
    Image img;
    // A file that cannot be read leaves `error` naming it and the reason.
    if (ReadAssetFile(path, &bytes, error)) {
      if (DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                        kMaxPictureSide, kMaxPictureSide, &img, &decodeError))
        texture = Texture::FromImage(std::move(img), true, false);
      else
        *error = path + ": " + decodeError;
    }
  } else {
    *error = "a picture name starts with generated:, solid:, # or png:";
  }
  // Failures are not kept, so a later request for the same source tries again.
  if (texture) textures_.emplace(std::string(source), texture);
  return texture;
}

const SpriteRef* SpriteAssets::Find(std::string_view name, std::string* error) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
  std::string localError;
  // FindTexture and MakeSprite write their message without a null check, so a caller that passes
  // no error gets a local one.
  std::string* err = error ? error : &localError;
  std::string_view source = name;
  std::string_view region;
  // Only the text after the last @ is the region. Names that differ just there share one texture
  // but get separate sprites.
  if (size_t at = name.rfind('@'); at != std::string_view::npos) {
    source = name.substr(0, at);
    region = name.substr(at + 1);
  }
  TextureRef texture = FindTexture(source, err);
  if (!texture) return nullptr;
  int r[4] = {0, 0, texture->Width(), texture->Height()};
  if (!region.empty() && !ParseRegion(region, r)) {
    *err = "\"" + std::string(region) + "\" is not a region (x,y,width,height)";
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  if (!MakeSprite(texture, r[0], r[1], r[2], r[3], sprite.get(), err)) return nullptr;
  // The pointer leads into the map, whose entries stay put when others are added, so it holds as
  // long as this object does.
  return &sprites_.emplace(std::string(name), std::move(sprite)).first->second;
}

void SpriteAssets::RegisterAssetKind(AssetLibrary& library) {
  // The untyped result points to the kept SpriteRef, not to the Sprite, so whoever reads it must
  // cast to that type.
  library.RegisterAssetKind("sprite", [this](std::string_view name) -> const void* {
    std::string error;
    const SpriteRef* found = Find(name, &error);
    if (!found) LogWarning("picture \"" + std::string(name) + "\": " + error);
    return found;
  });
}

}  // namespace md
