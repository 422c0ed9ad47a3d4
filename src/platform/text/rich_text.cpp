/*
 * Turns UTF-8 text with colour tags into code points and a parallel list of colours, and converts
 * between UTF-8 and UTF-32. The parser and the checker share one tag reader but differ in
 * strictness: the parser keeps a tag it cannot use as visible text, while the checker reports it
 * with its byte position.
 */
#include "platform/text/rich_text.h"

#include "platform/engine/fields.h"

namespace md {

namespace {

struct NamedColor {
  const char* name;
  Color color;
};

// The names a text may use; the hues are the ones players know from the
// menu's highlights, so "green" reads on both light and dark panels.
constexpr NamedColor kNamedColors[] = {
    {"green", Color::FromBytes(0, 128, 0)},      {"lime", Color::FromBytes(0, 255, 0)},
    {"orange", Color::FromBytes(255, 165, 0)},   {"red", Color::FromBytes(255, 0, 0)},
    {"blue", Color::FromBytes(0, 0, 255)},       {"white", Color::FromBytes(255, 255, 255)},
    {"black", Color::FromBytes(0, 0, 0)},        {"yellow", Color::FromBytes(255, 255, 0)},
    {"cyan", Color::FromBytes(0, 255, 255)},     {"magenta", Color::FromBytes(255, 0, 255)},
    {"grey", Color::FromBytes(128, 128, 128)},   {"gray", Color::FromBytes(128, 128, 128)},
    {"purple", Color::FromBytes(128, 0, 128)},   {"brown", Color::FromBytes(165, 42, 42)},
    {"navy", Color::FromBytes(0, 0, 128)},       {"teal", Color::FromBytes(0, 128, 128)},
    {"maroon", Color::FromBytes(128, 0, 0)},     {"olive", Color::FromBytes(128, 128, 0)},
    {"silver", Color::FromBytes(192, 192, 192)}, {"aqua", Color::FromBytes(0, 255, 255)},
};

// Recognises "<color=X>" or "</color>" at `i`; `length` is the tag's length.
enum class Tag { kNone, kOpen, kClose };
// Writes `length` and `value` only for a tag it recognises; an opening tag without '>' counts as
// none. Matching quotes around the value are dropped: <color="red"> gives the value red and a
// length of 13.
Tag ReadTag(std::string_view s, size_t i, size_t* length, std::string_view* value) {
  if (s.compare(i, 8, "</color>") == 0) {
    *length = 8;
    return Tag::kClose;
  }
  if (s.compare(i, 7, "<color=") == 0) {
    size_t end = s.find('>', i + 7);
    if (end == std::string_view::npos) return Tag::kNone;
    *value = s.substr(i + 7, end - i - 7);
    if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
        value->back() == value->front())
      *value = value->substr(1, value->size() - 2);
    *length = end - i + 1;
    return Tag::kOpen;
  }
  return Tag::kNone;
}

// Decodes one sequence at `*i`, appends exactly one code point and moves `*i` on by at least one
// byte, so callers' loops end on broken input too.
void AppendUtf8(std::string_view s, size_t* i, std::u32string* out) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(*i);
  // The lead byte's high bits tell how many bytes follow. E2 82 AC has E2 >> 4 == 14, so two
  // follow, and the payload bits 2, 02 and 2C join to U+20AC.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || *i + static_cast<size_t>(extra) >= s.size()) {
    out->push_back(0xFFFD);
    ++*i;
    return;
  }
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(*i + static_cast<size_t>(k));
    // The offending byte is not consumed, since it may start a character of its own: E2 82 41
    // gives U+FFFD and then 'A'.
    if ((n & 0xC0) != 0x80) {
      out->push_back(0xFFFD);
      *i += static_cast<size_t>(k);
      return;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  *i += static_cast<size_t>(extra) + 1;
  out->push_back(cp);
}

}  // namespace

bool ParseTagColor(std::string_view name, Color* out) {
  // Names must match exactly, including case; a leading '#' hands the whole text to the hex
  // parser.
  if (!name.empty() && name[0] == '#') return ParseHexColor(name, out);
  for (const NamedColor& n : kNamedColors)
    if (name == n.name) {
      *out = n.color;
      return true;
    }
  return false;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) AppendUtf8(utf8, &i, &out);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // For example, U+00E9 has 3 above its low six bits and 29 in them, giving C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

RichText ParseRichText(std::string_view s, Color base, bool tags) {
  RichText out;
  out.text.reserve(s.size());
  out.colors.reserve(s.size());
  // The base colour stays at the bottom and is never popped, so back() is valid throughout and a
  // surplus </color> remains as text.
  std::vector<Color> stack{base};
  for (size_t i = 0; i < s.size();) {
    if (tags && s[i] == '<') {
      size_t length = 0;
      std::string_view value;
      Tag tag = ReadTag(s, i, &length, &value);
      Color c;
      if (tag == Tag::kOpen && ParseTagColor(value, &c)) {
        // A tag's alpha scales with the base, so faded text fades its coloured parts too: 0.5 in
        // both gives 0.25.
        c.a *= base.a;
        stack.push_back(c);
        i += length;
        continue;
      }
      if (tag == Tag::kClose && stack.size() > 1) {
        stack.pop_back();
        i += length;
        continue;
      }
    }
    // Unusable tags also land here: the '<' goes out as a plain character and the rest follows in
    // later rounds.
    AppendUtf8(s, &i, &out.text);
    // One code point was just appended, so this adds one colour and keeps both lists the same
    // length.
    out.colors.resize(out.text.size(), stack.back());
  }
  return out;
}

bool CheckColorTags(std::string_view s, std::string* error) {
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    size_t length = 0;
    std::string_view value;
    Tag tag = ReadTag(s, i, &length, &value);
    Color c;
    if (tag == Tag::kOpen) {
      if (!ParseTagColor(value, &c)) {
        *error = "unknown colour \"" + std::string(value) + "\" at byte " + std::to_string(i);
        return false;
      }
      ++depth;
    } else if (tag == Tag::kClose) {
      if (depth == 0) {
        *error = "</color> without an opening tag at byte " + std::to_string(i);
        return false;
      }
      // Reached only when the tag reader refused the text, such as "<color red>" or an opening tag
      // with no '>'. Other uses of '<' pass.
      --depth;
    } else if (s.compare(i, 6, "<color") == 0 || s.compare(i, 7, "</color") == 0) {
      *error = "malformed colour tag at byte " + std::to_string(i);
      return false;
    }
  }
  if (depth != 0) {
    *error = std::to_string(depth) + " colour tag(s) left open";
    return false;
  }
  return true;
}

}  // namespace md
