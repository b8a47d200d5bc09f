/*
 * Supplies the default clock and sleep of a NetplayState, the program's single record, and the
 * resets between battles. clear_for_battle drops what belongs to one battle, peers included, and
 * leaves match settings such as online, local_mask and input_delay alone.
 */
#include "talvok/rollback/netplay_state.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace talvok {

kelprun::i64 steady_now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void steady_sleep_ns(kelprun::i64 ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }

NetplayState& netplay_state() {
  static NetplayState* state = new NetplayState();  // never destroyed before exit
  return *state;
}

void reset_peer_links(NetplayState& state) {
  for (PeerLink& link : state.peers) {
    const kelprun::u32 slots = link.slots;
    // Replacing the whole link resets fields added later too; clear_for_battle names its fields
    // one by one, so a new per-battle field needs its own line there.
    link = PeerLink{};
    link.slots = slots;
  }
}

void clear_for_battle(NetplayState& state) {
  for (RollbackSnapshot& slot : state.snapshots) slot.valid = false;
  // With -1 the first tick needed from the peers is 0.
  state.last_confirmed_tick = -1;
  state.last_local_tick = -1;
  reset_peer_links(state);
  // Fresh entries hold tick -1, so none matches a tick of the new battle.
  for (auto& ring : state.guess_rings) ring.fill(GuessedInput{});
  state.slot_tick.fill(0);
  state.slot_stamp.fill(0);
  state.stamp_counter = 0;
  state.stats = RollbackStatistics{};
  state.check_words.clear();
  state.recent_check_ticks.clear();
  state.checks_different = state.checks_same = 0;
  state.lead_count = state.slowdowns = state.waits = state.frames = 0;
  state.start_wait_ms = state.lead_average = state.wait_ms = 0;
  state.connected = state.peer_left = state.left = state.aborted = false;
  state.have_last_known.fill(false);
  for (SlotInput& known : state.last_known) {
    known = SlotInput{};
    // The last extra word starts as -1.
    std::fill(known.extra.end() - 4, known.extra.end(), 0xFF);
  }
}

}  // namespace talvok
