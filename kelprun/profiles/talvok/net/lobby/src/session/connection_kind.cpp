// The connection kind of the Fighter Card: Wi-Fi or wired, from the default route.
#include <charconv>
#include <fstream>
#include <sstream>

#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

constexpr unsigned ROUTE_UP = 0x1;
constexpr unsigned ROUTE_GATEWAY = 0x2;
constexpr int ETHERNET_TYPE = 1;  // ARPHRD_ETHER

// Among the default routes the lowest metric wins: with eth0 at 100 and wlan0 at 600 the result is
// eth0, and on a tie the first one listed stays. An unreadable table or one without a default
// route gives an empty name.
std::string default_route_interface(const std::filesystem::path& route_table) {
  std::ifstream in(route_table);
  std::string line;
  std::getline(in, line);  // the column heads
  std::string best;
  unsigned long best_metric = 0;
  while (std::getline(in, line)) {
    std::istringstream columns(line);
    std::string name, destination, gateway, flags_hex, references, use;
    unsigned long metric = 0;
    if (!(columns >> name >> destination >> gateway >> flags_hex >> references >> use >> metric)) continue;
    unsigned flags = 0;
    std::from_chars(flags_hex.data(), flags_hex.data() + flags_hex.size(), flags, 16);
    // Both bits are needed: flags 0003 pass, while 0001 is up but has no gateway and is skipped.
    if (destination != "00000000" || (flags & (ROUTE_UP | ROUTE_GATEWAY)) != (ROUTE_UP | ROUTE_GATEWAY)) continue;
    if (best.empty() || metric < best_metric) {
      best = name;
      best_metric = metric;
    }
  }
  return best;
}

}  // namespace

std::string connection_kind_of_routes(const ConnectionRoots& roots) {
  const std::string interface = default_route_interface(roots.route_table);
  // The name becomes part of a path, so one that would lead out of the interfaces folder counts as
  // unknown.
  if (interface.empty() || interface.find('/') != std::string::npos || interface == "..") return {};
  const std::filesystem::path folder = roots.interfaces / interface;
  std::error_code error;
  // Tested before the type, because Wi-Fi interfaces commonly report the Ethernet type too. The
  // error argument keeps a failed lookup from throwing.
  if (std::filesystem::exists(folder / "wireless", error)) return "WIFI";
  std::ifstream type_file(folder / "type");
  int type = 0;
  if (type_file >> type && type == ETHERNET_TYPE) return "LAN";
  return {};
}

std::string LobbyClient::detect_connection() const {
  // A set variable decides alone: a value other than these spellings gives an unknown kind and the
  // routes are not read.
  if (const auto chosen = set_environment("TALVOK_CONNECTION")) {
    if (*chosen == "wifi" || *chosen == "WIFI") return "WIFI";
    if (*chosen == "lan" || *chosen == "LAN") return "LAN";
    return {};
  }
  return connection_kind_of_routes(system_.connection_roots);
}

const std::string& LobbyClient::connection_kind() {
  // The files are read and the line logged once per client, so a later change of network does not
  // show.
  std::call_once(connection_once_, [this] {
    connection_kind_ = detect_connection();
    const char* shown = connection_kind_ == "WIFI" ? "Wi-Fi" : connection_kind_.empty() ? "not known" : "wired (LAN)";
    log(std::string("[lobby] connection: ") + shown);
  });
  return connection_kind_;
}

}  // namespace talvok
