// Player pictures from the network (board rows, the rival panel): their
// addresses come from other players, so only the web is asked and the bytes
// are held to small limits before any pixel is decoded. What is shown is the
// picture's lower-left corner, at most 128 pixels a side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/sprite_assets.h"

namespace md {

inline constexpr size_t kMaxAvatarBytes = 1024 * 1024;
inline constexpr int kMaxAvatarSide = 1024;   // refused above this, from the header alone
inline constexpr int kAvatarShownSide = 128;  // the corner shown

// An http or https address (any case); "Null", file:// and the rest are not.
bool IsAvatarAddress(std::string_view url);

// The shown corner of the downloaded `bytes` as a sprite with its pivot at
// that corner; null with `error` when the bytes are too many, the picture is
// too large or is no PNG or JPEG.
SpriteRef AvatarSprite(const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace md
