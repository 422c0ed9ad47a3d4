/*
 * Splits a host:port text at its last colon and checks both halves, writing the outputs only once
 * everything has passed; port 0 is accepted.
 */
#include "server/rooms/listen_address.h"

#include <algorithm>
#include <cctype>

namespace md::rooms {

bool ParseListenAddress(std::string_view text, std::string* host, uint16_t* port) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view name = text.substr(0, colon);
  const std::string_view digits = text.substr(colon + 1);
  // Five digits at most keep stoul from overflowing; 99999 still gets through here and fails the
  // 65535 check.
  if (digits.empty() || digits.size() > 5) return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
  });
  if (!nameOk) return false;
  const unsigned long value = std::stoul(std::string(digits));
  if (value > 65535) return false;
  *host = std::string(name);
  *port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace md::rooms
