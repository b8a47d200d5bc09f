#include <string>

#include "talvok/lobby_server/udp_endpoint.h"

namespace talvok {

std::string endpoint_text(const UdpEndpoint& endpoint) {
  const kelprun::u32 a = endpoint.address;
  return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xFF) + "." + std::to_string(a >> 8 & 0xFF) +
         "." + std::to_string(a & 0xFF) + ":" + std::to_string(endpoint.port);
}

}  // namespace talvok
