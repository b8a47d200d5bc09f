// The end of a match with a result: the set counted, and a ranked set's report begun.
#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

// Adds a finished match to the room's win counts and decides whether the set is over, by one path
// for two players and another for a battle royale. Both paths take the wins needed from the room's
// format, drop the ready flags and raise match_finished for the post-match step. In a two-player
// room that holds a ranked match id, the end of the set also fills in the report and runs a lobby
// tick.
std::string score_text(int host_wins, int joiner_wins) {
  return std::to_string(host_wins) + "-" + std::to_string(joiner_wins);
}

}  // namespace

// Indexed by room format: format 0 needs 2 wins, format 4 needs 10. Format 3 and unknown formats
// give 0, which callers take as a set without an end.
int wins_needed(int format) {
  static constexpr int WINS[] = {2, 3, 5, 0, 10};
  return format >= 0 && format < 5 ? WINS[format] : 0;
}

void LobbyClient::lobby_match_over(int winner, bool other_player_gone) {
  if (royale_room_active()) {
    royale_match_over(winner, other_player_gone);
    return;
  }
  if (state.room_role == 0 || !state.opponent.present) return;
  if (other_player_gone) {
    log("[lobby] the match ended with the other player gone: the room is closed");
    state.lobby_running = false;
    state.netplay_started_by_lobby = false;
    state.room_role = 0;
    clear_opponent();
    state.match_finished = false;
    return;
  }
  // Winner 0 is the host and 1 the joiner; any other value counts for nobody, yet the match still
  // finishes.
  if (winner == 0) ++state.host_wins;
  if (winner == 1) ++state.joiner_wins;
  const int needed = wins_needed(state.room_format);
  if (needed > 0 && (state.host_wins >= needed || state.joiner_wins >= needed)) state.set_over = true;
  // Relayed before the report starts, because start_ranked_report ends the live publication.
  if (system_.relay_set_score) system_.relay_set_score(score_text(state.host_wins, state.joiner_wins));
  if (state.set_over && !state.ranked_match_id.empty()) start_ranked_report();
  state.netplay_started_by_lobby = false;
  state.my_ready = false;
  state.match_finished = true;
  const char* side = winner == 0 ? "host" : winner == 1 ? "joiner" : "none";
  log(std::string("[lobby] match over: winner ") + side + ", set " + score_text(state.host_wins, state.joiner_wins) +
      (state.set_over ? " (set over)" : "") + "; back to the room");
}

void LobbyClient::royale_match_over(int winner, bool other_player_gone) {
  if (other_player_gone) {
    lobby_after_match("A player left the match.");
    return;
  }
  state.set_winner = winner;
  if (winner >= 0 && winner < 4) ++state.slot_wins[static_cast<std::size_t>(winner)];
  const int needed = wins_needed(state.room_format);
  for (int wins : state.slot_wins) state.set_over = state.set_over || (needed > 0 && wins >= needed);
  state.netplay_started_by_lobby = false;
  state.my_ready = false;
  for (RoomMember& slot : state.slots) slot.ready = false;
  state.match_finished = true;
  std::string wins;
  for (std::size_t i = 0; i < state.slot_wins.size(); ++i) wins += (i ? "-" : "") + std::to_string(state.slot_wins[i]);
  log("[lobby] battle royale match over: winner slot " + std::to_string(winner) + ", wins " + wins +
      (state.set_over ? " (set over)" : ""));
}

// The deciding match of a ranked set was just counted: the live publication ends, the set's
// winner goes to the server, and the room becomes an ordinary private one.
void LobbyClient::start_ranked_report() {
  if (system_.relay_match_over) system_.relay_match_over();
  state.reported_match_id = state.ranked_match_id;
  // Each side judges from its own role, but both name the same winner: at 2-1 the host reports
  // itself and the joiner reports its opponent.
  const bool lost = state.room_role == 1 ? state.joiner_wins >= state.host_wins : state.joiner_wins < state.host_wins;
  state.reported_winner = lost ? state.opponent.uuid : profile.player_uuid;
  state.report_pending = true;
  state.report_start = now();
  state.last_ranked_report_sent = 0;
  state.ranked_result_text.clear();
  state.ranked_matched = false;
  state.ranked_match_id.clear();
  state.room_code.clear();
  log("[lobby] ranked set over (" + score_text(state.host_wins, state.joiner_wins) + "): " + (lost ? "lost" : "won") +
      ", reporting to the lobby server");
  // Ticked last, when the report's fields are complete and the ranked id has been moved out of
  // ranked_match_id.
  lobby_tick();
}

}  // namespace talvok
