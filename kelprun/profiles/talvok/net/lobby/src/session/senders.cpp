// The two ways a lobby message leaves this copy, and the card fields most of them carry.
#include "talvok/lobby/lobby_client.h"

namespace talvok {

// The first call may also run the connection detection, which reads files.
LobbyFields LobbyClient::my_card_fields() {
  LobbyFields fields = {{"name", profile.name},       {"icon", profile.icon},
                        {"title", title_text(profile)}, {"comment", profile.comment},
                        {"rank", profile.rank_label}, {"tag", profile.player_tag},
                        {"conn", connection_kind()},  {"uuid", profile.player_uuid}};
  // Points and rating go out only with a tag; without one the two fields are absent, not zero.
  if (!profile.player_tag.empty()) {
    fields.emplace_back("sp", std::to_string(profile.ranked_sp));
    fields.emplace_back("sr", std::to_string(profile.ranked_elo));
  }
  return fields;
}

void LobbyClient::send_to_server(std::string_view kind, LobbyFields fields) {
  // The message is dropped without a log line when there is no session or no usable server.
  if (!state.lobby_running || !state.server_known) return;
  // The fields came by value, so the time stamp goes into this copy and the caller's list stays
  // unchanged.
  fields.emplace_back("t", std::to_string(clock_ms()));
  socket_.send_to(state.server_host, static_cast<int>(state.server_port), build_lobby_message(kind, fields));
}

void LobbyClient::send_to_peer(const std::string& host, int port, std::string_view kind, const LobbyFields& fields) {
  // A peer needs no known server, so LAN rooms can still send here.
  if (!state.lobby_running || host.empty() || port <= 0) return;
  socket_.send_to(host, port, build_lobby_message(kind, fields));
}

}  // namespace talvok
