/*
 * Answers questions about the running playback for the rest of the program and ends that playback.
 * Nearly everything is read straight from the shared module state, and the answers about the
 * stream hold only while the player state is Playing. An online match runs in that same state, so
 * several answers test the online flag to tell it from a replay file.
 */
#include <iostream>

#include "playback.h"
#include "replay_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {

std::string file_name_of(const std::filesystem::path& path) { return path.filename().string(); }

void playback_report(PlayerState state, const std::string& reason) {
  ReplayModuleState& s = replay_state();
  // Only the first report takes effect, because it leaves the Playing state. Later calls print
  // nothing and keep the first outcome.
  if (s.player_state != PlayerState::Playing) return;
  if (!s.online) set_rounds_override(-1);
  s.player_state = state;
  s.recording = false;
  s.damage_words_restore = s.damage_words_saved;
  force_pad_input(true, 0, 128, 128);
  std::cout << "[replay] playback of " << file_name_of(s.played_path) << " " << reason << ": " << s.checks
            << " checks, " << s.different << " different (frame " << gpu_frame_number() << ")\n";
}

bool replay_stream_active() { return replay_state().player_state == PlayerState::Playing; }

// All ones stands for no stream, since 0 is a real tick.
u64 replay_current_tick() { return replay_stream_active() ? replay_state().tick : ~u64{0}; }

i64 replay_tick_started() {
  const ReplayModuleState& s = replay_state();
  if (!replay_stream_active()) return -2;
  // Tick 0 is the value both before and during the first tick, so the slots seen so far tell them
  // apart: -1 means active but not started, -2 means no stream.
  if (s.tick == 0 && s.slots_seen == 0) return -1;
  return static_cast<i64>(s.tick);
}

bool replay_slot_input(u32 slot, i64 tick, u32& buttons, std::array<kelprun::u8, kSlotExtraBytes>& extra) {
  const ReplayModuleState& s = replay_state();
  // The negative test comes before the cast, which would turn -1 into a huge number. On false the
  // two output values are left unchanged.
  if (!replay_stream_active() || slot > 3 || tick < 0 || static_cast<u64>(tick) >= s.played.inputs.size()) return false;
  if (s.played.inputs.presence[tick][slot] == 0) return false;
  buttons = s.played.inputs.inputs[tick][slot].buttons;
  extra = s.played.inputs.inputs[tick][slot].extra;
  return true;
}

bool online_match_over() {
  const ReplayModuleState& s = replay_state();
  if (!replay_stream_active() || !s.online || !s.decided) return false;
  // The match is over four seconds of ticks after the decision, 240 at 60 Hz or 120 at 30 Hz, or
  // once input has stopped for more than 15 frames: with the last input at frame 1000, from frame
  // 1016 on.
  return s.tick >= s.online_decided_tick + 4 * u64{s.played.rate} || s.last_input_frame + 15 < gpu_frame_number();
}

bool replay_recording_active() { return replay_state().recording; }

i32 replay_cpu_level() {
  const ReplayModuleState& s = replay_state();
  // -2 means that no replay sets the level, which is also the answer for viewers and online
  // matches.
  if (s.viewer_armed || s.viewer_in_battle || s.online) return -2;
  switch (s.player_state) {
    case PlayerState::Armed:
    case PlayerState::Playing:
    case PlayerState::ArmedRematch:
      return s.played.cpu_level;
    default:
      return -2;
  }
}

PlayerState replay_player_state() { return replay_state().player_state; }

ReplayPlayerStatus replay_player_status() {
  const ReplayModuleState& s = replay_state();
  ReplayPlayerStatus status;
  // A rematch waiting to start is shown as still playing, so the shown state does not flicker
  // between the rounds of one replay.
  status.state = static_cast<i32>(s.player_state == PlayerState::ArmedRematch ? PlayerState::Playing : s.player_state);
  if (s.online || s.live_game) status.state = 0;
  status.file_name = file_name_of(s.played_path);
  status.tick = s.tick;
  status.ticks = s.played.ticks;
  status.rate = s.played.rate;
  status.checks = s.checks;
  status.different = s.different;
  status.error = s.player_message;
  const bool decided_recording = s.recording && s.decided;
  status.save_offered = s.save_offered && s.player_state == PlayerState::Idle && (s.last_match_held || decided_recording);
  // While a decided match is still being recorded, the last match is an older one, so the pending
  // request is reported instead of that match's saved flag.
  status.saved = decided_recording ? s.save_requested : s.last_match_saved;
  status.saved_file_name = file_name_of(s.last_saved_path);
  status.returned_from_replay = s.returned_from_replay;
  return status;
}

bool finished_replay_online() {
  const ReplayModuleState& s = replay_state();
  // The prefix covers both "ONLINE_RANKED" and "ONLINE_CASUAL". The length is tested first, so a
  // shorter origin is simply not online.
  return s.last_match_held && s.last_match.origin.size() >= 6 && s.last_match.origin.compare(0, 6, "ONLINE") == 0;
}

bool old_revision_replay_active() {
  const ReplayModuleState& s = replay_state();
  return s.player_state != PlayerState::Idle && s.played.sim < 2;
}

void report_online_finished() {
  if (replay_stream_active() && replay_state().online) playback_report(PlayerState::Finished, "finished");
}

}  // namespace talvok
