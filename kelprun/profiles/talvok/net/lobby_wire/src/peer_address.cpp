/*
 * Turns a comma-separated list of host:port items into addresses in their order, keeping
 * duplicates and skipping items without a colon or a positive port.
 */
#include "talvok/lobby_wire/peer_address.h"

#include "kelprun/saturating_numbers.h"

namespace talvok {

std::vector<PeerAddress> parse_address_list(std::string_view text) {
  std::vector<PeerAddress> out;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // Splitting at the last colon lets a host contain colons: a:b:7 is host a:b, port 7.
    const std::size_t colon = item.rfind(':');
    if (colon == std::string_view::npos) continue;
    const int port = kelprun::read_decimal(item.substr(colon + 1));
    if (port <= 0) continue;
    out.push_back(PeerAddress{std::string(item.substr(0, colon)), port});
  }
  return out;
}

}  // namespace talvok
