/*
 * Drives rollback once a frame at the guest's display call. A frame first compares the guesses of
 * newly known ticks with the true inputs; a wrong one puts an older snapshot back and sets
 * resimulating, and the calls that follow let the frames run again until resim_end_frame is
 * reached. A frame that did not roll back then saves a snapshot if a later rollback could need it.
 * last_confirmed_tick is the border between guess and truth: it moves in confirm_known_ticks and
 * stands still while frames run again.
 */
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "talvok/rollback/rollback_play.h"
#include "talvok/rollback/rollback_test.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;

constexpr i64 kNoWrongGuess = std::numeric_limits<i64>::max();

// Compares every guess of the newly known ticks with the truth; the earliest wrong tick, or
// kNoWrongGuess. The truth becomes each slot's newest known input.
i64 confirm_known_ticks(NetplayState& state, RollbackMachine& machine) {
  // The exchange runs before all_peers_through reads the peer rings, so inputs it delivers count
  // in this same frame.
  if (state.online && state.exchange) state.exchange(machine.tick_started());
  // In the simulation a tick becomes known netsim_delay ticks late: at tick 100 with a delay of 3,
  // ticks through 97 are known.
  const i64 known = state.online ? all_peers_through(state)
                                 : machine.current_tick() - static_cast<i64>(state.netsim_delay);
  i64 wrong = kNoWrongGuess;
  for (i64 i = state.last_confirmed_tick + 1; i <= known; ++i) {
    for (u32 k = 0; k < kPlaySlots; ++k) {
      if ((state.remote_mask & (1u << k)) == 0) continue;
      const std::optional<SlotInput> truth = state.online ? peer_slot_input(state, k, i) : machine.stream_input(k, i);
      if (!truth) continue;
      const GuessedInput& e = state.guess_rings[k][static_cast<std::size_t>(i) % kInputRing];
      // Ring entries are reused after kInputRing ticks, so the tick stamp must match before the
      // guess counts.
      if (e.tick == i && e.guessed && !(e.input == *truth)) wrong = std::min(wrong, i);
      state.last_known[k] = *truth;
      state.have_last_known[k] = true;
    }
  }
  if (known > state.last_confirmed_tick) state.last_confirmed_tick = known;
  return wrong;
}

// Puts back the snapshot from before the wrong tick and starts running the frames again.
// False when no snapshot is that old.
bool roll_back_to(NetplayState& state, RollbackMachine& machine, i64 wrong, i64 current) {
  ++state.stats.ticks_guessed_wrong;
  const int slot = find_restore_slot(state, wrong);
  if (slot < 0) {
    ++state.stats.too_far_back;
    *state.log << "[rollback] netsim: tick " << wrong << " was guessed wrong and no snapshot is that old\n";
    return false;
  }
  // Read before the restore, because afterwards frame_number gives the restored, older frame.
  const u64 end = machine.frame_number();
  state.stats.restore_ms.push_back(machine.restore(slot).total_ms);
  machine.resume_after_display_call();
  // Counts both the wrong tick and the current one: wrong 98 at tick 100 gives a depth of 3.
  const i64 depth = current - wrong + 1;
  state.stats.rollback_depths.push_back(depth);
  ++state.stats.rollbacks;
  state.stats.depth_window_max = std::max(state.stats.depth_window_max, depth);
  state.resimulating = true;
  state.resim_end_frame = end;
  state.resim_first_frame = machine.frame_number();
  state.resim_start_time = state.now();
  drop_newer_snapshots(state, slot);
  return true;
}

// A frame needs no snapshot when every input through the next tick is confirmed: no guess
// can be made there again. Confirmed, not merely received: while frames run again the
// confirmed tick stands still, so a received tick past it is guessed once more and must have
// its snapshot.
void save_this_frame(NetplayState& state, RollbackMachine& machine) {
  const i64 tick = machine.tick_started();
  // With tick 50 started and tick 51 confirmed, the earliest later guess is for tick 52, whose
  // restore needs the snapshot of tick 51, not this one.
  if (state.online && state.last_confirmed_tick >= tick + 1) {
    ++state.stats.frames_without_snapshot;
    return;
  }
  const int slot = choose_save_slot(state, tick);
  note_slot_saved(state, slot, tick);
  state.stats.save_ms.push_back(machine.save(slot).total_ms);
  // snapshot_save sets this flag too; setting it here lets choose_save_slot and find_restore_slot
  // see the slot whatever RollbackMachine made the save.
  state.snapshots[static_cast<std::size_t>(slot)].valid = true;
}

}  // namespace

void rollback_frame(NetplayState& state, RollbackMachine& machine) {
  // The saved option words wait until the state is no longer online, and go back before this
  // frame's step can take a snapshot.
  if (state.options_restore_pending && !state.online) {
    machine.put_back_options(state.saved_options);
    state.options_saved = state.options_restore_pending = false;
  }
  if (state.rollback_on) {
    rollback_step(state, machine);
  } else if (state.test.on) {
    rollback_test_frame(state, machine);
  }
}

void rollback_step(NetplayState& state, RollbackMachine& machine) {
  const i64 current = machine.current_tick();
  if (current < 0) {
    end_of_match(state);
    return;
  }
  state.frame_seen = true;
  if (state.resimulating) {
    // Frame numbers, not ticks, end the rerun: resim_end_frame is the frame where the wrong guess
    // was found, and it goes on to the save below like the frames before it.
    if (machine.frame_number() >= state.resim_end_frame) {
      state.resimulating = false;
      state.stats.rerun_ms.push_back(ms_since(state, state.resim_start_time));
      state.stats.frames_made_again += machine.frame_number() - state.resim_first_frame;
      machine.verify_pending_checks(state.last_confirmed_tick);
    }
  } else {
    const i64 wrong = confirm_known_ticks(state, machine);
    if (wrong != kNoWrongGuess) {
      if (roll_back_to(state, machine, wrong, current)) return;  // the restored frame saves nothing
    }
    machine.verify_pending_checks(state.last_confirmed_tick);
  }
  save_this_frame(state, machine);
}

// frame_seen makes the closing work run once per match: later calls without a tick find it false
// until rollback_step sees a tick again.
void end_of_match(NetplayState& state) {
  if (state.frame_seen && state.end_exchange) state.end_exchange();
  if (state.frame_seen && state.rollback_on) print_rollback_summary(state, *state.log);
  if (state.frame_seen && state.online && state.exchange_summary) state.exchange_summary(*state.log);
  state.frame_seen = false;
}

void print_rollback_summary(const NetplayState& state, std::ostream& out) {
  const RollbackStatistics& s = state.stats;
  std::vector<double> depths(s.rollback_depths.begin(), s.rollback_depths.end());
  const i64 depth_median = static_cast<i64>(median_of(depths));
  const i64 depth_max = s.rollback_depths.empty() ? 0 : *std::max_element(s.rollback_depths.begin(), s.rollback_depths.end());
  const double rerun_max = s.rerun_ms.empty() ? 0 : *std::max_element(s.rerun_ms.begin(), s.rerun_ms.end());
  char line[512];
  std::snprintf(line, sizeof line,
                "[rollback] netsim: %" PRIu64 " ticks guessed, %" PRIu64 " guessed wrong, %" PRIu64
                " rollbacks (depth median %" PRId64 ", max %" PRId64 " ticks), %" PRIu64 " frames made again, %" PRIu64
                " too far back; save median %.2f ms, restore median %.2f ms, frames again median %.2f ms (max %.2f) a "
                "rollback; %" PRIu64 " frames needed no snapshot\n",
                s.ticks_guessed, s.ticks_guessed_wrong, s.rollbacks, depth_median, depth_max, s.frames_made_again,
                s.too_far_back, median_of(s.save_ms), median_of(s.restore_ms), median_of(s.rerun_ms), rerun_max,
                s.frames_without_snapshot);
  out << line;
}

}  // namespace talvok
