#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace talvok {

// Where the connection kind is read: the routing table and the network interfaces' folder.
struct ConnectionRoots {
  std::filesystem::path route_table = "/proc/net/route";
  std::filesystem::path interfaces = "/sys/class/net";
};

// What the lobby takes from the machine, handed in so that tests can stand in for each part.
struct LobbySystem {
  std::function<kelprun::u64()> steady_ns;
  std::function<std::string(std::size_t bytes)> random_hex;
  std::function<std::optional<std::string>(const char* name)> environment;
  std::function<void(const std::string& line)> log;
  // The dotted IPv4 address of a host name or address (a datagram lookup); nothing when it
  // does not resolve.
  std::function<std::optional<std::string>(const std::string& host)> resolve_ipv4;
  std::filesystem::path program_folder;
  ConnectionRoots connection_roots;
};

// The machine's own: the steady clock, getrandom(2), the lobby's switches (read now, once,
// through kelprun/env.h), standard output, getaddrinfo and the folder of /proc/self/exe.
LobbySystem machine_lobby_system();

// n random bytes as 2n lower-case hexadecimal digits, from getrandom(2) (the standard
// library's random device if that fails).
std::string random_hex(std::size_t bytes);

// The folder of the running program.
std::filesystem::path exe_folder();

// "WIFI", "LAN" or empty for the interface of the lowest-metric default route.
std::string connection_kind_of_routes(const ConnectionRoots& roots);

// The opening of the shared netplay socket, as the lobby asks for it.
struct SocketOpening {
  int port = 0;  // 0: any free port
  std::string peer_host;
  int peer_port = 0;
  int delay_ms = 0;
  int jitter_ms = 0;
  int loss_percent = 0;
  kelprun::u64 seed = 0;
};

// The shared netplay socket, as far as the lobby uses it.
class LobbySocket {
 public:
  virtual ~LobbySocket() = default;
  virtual bool open(const SocketOpening& opening) = 0;
  virtual bool is_open() const = 0;
  virtual void ignore_resets() = 0;
  virtual bool send_to(const std::string& host, int port, std::string_view datagram) = 0;
};

}  // namespace talvok
