#pragma once
#include <optional>
#include <string>
#include <vector>

namespace talvok {

// talvok_lobby_server [--listen ADDR:PORT] [--state FILE] [--season NAME]
struct ServerCommandLine {
  std::string listen_address = "0.0.0.0";
  int listen_port = 27900;
  std::string state_file;
  std::string season = "Season 1";
};

// Nothing for arguments the program does not take (it then prints its usage).
std::optional<ServerCommandLine> parse_server_command_line(const std::vector<std::string>& arguments);

// Serves on one UDP socket with one thread until SIGTERM or SIGINT, then saves the state and
// returns 0; 1 when the socket or the state file cannot be opened. The first line on standard
// output is "[lobby-server] listening on " and the bound address.
int run_lobby_server(const ServerCommandLine& command_line);

}  // namespace talvok
