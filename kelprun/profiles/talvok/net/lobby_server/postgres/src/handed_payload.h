#pragma once
#include <string>
#include <string_view>

#include "talvok/lobby_server/udp_endpoint.h"

namespace talvok {

// What one server hands another with NOTIFY: the player's address and port in decimal, a
// line feed, then the datagram (a lobby message: text without NUL bytes).
std::string handed_payload(const OutDatagram& datagram);
// False for a payload of another form or a port outside 1..65535.
bool read_handed_payload(std::string_view payload, OutDatagram& out);

}  // namespace talvok
