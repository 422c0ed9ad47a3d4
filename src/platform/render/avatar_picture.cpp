/*
 * Recognises web addresses for avatars and turns downloaded picture bytes into a sprite, cropping
 * rather than scaling whatever exceeds the shown side.
 */
#include "platform/render/avatar_picture.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace md {

bool IsAvatarAddress(std::string_view url) {
  auto starts = [url](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

SpriteRef AvatarSprite(const std::vector<uint8_t>& bytes, std::string* error) {
  // Checked before decoding, so oversized input costs no decoding work. Failures write through
  // `error` unchecked, so it must not be null.
  if (bytes.size() > kMaxAvatarBytes) {
    *error = "the picture is larger than " + std::to_string(kMaxAvatarBytes) + " bytes";
    return nullptr;
  }
  Image image;
  if (!DecodePicture(bytes.data(), bytes.size(), kMaxAvatarSide, kMaxAvatarSide, &image, error))
    return nullptr;
  const int w = std::min(image.width, kAvatarShownSide);
  const int h = std::min(image.height, kAvatarShownSide);
  TextureRef texture = Texture::FromImage(std::move(image), true, false);
  auto sprite = std::make_shared<Sprite>();
  // Texture rows count from the top, so the lower-left corner starts at height - h.
  if (!MakeSprite(texture, 0, texture->Pixels().height - h, w, h, sprite.get(), error))
    return nullptr;
  sprite->pivot = {0, 0};
  return sprite;
}

}  // namespace md
