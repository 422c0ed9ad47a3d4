// The server stores only a hash of an install's secret or an account's token,
// so a copy of the database cannot be used to post as someone else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace md::scores {

// SHA-256 of `text` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view text);

// `bytes` bytes from the system's cryptographic random source as lower-case
// hex (twice as many digits); empty when the source fails, so a caller never
// hands out a guessable secret.
std::string RandomHex(std::size_t bytes);

}  // namespace md::scores
