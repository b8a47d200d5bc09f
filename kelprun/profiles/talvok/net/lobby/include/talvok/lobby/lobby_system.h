#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kelprun/types.h"
#include "talvok/live_switches/live_match_info.h"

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
  // This machine's IPv4 addresses in dotted form, at most 4 distinct ones.
  std::function<std::vector<std::string>()> local_ipv4;
  // The game's rounds to win for the next match; -1 gives the game's own setting back.
  std::function<void(int rounds)> set_rounds_override;
  // The spectating relay's match ends with the room.
  std::function<void()> relay_match_over;
  // The next online hand-off to the game is a battle royale's.
  std::function<void(bool royale)> mark_royale_handoff;
  // The published match's set score ("2-1"), and its end when the match broke off.
  std::function<void(const std::string& score)> relay_set_score;
  std::function<void()> relay_aborted;
  // Whether this copy is watching a live match, and asking the server for the live list now
  // (false when it cannot be asked).
  std::function<bool()> spectating;
  std::function<bool()> request_live_list;
  // While a live match is watched: that match's name and rank label of a side (0 or 1).
  std::function<bool(int side, std::string& name, std::string& rank)> watched_side;
  // Netplay's side outside a room, whether an online versus match runs (the lobby's exit
  // leaves it), the spectating's own exit, and this build's fingerprint.
  std::function<bool()> netplay_is_host;
  std::function<bool()> online_versus_active;
  std::function<void()> spectate_shutdown;
  std::function<std::string()> build_fingerprint;
  // The online screens' spectating: the last live-match list (fresh when it came within the
  // last 8 s), the list no longer wanted, joining a match (false when the server cannot be
  // reached), leaving it, a copy of the watcher's state, and whether the next game is ready to
  // be shown with at least the given number of ticks buffered.
  std::function<std::vector<LiveMatch>(bool& fresh)> live_matches;
  std::function<void()> stop_live_list;
  std::function<bool(const LiveMatch& match)> spectate_join;
  std::function<void()> spectate_leave;
  std::function<WatchStatus()> spectate_status;
  std::function<bool(kelprun::u32 min_ticks)> spectate_game_ready;
  // The fighters the Fighter Card offers: each one's code and display name, in roster order.
  std::function<std::vector<std::pair<std::string, std::string>>()> faces;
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

// What netplay's room handshake answers to the ready step.
struct RoomHandshake {
  bool connected = false;
  bool peer_ready = false;
  bool go = false;
  bool failed = false;  // the other side left or went silent
  int ping = -1;
  std::string error;
};

// The shared netplay socket and the netplay session on it, as far as the lobby uses them.
class LobbySocket {
 public:
  virtual ~LobbySocket() = default;
  virtual bool open(const SocketOpening& opening) = 0;
  virtual bool is_open() const = 0;
  virtual void ignore_resets() = 0;
  virtual bool send_to(const std::string& host, int port, std::string_view datagram) = 0;
  // The oldest queued lobby datagram with its sender; -1 when none is waiting.
  virtual int pop_lobby_datagram(char* buffer, std::size_t capacity, std::string& host, int& port) = 0;
  virtual int local_port() const = 0;
  // The one-to-one peer (a battle royale guest's host); false when it does not resolve.
  virtual bool set_peer(const std::string& host, int port) = 0;
  virtual void start_from_lobby(bool is_host, long long input_delay, int local_device) = 0;
  virtual void start_royale(int slot, long long input_delay, int local_device) = 0;
  // One pass of the room handshake; false when it has ended (out.error says why).
  virtual bool lobby_poll(bool ready, RoomHandshake& out) = 0;
  virtual long long ms_since_peer_heard() = 0;
  // A battle royale host's link n, as ms_since_peer_heard is the one-to-one peer's.
  virtual long long ms_since_link_heard(int link) = 0;
  // Drops the match datagrams still queued from the last match.
  virtual void pump() = 0;
  // A battle royale host's link n reaches guest slot n + 1.
  virtual bool set_link_peer(int link, const std::string& host, int port) = 0;
  virtual void drop_link_peer(int link) = 0;
  // The last round trip to link n in ms; -1 none.
  virtual int peer_ping_ms(int link) = 0;
  virtual long long input_delay() const = 0;
  // Ends netplay's part of the room and closes the socket.
  virtual void leave() = 0;
};

// The lobby's own multicast socket for LAN rooms.
class LanSocket {
 public:
  virtual ~LanSocket() = default;
  virtual void open() = 0;
  virtual void close() = 0;
  virtual bool is_open() const = 0;
  virtual void send_announce(std::string_view datagram) = 0;
  // One waiting datagram with its sender's dotted address; -1 when none (or on an error).
  virtual int receive(char* buffer, std::size_t capacity, std::string& host) = 0;
};

// Where the LAN socket meets its peers: the program's group, or a test's own port on one
// interface.
struct LanSocketConfig {
  std::string group = "239.255.66.72";
  int port = 27850;
  std::string interface = "0.0.0.0";
  int ttl = 1;
  bool loopback = true;
};

// The machine's LAN socket; TALVOK_LOBBY_LAN starting with "0" keeps it closed.
std::unique_ptr<LanSocket> machine_lan_socket(LanSocketConfig config, std::function<std::optional<std::string>(const char*)> environment,
                                              std::function<void(const std::string&)> log);

// The up, non-loopback IPv4 interfaces in order (at most 4 distinct); the host name's
// addresses only when there are none.
std::vector<std::string> machine_ipv4_addresses();

}  // namespace talvok
