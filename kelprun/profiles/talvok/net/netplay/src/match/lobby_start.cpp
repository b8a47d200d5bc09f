/*
 * Puts the shared NetplayState into its starting condition for a lobby match, clearing what an
 * earlier match left behind. The royale start runs the two-player start first and then overrides
 * its masks and peers, so that order must stay.
 */
#include <algorithm>

#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/lobby_match.h"

namespace talvok {

void netplay_start_from_lobby(NetplayState& state, bool is_host, kelprun::i64 input_delay, kelprun::u64 fingerprint) {
  // Snapshots of an earlier match must not be rolled back to.
  for (RollbackSnapshot& slot : state.snapshots) slot.valid = false;
  state.resimulating = false;
  state.resim_end_frame = 0;
  state.rollback_on = state.online = state.from_lobby = true;
  state.is_host = is_host;
  state.local_mask = is_host ? 0b0101 : 0b1010;
  // The XOR gives the other slots of the four: 0b0101 here leaves 0b1010 for the peer.
  state.remote_mask = state.local_mask ^ 0b1111;
  state.peers[0].slots = state.remote_mask;
  state.royale = false;
  state.peer_count = 1;
  state.max_ahead = 8;
  state.end_reason = state.peer_end_reason = 0;
  state.unstable = state.frame_seen = false;
  state.input_delay = std::clamp<kelprun::i64>(input_delay, 0, 8);
  netplay_waiting_notice() = 0;
  clear_for_battle(state);
  state.ping_samples.clear();
  state.lobby_connected = state.peer_ready = state.go_sent = state.peer_go = false;
  state.lobby_hello_sent = false;
  state.lobby_hello_at = state.go_at = 0;
  clear_exchange(state);
  state.fingerprint = state.lobby_fingerprint = fingerprint;
  *state.log << "[netplay] lobby started: " << (is_host ? "host (slots 0,2)" : "joiner (slots 1,3)") << ", input delay "
             << state.input_delay << " ticks\n";
}

void netplay_start_royale(NetplayState& state, int slot, kelprun::i64 input_delay, kelprun::u64 fingerprint) {
  slot = std::clamp(slot, 0, 3);
  netplay_start_from_lobby(state, slot == 0, input_delay, fingerprint);
  state.royale = true;
  state.local_mask = 1u << slot;
  state.remote_mask = state.local_mask ^ 0b1111;
  if (slot == 0) {
    state.peer_count = 3;
    // Link k serves slot k + 1: the masks are 0b0010, 0b0100 and 0b1000.
    for (std::size_t k = 0; k < 3; ++k) state.peers[k].slots = 2u << k;
  } else {
    state.peer_count = 1;
    // A joiner has one link, to the host, which carries the other three slots: slot 2 expects
    // 0b1011.
    state.peers[0].slots = state.remote_mask;
  }
  reset_peer_links(state);
  *state.log << "[netplay] battle royale: slot " << slot
             << (slot == 0 ? " (host, relaying for slots 1-3)" : " (joiner, the host sends the other three)")
             << ", input delay " << state.input_delay << " ticks\n";
}

}  // namespace talvok
