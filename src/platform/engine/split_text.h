// Splitting a text at every separator, the way the stored values and the
// score server's replies are written: "a;;b" is three fields, the middle one
// empty, and "" is one empty field.
#pragma once

#include <string_view>
#include <vector>

namespace md {

inline std::vector<std::string_view> SplitText(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace md
