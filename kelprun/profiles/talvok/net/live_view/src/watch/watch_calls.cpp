// The lobby's and the replay module's calls on the watcher's side, and its step.
#include <algorithm>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

constexpr kelprun::i64 JOIN_MS = 2000;
constexpr kelprun::i64 ACK_MS = 25;
constexpr kelprun::i64 HEARD_MS = 6000;
constexpr kelprun::i64 LIST_FRESH_MS = 8000;

}  // namespace

void SpectateState::reset_watch() {
  watch_ = WatchState{};
}

// A wanted_game of 0 means that no game is assigned yet, so an assembly numbered 0 must not pass
// as the wanted one.
bool SpectateState::assembly_is_wanted() const {
  return watch_.wanted_game > 0 && watch_.assembly.number == watch_.wanted_game;
}

// Leaves the rest of the state alone, so spectate_status can still report the end message. The
// notify lets a stalled tick fetch return.
void SpectateState::end_watching() {
  watch_.watching = false;
  data_arrived_.notify_all();
}

// Sent twice against loss, as the callers reset the watch afterwards and cannot resend.
void SpectateState::send_leave_twice() {
  for (int n = 0; n < 2; ++n) send_server_message("SPECTATE_LEAVE", {{"id", watch_.match_id}});
}

// Sends nothing itself: it replaces any earlier watch with the new match, and watch_step sends the
// join request. False means the socket or the server address could not be had.
bool SpectateState::spectate_join(const LiveMatch& match) {
  std::lock_guard held(lock_);
  if (!start_locked()) return false;
  reset_watch();
  watch_.watching = true;
  watch_.match_id = match.id;
  watch_.stream_id = stream_id_of(match.id);
  watch_.match = match;
  watch_.set = match.set;
  watch_.watchers = static_cast<kelprun::u32>(std::max(0, match.watching));
  log("[spectate] joining live match " + match.id + ": " + match.name[0] + " (" + match.character[0] + ") vs " +
      match.name[1] + " (" + match.character[1] + "), set " + match.set);
  return true;
}

// Runs with lock_ held, once per pass. The join is repeated for as long as watching lasts, and the
// answers to it bring game changes, the score and the watcher count.
void SpectateState::watch_step() {
  if (!watch_.watching) return;
  if (due(watch_.join_sent_at, JOIN_MS)) {
    LobbyFields fields{{"id", watch_.match_id}};
    // Names the last game watched to its end; take_spectating accepts only games numbered above
    // it.
    if (watch_.last_watched > 0) fields.emplace_back("game", std::to_string(watch_.last_watched));
    send_server_message("SPECTATE_JOIN", std::move(fields));
    watch_.join_sent_at = now();
  }
  if (watch_.wanted_game > 0 && due(watch_.ack_sent_at, ACK_MS)) {
    // Until data of the wanted game arrives the assembly may belong to another game, so zeros are
    // acknowledged instead of its counts.
    const bool wanted = assembly_is_wanted();
    const WatcherAck ack{static_cast<kelprun::u16>(wanted ? watch_.assembly.chunks_in_order : 0),
                         static_cast<kelprun::u32>(wanted ? watch_.assembly.ticks.size() : 0)};
    send_server_bytes(watcher_ack_datagram(
        {SpectateKind::watcher_ack, watch_.stream_id, static_cast<kelprun::u16>(watch_.wanted_game)}, ack));
    watch_.ack_sent_at = now();
  }
}

void SpectateState::spectate_leave() {
  std::lock_guard held(lock_);
  if (watch_.watching) {
    send_leave_twice();
    log("[spectate] left live match " + watch_.match_id + ": " + std::to_string(watch_.ticks_received) +
        " ticks received, " + std::to_string(watch_.stalls) + " stalls (" +
        std::to_string(static_cast<long long>(watch_.waited_ms)) + " ms waiting)");
  } else if (watch_.match_id.empty()) {
    // Nothing was joined. A watch that has already ended still has its match id and goes on to the
    // reset, which clears its end message.
    return;
  }
  reset_watch();
  // A fetch stalled in stall_for_tick wakes, sees that watching is off and gives up.
  data_arrived_.notify_all();
}

// The list is returned even when it is old or was never received; fresh tells the caller which.
// Requests go out every 2 seconds, so a few lost answers do not make it stale.
std::vector<LiveMatch> SpectateState::spectate_live_matches(bool& fresh) {
  std::lock_guard held(lock_);
  fresh = list_received_ && !due(list_received_at_, LIST_FRESH_MS);
  return live_list_;
}

bool SpectateState::spectate_request_live_list(bool at_once) {
  std::lock_guard held(lock_);
  if (!start_locked()) return false;
  list_wanted_ = true;
  // A zero stamp makes the request due on the next pass.
  if (at_once) list_requested_at_ = 0;
  return true;
}

void SpectateState::spectate_stop_live_list() {
  std::lock_guard held(lock_);
  list_wanted_ = false;
}

// Gives the header only when all chunks are in and the game is not yet showing. It does not mark
// the game as shown: until spectate_set_watching does, a further call gives the same header again.
bool SpectateState::spectate_take_game_header(std::string& text, kelprun::u32 min_ticks) {
  std::lock_guard held(lock_);
  const GameAssembly& game = watch_.assembly;
  if (!watch_.watching || watch_.showing || !assembly_is_wanted() || game.header_chunks.empty() ||
      game.chunks_in_order < game.header_chunks.size()) {
    return false;
  }
  // Waits for a reserve of ticks before the start, but a finished game shorter than min_ticks is
  // let through.
  if (game.ticks.size() < min_ticks && !game.over) return false;
  text.clear();
  for (const std::string& chunk : game.header_chunks) text += chunk;
  return true;
}

void SpectateState::spectate_set_watching(bool on) {
  std::lock_guard held(lock_);
  watch_.showing = watch_.on_screen = on;
}

bool SpectateState::spectate_watching() {
  std::lock_guard held(lock_);
  return watch_.watching && watch_.on_screen;
}

WatchStatus SpectateState::spectate_status() {
  std::lock_guard held(lock_);
  WatchStatus status;
  status.watching = watch_.watching;
  status.showing = watch_.showing;
  status.on_screen = watch_.on_screen;
  // True if data or an answer to the join came within the last 6 seconds.
  status.heard = watch_.heard_at != 0 && !due(watch_.heard_at, HEARD_MS);
  status.match_id = watch_.match_id;
  status.end_message = watch_.end_message;
  status.set = watch_.set;
  status.match = watch_.match;
  status.watchers = watch_.watchers;
  status.wanted_game = watch_.wanted_game;
  // Progress is filled in only for the wanted game, so counts of an earlier one are not shown as
  // its own.
  if (assembly_is_wanted()) {
    status.game_over = watch_.assembly.over;
    status.chunks_in_order = watch_.assembly.chunks_in_order;
    status.chunk_count = static_cast<kelprun::u32>(watch_.assembly.header_chunks.size());
    status.ticks_held = static_cast<kelprun::u32>(watch_.assembly.ticks.size());
  }
  return status;
}

// Called when the shown game has been played out: it either ends the watch or clears the way for
// the next game.
void SpectateState::spectate_game_watched() {
  std::lock_guard held(lock_);
  if (!watch_.watching) return;
  watch_.last_watched = std::max(watch_.last_watched, watch_.wanted_game);
  log("[spectate] game " + std::to_string(watch_.wanted_game) + " watched: " +
      std::to_string(watch_.assembly.ticks.size()) + " ticks, " + std::to_string(watch_.stalls) + " stalls so far");
  watch_.showing = watch_.on_screen = false;
  // The end was put off while a game was on the screen and takes effect here. The match id and end
  // message stay for the status.
  if (watch_.match_ended) {
    watch_.watching = false;
    return;
  }
  watch_.wanted_game = 0;
  watch_.assembly = GameAssembly{};
  // Asks for the next game on the coming pass instead of waiting out JOIN_MS.
  watch_.join_sent_at = 0;
}

WatchState SpectateState::watch_copy() {
  std::lock_guard held(lock_);
  return watch_;
}

}  // namespace talvok
