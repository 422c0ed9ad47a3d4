// What a social account may be, known alike to the score server that keeps the
// accounts and to the game that makes them: the built-in portraits one is
// chosen from and how long a first name may be. Engine-free, so the server
// includes it.
#pragma once

#include <cstddef>
#include <string>

namespace md {

// Portraits are pictures shipped with the game (128 x 128 PNG), chosen by
// index; nobody uploads a picture, so nothing a player sends is ever drawn.
inline constexpr int kSocialPortraitCount = 8;
inline constexpr int kSocialPortraitSide = 128;

// The portrait's file below the asset folder.
inline std::string SocialPortraitFile(int index) {
  return "online/portraits/portrait_" + std::to_string(index) + ".png";
}

// A first name is cut to this many code points once ";", line breaks and
// other control characters are gone; one left empty is refused.
inline constexpr std::size_t kSocialNameCodePoints = 24;

}  // namespace md
