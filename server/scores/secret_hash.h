// The server stores only a hash of an install's secret, so a copy of the
// database cannot be used to post as someone else.
#pragma once

#include <string>
#include <string_view>

namespace md::scores {

// SHA-256 of `text` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view text);

}  // namespace md::scores
