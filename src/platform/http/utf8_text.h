// UTF-8 walking for the texts players send and the words the daily content
// authors: names are capped by code point (never mid-character) and a word's
// letters are its code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace md {

// Reads the code point at `pos` and moves `pos` past it. False, with `pos`
// moved one byte, on a malformed, overlong or surrogate sequence.
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& codePoint);

bool IsValidUtf8(std::string_view text);

// The text's code points, each as its own UTF-8 string; empty when the text
// is not valid UTF-8.
std::vector<std::string> SplitCodePoints(std::string_view text);

// What a stored name or avatar address becomes: ";", LF and CR would break
// the board rows and other control characters have no business there, so
// they go, as do malformed bytes; at most `maxCodePoints` code points stay.
std::string CleanRowText(std::string_view text, std::size_t maxCodePoints);

}  // namespace md
