// Pictures the social network hands back (the player's, a friend's): the
// 128 × 128 corner at the lower left, as the rows and the rival panel show
// them. A smaller picture is cut to its own size rather than past its edges.
#pragma once

#include "platform/render/sprite_assets.h"

namespace md {

struct Image;

inline constexpr int kSocialPictureSide = 128;

// Null for an empty picture.
SpriteRef SocialPictureSprite(const Image& image);

}  // namespace md
