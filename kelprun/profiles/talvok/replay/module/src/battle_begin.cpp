/*
 * Sets up the module at the start of a battle or rematch and closes a recorded match.
 * replay_battle_begins resets the per-battle fields and then branches on the player state: an
 * armed replay plays or waits for its rematch, a viewer battle is handed over, a lobby match goes
 * online, and an idle player otherwise starts recording. replay_rematch_point takes the later
 * starts within the same battle. finish_recorded_match turns the recording into last_match, and
 * start_local_rematch calls it before reusing recording_data.
 */
#include <algorithm>
#include "kelprun/runtime.h"
#include <iostream>

#include "game_values.h"
#include "guest_words.h"
#include "kelprun/guest_memory.h"
#include "kelprun/env.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/ctrl/controller.h"
#include "talvok/determinism/determinism.h"
#include "talvok/game_state/game_state.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/replay/replay_links.h"
#include "talvok/replay_format/replay_file.h"
#include "talvok/training/sets.h"
#include "tick_stream.h"

namespace talvok {
namespace {

namespace w = replay_words;
using kelprun::GuestMemory;

void reset_battle_fields(ReplayModuleState& s, u32 site) {
  s.battle_anchor = site - 0x29BC0;
  s.rematch_point_seen = false;
  // Set at every battle start; paths that must not record, such as viewer battles and armed
  // rematches, turn it off again afterwards. A replay played from its first tick leaves it on,
  // which is why finish_recorded_match also tests the player state.
  s.recording = true;
  s.tick = 0;
  s.slots_seen = 0;
  s.decided = false;
  s.finish_countdown = 0;
  s.ticks_begun = false;
  s.pad_code_runs = 0;
  s.last_input_frame = gpu_frame_number();
  reset_live_pad_block();
  s.in_play_ticks = {};
  s.fighter_stack.clear();
  s.save_offered = false;
  s.save_requested = false;
  s.last_winner = -1;
}

// The played replay's memory lines, only those inside the ranges a recording keeps.
void restore_setup_memory(GuestMemory& memory, const ReplayData& played) {
  for (const MemoryLine& line : played.memory) {
    if (inside_setup_ranges(line.address, line.bytes.size())) restore_words(memory, line.address, line.bytes);
  }
}

void log_playing(const ReplayModuleState& s) {
  std::cout << "[replay] playing " << file_name_of(s.played_path) << ": " << s.played.ticks << " ticks at "
            << s.played.rate << " Hz (frame " << gpu_frame_number() << ")\n";
}

void begin_armed_battle(ReplayModuleState& s, GuestMemory& memory) {
  s.player_state = s.played.start == 1 ? PlayerState::ArmedRematch : PlayerState::Playing;
  s.checks = 0;
  s.different = 0;
  s.player_message.clear();
  // Taken before the replay's memory goes in, so these are the values from before playback. While
  // a saved pair is held it is not taken again, or a second replay would save what the first one
  // left behind.
  if (!s.viewer_armed && !s.damage_words_saved) {
    s.saved_damage_setting = guest_word(memory, w::kDamageSetting);
    s.saved_damage_factor = guest_word(memory, w::kDamageFactor);
    s.damage_words_saved = true;
  }
  restore_setup_memory(memory, s.played);
  memory.store32(w::kModeWord, s.played.mode);
  if (!s.viewer_armed) set_rounds_override(s.played.rounds);
  // The viewer's battle gets the set-up memory and mode but no seed, frame parity or neutral pad
  // here. With the player Idle and recording off, it counts as neither a replay nor a recorded
  // match.
  if (s.viewer_armed) {
    s.player_state = PlayerState::Idle;
    s.recording = false;
    s.viewer_armed = false;
    s.viewer_in_battle = true;
    std::cout << "[viewer] battle begins: " << character_short_name(s.played.characters[0]) << ", stage "
              << s.played.stage << " (frame " << gpu_frame_number() << ")\n";
    return;
  }
  force_pad_input(true, 0, 128, 128);
  const auto& host = replay_host_calls();
  s.saved_alternate_art = host.alt_art_on && host.alt_art_on();
  if (s.played.alternate_art != s.saved_alternate_art && host.set_alt_art) host.set_alt_art(s.played.alternate_art);
  // The seed and frame parity are left to start_armed_rematch, as the recorded stream begins only
  // at the rematch point.
  if (s.player_state == PlayerState::ArmedRematch) {
    s.recording = false;
    std::cout << "[replay] " << file_name_of(s.played_path) << ": a rematch, from its match's start (frame "
              << gpu_frame_number() << ")\n";
    return;
  }
  memory.store32(w::kRandomSeed, s.played.seed);
  align_sixty_hz_parity(static_cast<u32>(s.played.phase));
  log_playing(s);
}

void begin_lobby_match(ReplayModuleState& s, GuestMemory& memory) {
  const auto& links = replay_links();
  u32 seed = 0;
  if (links.netplay_bootstrap && links.netplay_bootstrap(seed)) {
    online_versus_begin(memory, seed, false);
    return;
  }
  s.online = true;
  // leave_replay_battle does nothing from Idle, so the state is set to Playing here to let it run
  // the leave sequence.
  s.player_state = PlayerState::Playing;
  s.recording = false;
  playback_report(PlayerState::Finished, "ended: peer left before battle");
  s.menu_word_value = 5;
  s.set_menu_word = true;
  leave_replay_battle();
  if (host_window_open()) {
    s.end_reason_text = links.netplay_end_reason_text ? links.netplay_end_reason_text() : std::string();
    s.end_notice_pending = true;
    s.lobby_return_pending = true;
  }
}

void begin_recording(ReplayModuleState& s, GuestMemory& memory) {
  ReplayData& d = s.recording_data;
  d = ReplayData{};
  d.build = build_identification();
  d.recorded = local_time_stamp();
  d.rate = sixty_hz_active() ? 60 : 30;
  d.mode = guest_word(memory, w::kModeWord);
  d.stage = guest_word(memory, w::kStageWord);
  d.seed = guest_word(memory, w::kRandomSeed);
  d.phase = static_cast<i32>(sixty_hz_frame_parity());
  record_setup_memory(memory, d);
  record_fighter_setup(memory, d);
  // Copied while the record holds the set-up but no ticks, so that start_local_rematch can begin
  // from it with an empty stream.
  s.setup_template = d;
  const std::string snapshot = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_SNAPSHOT"));
  if (!snapshot.empty()) {
    ReplayData copy = d;
    // No tick has been recorded yet to show who is present, so the copy takes it from the
    // characters: {3, 17, 0, 0} gives two present slots.
    for (std::size_t i = 0; i < kReplaySlots; ++i) copy.present[i] = copy.characters[i] != 0;
    save_replay_file(copy, snapshot);
  }
  std::cout << "[replay] battle begins: mode " << d.mode << " (" << replay_mode_word(d.mode) << "), stage " << d.stage
            << ", " << d.fighter_names[0] << " vs " << d.fighter_names[1] << ", " << d.rate << " Hz (frame "
            << gpu_frame_number() << ")\n";
}

// A rematch restarts with the fighters where the last match left them; x positions of the
// float just below 1.0 are put back to 1.0 wherever the same bits stand.
void fix_rematch_positions(GuestMemory& memory) {
  for (u32 slot = 0; slot < 4; ++slot) {
    const ObjectSlotWords s = replay_object_slot(memory, slot);
    if (!s.in_use || !memory.in_range(s.fighter + w::kPositionX, 4)) continue;
    const u32 x = memory.load32(s.fighter + w::kPositionX);
    if ((x & 0x7FFFFFFF) != 0x3F7FFFFF) continue;
    // The sign bit is carried over: 0x3F7FFFFF becomes 0x3F800000 (1.0) and 0xBF7FFFFF becomes
    // 0xBF800000 (-1.0).
    const u32 one = 0x3F800000 | (x & 0x80000000);
    const u32 p = guest_word(memory, s.fighter + 5288);
    const u32 q = guest_word(memory, s.fighter + kFighterBodyModel);
    const u32 places[] = {s.fighter + 1292, s.fighter + 1452, s.fighter + 1464, s.fighter + w::kPositionX,
                          p + 48,           p - 16,           q + kModelMatrixPosition};
    for (u32 at : places) {
      // Compared with the `x` read before the loop, so the test still works after the position
      // itself has been rewritten; a place with other bits is left alone.
      if (memory.in_range(at, 4) && memory.load32(at) == x) memory.store32(at, one);
    }
  }
}

void start_armed_rematch(ReplayModuleState& s, GuestMemory& memory) {
  // Lines are kept by slot and offset, not by address, so they go to wherever the fighter stands
  // now; a line for an empty slot is dropped.
  for (const FighterMemoryLine& line : s.played.fighter_memory) {
    const ObjectSlotWords slot = replay_object_slot(memory, line.slot);
    if (slot.in_use && memory.in_range(slot.fighter + line.offset, line.bytes.size())) {
      restore_words(memory, slot.fighter + line.offset, line.bytes);
    }
  }
  // Runs after the restored lines, which may write the same fields.
  fix_rematch_positions(memory);
  memory.store32(w::kRandomSeed, s.played.seed);
  align_sixty_hz_parity(static_cast<u32>(s.played.phase));
  s.player_state = PlayerState::Playing;
  s.tick = 0;
  s.slots_seen = 0;
  s.pad_code_runs = 0;
  s.last_input_frame = gpu_frame_number();
  reset_live_pad_block();
  log_playing(s);
}

void start_local_rematch(ReplayModuleState& s, GuestMemory& memory) {
  // This has to come first: it moves recording_data into last_match, and the next lines overwrite
  // it. Being forced, it also keeps an undecided match that ran long enough.
  if (s.recording) finish_recorded_match(true);
  ReplayData& d = s.recording_data;
  d = s.setup_template;
  d.recorded = local_time_stamp();
  // begin_armed_battle reads this 1 and waits for the rematch point before it plays; the fighter
  // memory recorded below is what start_armed_rematch then puts back.
  d.start = 1;
  d.seed = guest_word(memory, w::kRandomSeed);
  d.phase = static_cast<i32>(sixty_hz_frame_parity());
  record_fighter_memory(memory, d);
  s.recording = true;
  s.tick = 0;
  s.slots_seen = 0;
  s.decided = false;
  s.finish_countdown = 0;
  s.pad_code_runs = 0;
  s.in_play_ticks = {};
  s.save_offered = false;
  s.last_winner = -1;
  std::cout << "[replay] rematch begins (frame " << gpu_frame_number() << ")\n";
}

}  // namespace

void replay_battle_begins(GuestMemory& memory, u32 site) {
  ReplayModuleState& s = replay_state();
  reset_battle_fields(s, site);
  const auto& links = replay_links();
  if (s.player_state == PlayerState::Armed) {
    begin_armed_battle(s, memory);
  } else if (s.player_state == PlayerState::Idle && links.online_match_from_lobby && links.online_match_from_lobby()) {
    begin_lobby_match(s, memory);
  } else if (s.player_state == PlayerState::Idle) {
    begin_recording(s, memory);
  }
}

void replay_rematch_point(GuestMemory& memory) {
  ReplayModuleState& s = replay_state();
  const u64 frame = gpu_frame_number();
  // Only the first arrival in a frame counts; otherwise a second one in the same frame would
  // already start a local rematch.
  if (frame == s.last_rematch_frame) return;
  s.last_rematch_frame = frame;
  if (s.player_state == PlayerState::ArmedRematch) {
    start_armed_rematch(s, memory);
  } else if (s.player_state == PlayerState::Leaving && s.post_match_choice == 1) {
    s.post_match_choice = 0;
    s.leave_frames = 0;
    force_pad_input(true, 0, 128, 128);
    const auto& links = replay_links();
    if (links.lobby_restart_netplay) links.lobby_restart_netplay();
    // A rematch takes its seed from the game's own random word, where begin_lobby_match gets one
    // from netplay.
    online_versus_begin(memory, guest_word(memory, w::kRandomSeed), true);
  } else if (s.player_state == PlayerState::Idle) {
    // The first arrival belongs to the battle that replay_battle_begins is already recording; the
    // second and later ones each start a rematch.
    if (!s.rematch_point_seen) {
      s.rematch_point_seen = true;
    } else {
      start_local_rematch(s, memory);
    }
  }
}

void finish_recorded_match(bool forced) {
  ReplayModuleState& s = replay_state();
  if (!s.recording || s.player_state != PlayerState::Idle) return;
  s.recording = false;
  ReplayData& d = s.recording_data;
  if (d.inputs.empty()) return;
  if (!s.decided) {
    const u32 most = *std::max_element(s.in_play_ticks.begin(), s.in_play_ticks.end());
    // An undecided match is dropped unless the call is forced and some slot was in play for five
    // seconds: 300 ticks at 60 Hz, 150 at 30 Hz.
    if (!forced || most < 5 * d.rate) return;
    s.decided = true;
    // The index of the last tick: 900 inputs give 899. The empty test above keeps the subtraction
    // from wrapping.
    d.decided = static_cast<u32>(d.inputs.size() - 1);
    d.winner = s.last_winner;
  }
  d.ticks = static_cast<u32>(d.inputs.size());
  d.rounds = rounds_tracker().match_rounds_to_win;
  const auto& host = replay_host_calls();
  d.cpu_level = host.given_cpu_level ? host.given_cpu_level() : -1;
  for (u32 slot = 0; slot < 4; ++slot) {
    bool cpu = false;
    if (host.local_player_is_cpu && host.local_player_is_cpu(slot, cpu)) d.human[slot] = !cpu;
  }
  d.origin = match_origin_name(d);
  set_replay_side_names(d);
  const i32 tier = host.given_cpu_tier ? host.given_cpu_tier() : 0;
  if ((d.side_names[0] == "CPU" || d.side_names[1] == "CPU") && tier > 0) {
    d.cpu_tier = host.ai_tier_name ? host.ai_tier_name(tier) : std::string();
    for (std::size_t side = 0; side < 2; ++side) {
      if (d.side_names[side] == "CPU") d.side_ranks[side] = d.cpu_tier;
    }
  }
  if (host.smart_ai_match_over) host.smart_ai_match_over(d.winner);
  if (s.runtime != nullptr) count_set_match(s.runtime->memory, d.winner);
  s.last_match = std::move(d);
  d = ReplayData{};
  s.last_match_held = true;
  s.last_match_saved = false;
  // Mode 8 is not offered for saving, and a save asked for during it is dropped; autosave does not
  // look at this flag.
  s.save_offered = s.last_match.mode != 8;
  const bool save = s.save_requested && s.save_offered;
  s.save_requested = false;
  std::cout << "[replay] match finished: " << s.last_match.ticks << " ticks, decided at " << s.last_match.decided
            << ", winner "
            << (s.last_match.winner < 0 ? std::string("none") : "side " + std::to_string(s.last_match.winner))
            << " (frame " << gpu_frame_number() << ")\n";
  if (s.autosave || save) save_match_replay();
}

}  // namespace talvok
