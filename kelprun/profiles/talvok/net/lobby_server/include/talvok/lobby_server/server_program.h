#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvok {

// talvok_lobby_server [--listen ADDR:PORT] [--state FILE | --store URL] [--season NAME]
struct ServerCommandLine {
  std::string listen_address = "0.0.0.0";
  int listen_port = 27900;
  std::string state_file;
  // A PostgreSQL connection URL ("postgresql://..." or "postgres://...") that several servers
  // share; it may hold a password and is never printed.
  std::string store_url;
  std::string season = "Season 1";
};

// Nothing for arguments the program does not take (it then prints its usage).
std::optional<ServerCommandLine> parse_server_command_line(const std::vector<std::string>& arguments);

class LobbyService;
class PlayerStore;
class RoomStore;
class RankedStore;
class LiveBoard;
struct OutDatagram;

// The way to the other servers on one database: a datagram for a player whose router opened
// the path to another server goes out through that server.
class ServerLink {
 public:
  virtual ~ServerLink() = default;
  // Hands the datagram to the server its `via` names.
  virtual void send_via(const OutDatagram& datagram) = 0;
  // Readable when another server has handed this one datagrams.
  virtual int wake_fd() const = 0;
  // The datagrams other servers handed this one to send, appended.
  virtual void take_handed(std::vector<OutDatagram>& out) = 0;
};

// What a server keeps its records in: its players, and when it shares them with other
// servers, the rooms, the ranked queue and matches, its name among the servers, the link to
// them and the live matches they list.
struct ServerStores {
  PlayerStore& players;
  RoomStore* rooms = nullptr;
  RankedStore* ranked = nullptr;
  ServerLink* link = nullptr;
  std::string server_id = {};
  LiveBoard* live = nullptr;
};

// The server's one UDP socket, serving one service on the calling thread.
class UdpLobbyServer {
 public:
  ~UdpLobbyServer();
  UdpLobbyServer(const UdpLobbyServer&) = delete;
  UdpLobbyServer& operator=(const UdpLobbyServer&) = delete;
  // Nothing when the address is not IPv4 or cannot be bound (the reason goes to standard error).
  static std::unique_ptr<UdpLobbyServer> bind(const std::string& address, int port);

  // "ADDRESS:PORT" as bound (port 0 asks for any free one).
  std::string bound_text() const;
  int bound_port() const;
  // Answers datagrams until `stop` says so; it is asked at least every 100 ms. Datagrams for
  // players of other servers go through the link, and those the link hands over go out.
  void serve(LobbyService& service, ServerLink* link, const std::function<bool()>& stop);

 private:
  UdpLobbyServer(int fd, std::string bound_text, int bound_port);
  int fd_;
  std::string bound_text_;
  int bound_port_;
};

// A fresh name for this server among those on one database: 16 hexadecimal digits.
std::string new_server_id();

// The in-memory store, with the command line's state file when it names one; nothing (and the
// reason on standard error) when that file cannot be read.
std::unique_ptr<PlayerStore> open_file_store(const ServerCommandLine& command_line);

// Serves on one UDP socket with one thread until SIGTERM or SIGINT, then saves the store and
// returns 0; 1 when the socket cannot be opened or the store not saved. The first line on
// standard output is "[lobby-server] listening on " and the bound address.
int run_lobby_server(const ServerCommandLine& command_line, const ServerStores& stores);

}  // namespace talvok
