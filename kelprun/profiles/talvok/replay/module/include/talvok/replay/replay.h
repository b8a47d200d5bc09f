#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/replay_folder/replay_folder.h"
#include "talvok/replay_format/replay_data.h"

namespace kelprun {
class Runtime;
}

// The replay module: every battle recorded tick by tick, replays and live games played back
// through the game's own menus, and the online match's stream. It acts in the hooks around
// guest calls and once a frame; main thread only.
namespace talvok {

enum class PlayerState : kelprun::u32 {
  Idle = 0,          // nothing armed or playing; battles are recorded
  Armed = 1,         // a replay, a live game or a viewer battle waits for its battle
  Playing = 2,       // the played stream drives the fighters' input
  Finished = 3,      // playback ended normally; the battle is still on
  Stopped = 4,       // playback stopped by a failure (the player message says why)
  Leaving = 5,       // the host backs out of the battle with forced pad input
  ArmedRematch = 6,  // an armed replay that starts at a rematch waits for the rematch point
};

// Once at start-up: a fresh record, the replay folder (TALVOK_REPLAY_DIR or `default_folder`)
// and the developer switches.
void replay_setup(kelprun::Runtime& runtime, const std::filesystem::path& default_folder);
// Back to the start record (tests, a new run); closes the trace files.
void reset_replay_state();

// Last in each fan-out of the hooks around guest calls.
void replay_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);
void replay_after_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);
// Once a frame, from the GPU frame end.
void replay_frame(kelprun::Runtime& runtime);

// The stream.
bool replay_stream_active();
kelprun::u64 replay_current_tick();  // all ones when not playing
kelprun::i64 replay_tick_started();  // -2 not playing, -1 no tick begun yet
bool replay_slot_input(kelprun::u32 slot, kelprun::i64 tick, kelprun::u32& buttons,
                       std::array<kelprun::u8, kSlotExtraBytes>& extra);
bool online_match_over();
bool replay_recording_active();
kelprun::i32 replay_cpu_level();  // -2 none
PlayerState replay_player_state();

// The rollback step's calls.
void verify_pending_checks(kelprun::u64 confirmed);
void report_online_finished();
// This module's member of the 12 snapshot slots.
void replay_snapshot_state(int slot, bool save);

// Recency of the game's recognised script sites.
bool replay_menu_showing();
bool close_prompt_screen_showing();
bool game_menu_recent();

// Small operations on the game's words.
std::string character_short_name(kelprun::u32 index);
kelprun::u32 character_index_by_name(const std::string& name);
kelprun::u32 fighter_slot_of(kelprun::u32 fighter);  // 0xFFFFFFFF when in no slot 0-3
std::string build_identification();
std::string local_time_stamp();

// The replay player as the menus, the overlay and the export see it.
struct ReplayPlayerStatus {
  kelprun::i32 state = 0;
  std::string file_name;
  kelprun::u64 tick = 0;
  kelprun::u64 ticks = 0;
  kelprun::u32 rate = 0;
  kelprun::u64 checks = 0;
  kelprun::u64 different = 0;
  std::string error;
  bool save_offered = false;
  bool saved = false;
  std::string saved_file_name;
  bool returned_from_replay = false;
};
ReplayPlayerStatus replay_player_status();
bool finished_replay_online();
bool old_revision_replay_active();

// Arming, launching and leaving.
bool arm_replay(const std::string& path);
bool arm_live_game(const std::string& header, std::string& error);
void launch_replay_from_main_menu();
void start_live_game_launch();
bool live_game_active();
int live_game_speed();
void stop_live_game();
void leave_replay_battle();
bool leaving_online_match();
bool online_post_match_showing();
void apply_post_match_choice(kelprun::u32 choice);
bool take_lobby_return();
bool lobby_return_waiting();
void clear_returned_from_replay();

// The replay folder and the last finished match.
std::filesystem::path replay_folder();
bool check_replay_compatible(const ReplayData& data);
std::vector<ReplayListEntry> scan_replay_folder();
bool delete_replay_file(const std::filesystem::path& path);
bool save_match_replay();
void replay_run_end();

}  // namespace talvok
