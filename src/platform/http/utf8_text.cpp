/*
 * Walks UTF-8 text one code point at a time. NextCodePoint does all the decoding, and the other
 * functions loop over it: IsValidUtf8 and SplitCodePoints give up at a bad sequence, while
 * CleanRowText skips it. Each call moves pos by at least one byte, so the loops end; callers must
 * keep pos inside the text, because the lead byte is read without a check.
 */
#include "platform/http/utf8_text.h"

namespace md {

bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t length;
  char32_t cp;
  char32_t minimum;
  if (lead < 0x80) {
    codePoint = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return false;
  }
  if (pos + length > text.size()) {
    ++pos;
    return false;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 AF would decode to 0x2F, below the two-byte minimum 0x80, so it is refused as overlong.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  codePoint = cp;
  pos += length;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t cp;
  while (pos < text.size())
    if (!NextCodePoint(text, pos, cp)) return false;
  return true;
}

std::vector<std::string> SplitCodePoints(std::string_view text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  char32_t cp;
  while (pos < text.size()) {
    const std::size_t start = pos;
    if (!NextCodePoint(text, pos, cp)) return {};
    out.emplace_back(text.substr(start, pos - start));
  }
  return out;
}

std::string CleanRowText(std::string_view text, std::size_t maxCodePoints) {
  std::string out;
  out.reserve(text.size());
  std::size_t kept = 0;
  std::size_t pos = 0;
  char32_t cp;
  while (pos < text.size() && kept < maxCodePoints) {
    const std::size_t start = pos;
    // pos has already moved, so skipped bytes cannot stall the loop, nor do they count towards
    // maxCodePoints.
    if (!NextCodePoint(text, pos, cp)) continue;
    if (cp == U';' || cp < 0x20 || cp == 0x7F) continue;
    out.append(text.substr(start, pos - start));
    ++kept;
  }
  return out;
}

}  // namespace md
