#pragma once
#include <atomic>
#include <functional>
#include <string>

#include "talvok/netplay/peer_line.h"
#include "talvok/rollback/netplay_state.h"

// A match handed over by the lobby or the direct-netplay screen: its start, leaving,
// aborting with a reason, the periodic end checks, the unstable-connection notice and the
// text told to the player.
namespace talvok {

// 1 while a lobby match waits on an unstable connection, else 0; the screens read it.
std::atomic<kelprun::i32>& netplay_waiting_notice();

// A 1-v-1: the host plays slots 0 and 2, the joiner 1 and 3; delay within 0-8.
void netplay_start_from_lobby(NetplayState& state, bool is_host, kelprun::i64 input_delay, kelprun::u64 fingerprint);
// A four-player battle royale; the host (slot 0) relays for slots 1-3.
void netplay_start_royale(NetplayState& state, int slot, kelprun::i64 input_delay, kelprun::u64 fingerprint);

// The greatest silence of the peers still in the match (0 when none).
kelprun::i64 max_peer_silence_ms(const NetplayState& state, PeerLine& line);

// Tells the peers (when it is known) and stops; the forced options come back next frame.
void netplay_leave(NetplayState& state, PeerLine& line);
// Drops the online state without a word to the peers; the socket stays.
void netplay_stop(NetplayState& state);
// Once: the reason, the log line and the leave to the peers.
void netplay_abort(NetplayState& state, PeerLine& line, int reason, const std::string& text);

// What the end checks ask of the lobby, and when they last asked for a registration.
struct LobbyNudge {
  std::function<void()> reregister;            // a new registration, so the server answers
  std::function<kelprun::i64()> ms_since_heard;  // since the lobby server last answered
  bool nudged = false;
  kelprun::i64 nudged_at = 0;  // steady-clock nanoseconds
};
// Every frame and while waiting, in a lobby match: a silent peer nudges the lobby (at most
// every 500 ms), so that its answers tell a dead line from a dead peer.
void check_match_end(NetplayState& state, PeerLine& line, LobbyNudge& lobby);
// A lobby match that has gone quiet for 1.5 s or has confirmed nothing for 2 s; sets the notice.
bool connection_unstable(const NetplayState& state, PeerLine& line);
std::string netplay_end_reason_text(const NetplayState& state);

// The HUD's figures; false when no online match runs. Ping: the median of the newest eight
// samples (-1 none); depth: the greatest rollback of the last second.
struct HudStatus {
  int ping = -1;
  kelprun::i64 depth = 0;
  kelprun::i64 delay = 0;
};
bool netplay_hud_status(NetplayState& state, HudStatus& out);

}  // namespace talvok
