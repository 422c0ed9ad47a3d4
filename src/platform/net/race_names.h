// Player and room names as the room server accepts them. The game cleans what
// the player typed with these before sending it, and the server refuses what
// is not already clean, so both sides hold one rule.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace md::net {

// Code points in valid UTF-8; npos when `text` is not valid UTF-8.
size_t CodePointCount(std::string_view text);

// A player name as it may be sent: ";" (which splits the name list), control
// characters and invalid UTF-8 removed, blanks trimmed, at most 20 code
// points. Empty when nothing is left, which callers refuse like blanks.
std::string CleanPlayerName(std::string_view typed);
// True when `name` is non-empty and already clean.
bool IsCleanPlayerName(std::string_view name);

// A room name as the server accepts it: valid UTF-8, no control characters,
// not blank, at most 32 code points. It is kept as typed, blanks included.
bool IsValidRoomName(std::string_view name);

}  // namespace md::net
