/*
 * Reads the arguments as pairs of option and value into one settings record. An unknown option or
 * a bad value refuses the whole line, and a later repeat of an option replaces the earlier value.
 */
#include "kelprun/saturating_numbers.h"
#include "talvok/lobby_server/server_program.h"

namespace talvok {

std::optional<ServerCommandLine> parse_server_command_line(const std::vector<std::string>& arguments) {
  ServerCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    if (i + 1 >= arguments.size()) return std::nullopt;
    const std::string& option = arguments[i];
    const std::string& value = arguments[i + 1];
    if (option == "--listen") {
      const std::size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0) return std::nullopt;
      const int port = kelprun::read_decimal(value.substr(colon + 1));
      if (port < 0 || port > 65535 || value.find_first_not_of("0123456789", colon + 1) != std::string::npos) {
        return std::nullopt;
      }
      line.listen_address = value.substr(0, colon);
      line.listen_port = port;
    } else if (option == "--state" && line.store_url.empty()) {
      line.state_file = value;
    } else if (option == "--store" && line.state_file.empty() &&
               (value.starts_with("postgresql://") || value.starts_with("postgres://"))) {
      // A state file and a store URL shut each other out, whichever option comes first.
      line.store_url = value;
    } else if (option == "--season" && !value.empty()) {
      line.season = value;
    } else {
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace talvok
