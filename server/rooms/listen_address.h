// HOST:PORT as the room server's --listen takes it (port 0 picks a free one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace md::rooms {

// False when `text` is not HOST:PORT with a port of 0 to 65535.
bool ParseListenAddress(std::string_view text, std::string* host, uint16_t* port);

}  // namespace md::rooms
