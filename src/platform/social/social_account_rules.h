// What a social account may be, known alike to the score server that keeps the
// accounts and to the game that makes them: the built-in portraits one is
// chosen from, how long a first name may be, and the shape of ids and tokens.
// Engine-free, so the server includes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// An id on the graph: an account's 16 digits, or a practice friend's
// "practice-..." name; letters, digits, "-" and "_", at most 40 bytes, so an
// id can stand in a path and a form as it is.
inline constexpr std::size_t kSocialIdMaxBytes = 40;
inline bool IsSocialId(std::string_view id) {
  if (id.empty() || id.size() > kSocialIdMaxBytes) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

// A token is 128 random bits as 32 lower-case hex digits.
inline constexpr std::size_t kSocialTokenBytes = 16;
inline bool IsSocialToken(std::string_view token) {
  if (token.size() != kSocialTokenBytes * 2) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace md
