/*
 * Saves and restores the replay module's progress along with a machine snapshot, so ticks that run
 * again after a rollback are not recorded or counted twice. The small fields are copied whole into
 * one of twelve slots. The recording itself is not copied: a slot keeps its lengths, and a restore
 * cuts the streams back to them, which relies on the recording having only grown since the save.
 */
#include <array>

#include "replay_state.h"

namespace talvok {
namespace {

// What travels with a machine snapshot: the stream's place, the match end, the playback counts
// and how far the recording had got.
struct ReplaySnapshotSlot {
  bool recording = false;
  u64 tick = 0;
  u32 slots_seen = 0;
  std::vector<u32> fighter_stack;
  bool ticks_begun = false;
  bool rematch_point_seen = false;
  u64 last_rematch_frame = 0;
  u64 pad_code_runs = 0;
  u64 last_input_frame = 0;
  PadRecords live_pad_block{};
  PadRecords held_pad_block{};
  std::array<u32, 4> in_play_ticks{};
  bool decided = false;
  u64 online_decided_tick = 0;
  i32 online_winner = 0;
  u32 finish_countdown = 0;
  i32 last_winner = 0;
  PlayerState player_state = PlayerState::Idle;
  u64 checks = 0;
  u64 different = 0;
  std::string player_message;
  u64 recorded_ticks = 0;
  u64 recorded_blocks = 0;
  std::map<u64, CheckWords> pending_checks;
};

std::array<ReplaySnapshotSlot, 12>& snapshot_slots() {
  static std::array<ReplaySnapshotSlot, 12> slots;
  return slots;
}

// The fields both directions copy, one list so save and restore never disagree.
template <typename From, typename To>
void copy_fields(From& from, To& to) {
  // The two types are deduced, so the list serves state to slot and slot to state. A field needs
  // the same name in both structs, and one missing here keeps its newer value after a restore.
  to.recording = from.recording;
  to.tick = from.tick;
  to.slots_seen = from.slots_seen;
  to.fighter_stack = from.fighter_stack;
  to.ticks_begun = from.ticks_begun;
  to.rematch_point_seen = from.rematch_point_seen;
  to.last_rematch_frame = from.last_rematch_frame;
  to.pad_code_runs = from.pad_code_runs;
  to.last_input_frame = from.last_input_frame;
  to.live_pad_block = from.live_pad_block;
  to.held_pad_block = from.held_pad_block;
  to.in_play_ticks = from.in_play_ticks;
  to.decided = from.decided;
  to.online_decided_tick = from.online_decided_tick;
  to.online_winner = from.online_winner;
  to.finish_countdown = from.finish_countdown;
  to.last_winner = from.last_winner;
  to.player_state = from.player_state;
  to.checks = from.checks;
  to.different = from.different;
  to.player_message = from.player_message;
  to.pending_checks = from.pending_checks;
}

}  // namespace

// Slots outside 0 to 11 are ignored. A restore needs an earlier save to the same slot, since an
// unused slot holds default values and lengths of 0.
void replay_snapshot_state(int slot, bool save) {
  if (slot < 0 || slot >= 12) return;
  ReplaySnapshotSlot& kept = snapshot_slots()[static_cast<std::size_t>(slot)];
  ReplayModuleState& s = replay_state();
  ReplayData& recording = s.recording_data;
  if (save) {
    copy_fields(s, kept);
    kept.recorded_ticks = recording.inputs.size();
    kept.recorded_blocks = recording.controller_blocks.size();
    return;
  }
  copy_fields(kept, s);
  // With 120 ticks at the save and 128 now, the last eight go and the rerun appends them again.
  // The size test keeps resize from filling up a shorter recording with blank ticks.
  if (recording.inputs.size() > kept.recorded_ticks) recording.inputs.resize(kept.recorded_ticks);
  if (recording.controller_blocks.size() > kept.recorded_blocks) recording.controller_blocks.resize(kept.recorded_blocks);
  // Reads the tick that copy_fields has just put back, so the copy has to come first. Restored to
  // tick 90, the words of 90 and later go, as that tick has yet to end, and those of 60 stay.
  recording.check_words.erase(recording.check_words.lower_bound(s.tick), recording.check_words.end());
}

}  // namespace talvok
