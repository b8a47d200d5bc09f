// Any datagram: parsing never fails loudly, and a parsed message built again parses to the
// same kind with values cut to the wire's limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/lobby_wire/peer_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvok::LobbyMessage message;
  if (!talvok::parse_lobby_message(reinterpret_cast<const char*>(data), size, message)) return 0;
  talvok::LobbyFields fields;
  for (const auto& [key, value] : message.fields) {
    if (key.find('\n') != std::string::npos) std::abort();
    talvok::parse_address_list(value);
    fields.emplace_back(key, value);
  }
  const std::string again = talvok::build_lobby_message(message.kind, fields);
  talvok::LobbyMessage reread;
  if (!talvok::parse_lobby_message(again.data(), again.size(), reread) || reread.kind != message.kind) std::abort();
  for (const auto& [key, value] : reread.fields) {
    if (value.size() > talvok::LOBBY_VALUE_LIMIT) std::abort();
  }
  return 0;
}
