/*
 * Keeps the values that recording, playback, the viewer and the leaving sequence share through
 * replay_state(), so one step can leave a value for another without passing it along. player_state
 * chooses between recording and injecting, tick and slots_seen say where an input belongs, and
 * recording_data and played are the streams on the two sides. Rollback snapshots copy a chosen
 * part of these fields, so a field added here is not rolled back until it is added there as well.
 */
#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_format/replay_data.h"

namespace kelprun {
class Runtime;
}

// The replay module's one record: what it records or plays, the tick it stands at, the match
// end, the leaving sequence, the online match and the developer switches. Main thread only.
namespace talvok {

using kelprun::i32;
using kelprun::i64;
using kelprun::u32;
using kelprun::u64;

inline constexpr std::size_t kPadRecordsBytes = 416;  // the four pad records
using PadRecords = std::array<kelprun::u8, kPadRecordsBytes>;
// All bits set, which a frame counter does not reach in practice, so frame 0 can still be a real
// frame.
inline constexpr u64 kNoFrame = ~u64{0};

// unique_ptr calls its deleter for a non-null pointer only, so fclose gets no null file when a
// trace was not opened.
struct TraceFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TraceFile = std::unique_ptr<std::FILE, TraceFileCloser>;

struct ReplayModuleState {
  kelprun::Runtime* runtime = nullptr;
  std::filesystem::path replay_folder;
  bool viewer_armed = false;
  bool viewer_in_battle = false;
  u32 viewer_actor_input = 0;
  bool viewer_per_slot = false;
  std::array<u32, 4> viewer_slot_inputs{};
  bool recording = false;
  u64 tick = 0;
  // One bit for each slot that has had its input in this tick. A call for a slot whose bit is
  // already set closes the tick.
  u32 slots_seen = 0;
  std::vector<u32> fighter_stack;
  bool ticks_begun = false;
  u32 battle_anchor = 0;
  bool rematch_point_seen = false;
  u64 last_rematch_frame = kNoFrame;
  ReplayData setup_template;
  bool saved_alternate_art = false;
  u64 pad_code_runs = 0;
  u64 last_input_frame = 0;
  PadRecords live_pad_block{};
  PadRecords held_pad_block{};
  // Counts the recorded ticks each slot spent in play; from the tenth on the slot is marked
  // present in the recording.
  std::array<u32, 4> in_play_ticks{};
  bool decided = false;
  bool online_over_handled = false;
  u64 online_decided_tick = 0;
  bool post_match_open = false;
  u32 post_match_choice = 0;
  i32 online_winner = 0;
  // Ticks left before a decided recording is finished; 0 means no countdown is running.
  u32 finish_countdown = 0;
  ReplayData recording_data;
  bool last_match_held = false;
  ReplayData last_match;
  bool last_match_saved = false;
  bool save_offered = false;
  bool save_requested = false;
  i32 last_winner = -1;
  std::filesystem::path last_saved_path;
  PlayerState player_state = PlayerState::Idle;
  ReplayData played;
  std::filesystem::path played_path;
  u64 checks = 0;
  u64 different = 0;
  std::string player_message;
  // Check words of ticks whose inputs were not confirmed when the tick ended, kept by tick instead
  // of being compared at once.
  std::map<u64, CheckWords> pending_checks;
  // Leaving the battle.
  u32 leave_script_base = 0;
  std::array<u64, 4> leave_screen_frames{};
  u32 battle_script_base = 0;
  u64 battle_script_scan_frame = 0;
  u32 battle_script_scans = 0;
  std::array<u64, 3> menu_screen_frames{};
  std::string end_reason_text;
  bool end_notice_pending = false;
  i32 press_frames = 0;
  u32 press_buttons = 0;
  i32 wait_frames = 0;
  u32 screen_presses = 0;
  i32 current_screen = -1;
  u64 leave_frames = 0;
  bool clear_menu_word = false;
  bool set_menu_word = false;
  u32 menu_word_value = 10;
  // Online.
  bool online = false;
  ReplayData online_recording;
  ReplayData online_template;
  // One byte for each tick of online_recording, with bit n for slot n. It grows together with that
  // stream, so one tick indexes both.
  std::vector<kelprun::u8> online_in_play_bits;
  bool online_recording_active = false;
  bool returned_from_replay = false;
  bool relay_started = false;
  u32 relay_next_tick = 0;
  bool live_game = false;
  bool live_launch_pending = false;
  u32 back_out_frames = 0;
  bool lobby_return_pending = false;
  u32 live_end_frames = 0;
  bool spectate_tools_shown = false;
  bool live_catching_up = false;
  u64 close_prompt_frame = kNoFrame;
  u64 replay_menu_frame = kNoFrame;
  // Developer switches.
  bool autosave = false;
  std::string play_path;
  std::string arm_path;
  i64 leave_after_ticks = -1;
  TraceFile input_trace;
  bool script_trace_on = false;
  u64 script_trace_first = 0;
  u64 script_trace_last = 0;
  TraceFile script_trace;
  u32 last_script_target = 0;
  bool pokes_read = false;
  std::string poke_list;
  bool spectate_tools_read = false;
  i64 spectate_tools_seconds = -1;
  // The user's damage words from before a playback overwrote them.
  u32 saved_damage_setting = 0;
  u32 saved_damage_factor = 0;
  // The two saved words mean something only while this is set.
  bool damage_words_saved = false;
  bool damage_words_restore = false;
};

ReplayModuleState& replay_state();

}  // namespace talvok
