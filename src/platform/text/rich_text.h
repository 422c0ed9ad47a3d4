// The colour tags that table texts carry: <color=green>…</color>, with a
// colour name or #RRGGBB / #RRGGBBAA. Tags nest; anything else that looks
// like a tag stays part of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace md {

struct RichText {
  std::u32string text;        // without the tags
  std::vector<Color> colors;  // one per code point of `text`
};

// Decodes UTF-8 (a broken sequence becomes U+FFFD) and, when `tags` is on,
// takes the colour tags out into per-character colours over `base`.
RichText ParseRichText(std::string_view utf8, Color base, bool tags = true);

// A colour name the tags accept ("green", "orange", "lime", ...), or a hex
// colour. False when it is neither.
bool ParseTagColor(std::string_view name, Color* out);

// Checks that every <color=…> has a known colour and a matching </color>; on
// a fault, `error` says which and where.
bool CheckColorTags(std::string_view utf8, std::string* error);

std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace md
