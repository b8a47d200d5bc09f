#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "recorder/recorder_script.h"
#include "talvok/gpu/frame_capture_state.h"
#include "talvok/training/battle_recording.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

enum PlayMode { kNoPlayback = 0, kOnDummy = 1, kOnPlayer = 2, kReplay = 3 };

// The one recorder of the run.
struct RecorderState {
  bool enabled = false;
  bool battle_active = false;
  kelprun::GuestMemory* memory = nullptr;
  std::filesystem::path base_folder;
  std::vector<ScheduledCommand> schedule;
  bool save_battles = false;
  std::string replay_name;  // the next battle's recording's name; empty: time-stamped
  kelprun::u64 tick = 0;
  kelprun::u32 seen_mask = 0;
  bool recording_on = false;
  bool recording_armed = false;
  kelprun::u64 recording_start = 0;
  BattleRecording side_recording;
  std::filesystem::path side_recording_path;
  BattleRecording battle_recording;
  int play_mode = kNoPlayback;
  bool play_loop = false;
  bool play_pending = false;
  bool replay_armed = false;
  kelprun::u64 play_start = 0;
  BattleRecording playback;
  kelprun::u64 blocks_played = 0;
  kelprun::u64 states_checked = 0;
  kelprun::u64 states_differ = 0;
  kelprun::i64 first_differ_tick = -1;
  std::string playback_name;
  std::string status_message;
  kelprun::u32 watch_address = 0;
  kelprun::u32 watch_last = 0;
  kelprun::u64 watch_from = 0;
  kelprun::u64 watch_lines = 0;
  std::vector<std::array<kelprun::u32, 4>> call_arguments;
  std::vector<kelprun::u32> fighter_stack;
  OpenFile log_file;
};

RecorderState& recorder_state();

// The game's ticks a second: 60 in the 60 Hz mode, else 30.
kelprun::u32 game_rate();

// The shared steps of commands, the per-fighter step and the frame step.
void end_playback(RecorderState& r, const std::string& reason);
void stop_side_recording(RecorderState& r);
void end_battle(RecorderState& r);

}  // namespace talvok
