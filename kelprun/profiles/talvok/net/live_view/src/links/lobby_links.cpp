/*
 * Connects the lobby to a spectating station through lambdas that call it. They hold the station
 * by reference, so it must outlive the hooks.
 */
#include "talvok/live_view/lobby_links.h"

#include "talvok/live_view/live_view_state.h"
#include "talvok/lobby/lobby_system.h"

namespace talvok {

void link_lobby(SpectateState& s, LobbySystem& lobby) {
  lobby.relay_match_over = [&s] { s.spectate_relay_match_over(); };
  lobby.relay_set_score = [&s](const std::string& score) { s.relay_set_score(score); };
  lobby.relay_aborted = [&s] { s.relay_abort(); };
  lobby.spectate_shutdown = [&s] { s.spectate_shutdown(); };
  lobby.request_live_list = [&s] { return s.spectate_request_live_list(true); };
  lobby.live_matches = [&s](bool& fresh) { return s.spectate_live_matches(fresh); };
  lobby.stop_live_list = [&s] { s.spectate_stop_live_list(); };
  lobby.spectate_join = [&s](const LiveMatch& match) { return s.spectate_join(match); };
  lobby.spectate_leave = [&s] { s.spectate_leave(); };
  lobby.spectate_status = [&s] { return s.spectate_status(); };
  // The header text lands in a local and is dropped; the lobby learns only whether the take
  // succeeded.
  lobby.spectate_game_ready = [&s](kelprun::u32 min_ticks) {
    std::string header;
    return s.spectate_take_game_header(header, min_ticks);
  };
  lobby.watched_side = [&s](int side, std::string& name, std::string& rank) {
    const WatchStatus status = s.spectate_status();
    // Sides are 0 and 1. For another side, or when no match is watched, name and rank keep what
    // the caller had in them.
    if (side < 0 || side > 1 || !status.watching) return false;
    name = status.match.name[static_cast<std::size_t>(side)];
    rank = status.match.rank_label[static_cast<std::size_t>(side)];
    return true;
  };
}

}  // namespace talvok
