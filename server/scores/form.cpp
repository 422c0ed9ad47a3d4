/*
 * Turns a URL-encoded body into an ordered list of name and value pairs, looked up by a linear
 * search. Parse cuts the raw text first and decodes each piece after, so an escaped "&" or "="
 * (%26, %3D) stays part of its value.
 */
#include "server/scores/form.h"

namespace md::scores {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      // Escapes are decoded in one pass and never read again: "%41" gives 4 * 16 + 1 = 65, "A",
      // while "%2541" gives the text "%41".
      out += ' ';
    } else if (c == '%' && i + 2 < in.size() && HexValue(in[i + 1]) >= 0 &&
               HexValue(in[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(in[i + 1]) * 16 + HexValue(in[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Form Form::Parse(std::string_view body) {
  Form form;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    // Only the first "=" cuts, so "a=b=c" gives the value "b=c".
    const std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos)
      form.Add(Decode(pair), std::string());
    else
      form.Add(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
  }
  return form;
}

void Form::Add(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

// The view points into fields_, so a later Add may invalidate it. A field sent empty gives an
// empty view, a missing one nullopt.
std::optional<std::string_view> Form::Get(std::string_view name) const {
  for (const auto& [n, v] : fields_)
    if (n == name) return std::string_view(v);
  return std::nullopt;
}

}  // namespace md::scores
