/*
 * Decides when an online match is over and with what reason, tells the peer, and turns the reason
 * into text. check_match_end watches silence and differing checks and passes its verdict to
 * netplay_abort, which marks the state but leaves it online; netplay_leave and netplay_stop take
 * it offline. The waiting notice is shared by all of these and by the match start.
 */
#include <algorithm>

#include "talvok/netplay/datagrams.h"
#include "talvok/netplay/lobby_match.h"

namespace talvok {
namespace {

using kelprun::i64;

constexpr i64 kMs = 1'000'000;
constexpr i64 kNudgeAfterMs = 3000;
constexpr i64 kNudgeEveryNs = 500 * kMs;
constexpr i64 kGoneAfterMs = 1000;
constexpr i64 kSilentMs = 5000;
constexpr i64 kLobbyQuietMs = 2000;
constexpr i64 kUnstableSilenceMs = 1500;
constexpr i64 kUnconfirmedNs = 2000 * kMs;

DatagramSend line_send(PeerLine& line) {
  return [&line](int peer, std::span<const kelprun::u8> bytes) { line.send(peer, bytes); };
}

// Leaves the aborted and left flags and the end reasons alone, so the end text can still be asked
// for.
void drop_online(NetplayState& state) {
  netplay_waiting_notice() = 0;
  state.rollback_on = state.online = state.from_lobby = false;
  state.lobby_connected = state.peer_ready = state.go_sent = state.peer_go = false;
}

}  // namespace

std::atomic<kelprun::i32>& netplay_waiting_notice() {
  static std::atomic<kelprun::i32> notice{0};
  return notice;
}

i64 max_peer_silence_ms(const NetplayState& state, PeerLine& line) {
  // With several peers, those that have left are skipped, as their silence is expected; if all
  // have left the result is 0.
  if (state.peer_count == 1) return line.ms_since_heard(0);
  i64 most = 0;
  for (int k = 0; k < state.peer_count; ++k) {
    if (!state.peers[static_cast<std::size_t>(k)].left) most = std::max(most, line.ms_since_heard(k));
  }
  return most;
}

void netplay_leave(NetplayState& state, PeerLine& line) {
  // The leave must be sent and delivered before the line closes, and before drop_online clears the
  // flag tested here.
  if (state.online && !state.left && line.peer_known()) {
    send_leave_datagram(state, 0, line_send(line));
    line.deliver_due();
  }
  line.close();
  state.options_restore_pending = state.options_saved;
  drop_online(state);
}

void netplay_stop(NetplayState& state) { drop_online(state); }

void netplay_abort(NetplayState& state, PeerLine& line, int reason, const std::string& text) {
  // The first abort wins; later calls can't change its reason.
  if (state.aborted) return;
  state.aborted = true;
  state.end_reason = reason;
  netplay_waiting_notice() = 0;
  *state.log << "[netplay] match aborted: " << text << "\n";
  if (state.left) return;
  // Only reasons 3 and 4 travel to the peer; others go as 0.
  send_leave_datagram(state, static_cast<kelprun::u8>(reason == 3 || reason == 4 ? reason : 0), line_send(line));
  line.deliver_due();
}

void check_match_end(NetplayState& state, PeerLine& line, LobbyNudge& lobby) {
  if (!state.from_lobby || state.aborted || state.peer_left || state.left) return;
  const i64 silence = max_peer_silence_ms(state, line);
  // From 3 s of silence on, the lobby is asked to register again every half second, so that by the
  // 5 s limit a reachable server has had time to answer.
  if (silence >= kNudgeAfterMs && (!lobby.nudged || state.now() - lobby.nudged_at >= kNudgeEveryNs)) {
    lobby.nudged = true;
    lobby.nudged_at = state.now();
    if (lobby.reregister) lobby.reregister();
  }
  // A gone peer counts only after a second of silence, so the report alone doesn't end a match
  // whose data still arrives.
  if (line.peer_gone() && silence >= kGoneAfterMs) {
    netplay_abort(state, line, 2, "the peer's game has gone");
  } else if (silence >= kSilentMs) {
    // Tells whose connection failed. If the lobby has been quiet for 2 s too, or can't be asked,
    // the reason is 3, a timeout; if it still answers, it is 2, the peer's disconnection.
    const bool lobby_quiet = !lobby.ms_since_heard || lobby.ms_since_heard() >= kLobbyQuietMs;
    netplay_abort(state, line, lobby_quiet ? 3 : 2,
                  lobby_quiet ? "nothing from the peer for 5 s" : "nothing from the peer for 5 s, and the lobby server answers");
  } else if (state.checks_different > 0) {
    netplay_abort(state, line, 4, state.peer_count > 1 ? "the copies differ" : "the two copies differ");
  }
}

bool connection_unstable(const NetplayState& state, PeerLine& line) {
  const bool playing = state.from_lobby && state.connected && !state.aborted && !state.peer_left && !state.left;
  const bool unstable = playing && (max_peer_silence_ms(state, line) >= kUnstableSilenceMs ||
                                    state.now() - state.confirmed_at >= kUnconfirmedNs);
  // Written on each call, so the notice goes away by itself once the match recovers or ends.
  netplay_waiting_notice() = unstable ? 1 : 0;
  return unstable;
}

std::string netplay_end_reason_text(const NetplayState& state) {
  int code = state.end_reason;
  // This copy's own reason comes first. A peer that left without giving one counts as 1, an
  // ordinary leave.
  if (code == 0 && state.peer_left) code = state.peer_end_reason == 0 ? 1 : state.peer_end_reason;
  switch (code) {
    case 1:
      return state.is_host ? "Opponent left the match." : "Host left the match.";
    case 2:
      return state.is_host ? "Opponent disconnected." : "Host disconnected.";
    case 3:
      return "Connection timed out.";
    case 4:
      return "The match went out of sync.";
    case 5:
      return "The match could not be started.";
    default:
      return state.aborted ? "Connection lost." : "";
  }
}

}  // namespace talvok
