#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvok {

// One address of a player: a dotted IPv4 address (or a host name) and a UDP port.
struct PeerAddress {
  std::string host;
  int port = 0;
  bool operator==(const PeerAddress&) const = default;
};

// "host:port" items joined by commas; items without a colon or without a positive port are
// skipped, an item with two colons splits at the last one. Duplicates are kept.
std::vector<PeerAddress> parse_address_list(std::string_view text);

}  // namespace talvok
