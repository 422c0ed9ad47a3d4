/*
 * Walks UTF-8 text one code point at a time to count it, clean a player name or check a room name.
 * Everything rests on one decoder whose zero length marks a bad byte: counting gives up there,
 * while cleaning steps over it. The check for a clean name runs the cleaner and compares, so the
 * two cannot disagree.
 */
#include "platform/net/race_names.h"

#include <cstdint>

#include "platform/http/utf8_text.h"
#include "platform/net/rooms_protocol.h"

namespace md::net {
namespace {

// The code point at `at` and its length in bytes; length 0 for a byte that
// starts no valid sequence (overlong forms and surrogates included).
struct CodePoint {
  uint32_t value = 0;
  size_t length = 0;
};

CodePoint DecodeAt(std::string_view s, size_t at) {
  size_t next = at;
  char32_t value = 0;
  if (!NextCodePoint(s, next, value)) return {};
  return {static_cast<uint32_t>(value), next - at};
}

bool IsControl(uint32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) {
    const CodePoint cp = DecodeAt(text, at);
    if (cp.length == 0) return std::string_view::npos;
    at += cp.length;
  }
  return count;
}

std::string CleanPlayerName(std::string_view typed) {
  std::string kept;
  for (size_t at = 0; at < typed.size();) {
    const CodePoint cp = DecodeAt(typed, at);
    if (cp.length == 0) {
      // Skips a single byte, so decoding picks up again at the next valid sequence and good text
      // after a bad byte is kept.
      ++at;
      continue;
    }
    if (cp.value != ';' && !IsControl(cp.value)) kept.append(typed.substr(at, cp.length));
    at += cp.length;
  }
  std::string_view name = TrimBlanks(kept);
  size_t end = 0;
  for (size_t count = 0; end < name.size() && count < kMaxPlayerNameCodePoints; ++count)
    end += DecodeAt(name, end).length;
  // Trimmed again because the cut can leave a blank at the end: of 19 letters, a space and more
  // letters, the 20 code points kept end in that space.
  return std::string(TrimBlanks(name.substr(0, end)));
}

bool IsCleanPlayerName(std::string_view name) {
  return !name.empty() && CleanPlayerName(name) == name;
}

bool IsValidRoomName(std::string_view name) {
  const size_t count = CodePointCount(name);
  if (count == std::string_view::npos || count > kMaxRoomNameCodePoints) return false;
  if (TrimBlanks(name).empty()) return false;
  for (size_t at = 0; at < name.size();) {
    const CodePoint cp = DecodeAt(name, at);
    // The count above has shown the name to be valid throughout, so the length is never 0 here and
    // the loop moves on.
    if (IsControl(cp.value)) return false;
    at += cp.length;
  }
  return true;
}

}  // namespace md::net
