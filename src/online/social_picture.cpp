#include "online/social_picture.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace md {

SpriteRef SocialPictureSprite(const Image& image) {
  if (image.Empty()) return nullptr;
  const int w = std::min(image.width, kSocialPictureSide);
  const int h = std::min(image.height, kSocialPictureSide);
  TextureRef texture = Texture::FromImage(image, true, false);
  auto sprite = std::make_shared<Sprite>();
  std::string error;
  // Texture rows count from the top, so the lower-left corner starts at height - h.
  if (!MakeSprite(texture, 0, image.height - h, w, h, sprite.get(), &error)) return nullptr;
  sprite->pivot = {0, 0};
  return sprite;
}

}  // namespace md
