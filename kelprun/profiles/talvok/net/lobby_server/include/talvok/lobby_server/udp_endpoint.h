#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "kelprun/types.h"

namespace talvok {

// An IPv4 address (host byte order) and a UDP port, as the server's socket sees a sender.
struct UdpEndpoint {
  kelprun::u32 address = 0;
  kelprun::u16 port = 0;
  bool operator==(const UdpEndpoint&) const = default;
};

// Dotted address, a colon and the port: the form of the wire's address lists.
std::string endpoint_text(const UdpEndpoint& endpoint);

// One datagram the server sends; one for a player reached through another server names that
// server in `via`.
struct OutDatagram {
  UdpEndpoint to;
  std::string bytes;
  std::string via = {};
};

struct UdpEndpointHash {
  std::size_t operator()(const UdpEndpoint& endpoint) const {
    return std::hash<kelprun::u64>{}(static_cast<kelprun::u64>(endpoint.address) << 16 | endpoint.port);
  }
};

}  // namespace talvok
