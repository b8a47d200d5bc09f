/*
 * Owns the single module state, fills it from the environment and connects the replay queries to
 * the hooks of other parts. Setup first resets everything, then stores the runtime and folder,
 * reads the developer switches and installs the hooks. The reset has to come first because it
 * would wipe all that follows it.
 */
#include <cstdlib>
#include <iostream>

#include "kelprun/env.h"
#include "playback.h"
#include "replay_state.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/determinism/determinism.h"
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {
namespace {

// The state is built on the first call, so it exists for any caller however early it runs.
ReplayModuleState& live_state() {
  static ReplayModuleState state;
  return state;
}

// An existing file is emptied. A failed open gives a null file, which callers must test for.
TraceFile open_for_writing(const std::string& path) { return TraceFile(std::fopen(path.c_str(), "w")); }

// "<path>:<first>:<last>", cut at the last two colons so the path may hold one itself.
void setup_script_trace(ReplayModuleState& s, const std::string& value) {
  // The value "a:b.txt:100:200" gives the path "a:b.txt", first 100 and last 200. A colon at
  // position 0 is refused because the second search would then start at position -1, which wraps
  // and searches the whole text again. With fewer than two colons the trace stays off.
  const std::size_t last = value.rfind(':');
  if (last == std::string::npos || last == 0) return;
  const std::size_t first = value.rfind(':', last - 1);
  if (first == std::string::npos) return;
  s.script_trace_first = std::strtoull(value.c_str() + first + 1, nullptr, 10);
  s.script_trace_last = std::strtoull(value.c_str() + last + 1, nullptr, 10);
  s.script_trace = open_for_writing(value.substr(0, first));
  s.script_trace_on = s.script_trace != nullptr;
}

void read_switches(ReplayModuleState& s) {
  s.autosave = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_AUTOSAVE")).starts_with('1');
  s.play_path = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_PLAY"));
  s.arm_path = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_ARM"));
  // An empty switch leaves the default in place, so a missing value is not taken as 0 ticks.
  if (const std::string leave = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_LEAVE")); !leave.empty()) {
    s.leave_after_ticks = std::strtoll(leave.c_str(), nullptr, 10);
  }
  if (const std::string log = developer_switch(kelprun::env_text("TALVOK_DEV_REPLAY_LOG")); !log.empty()) {
    s.input_trace = open_for_writing(log);
  }
  if (const std::string trace = developer_switch(kelprun::env_text("TALVOK_DEV_SCRIPT_TRACE")); !trace.empty()) {
    setup_script_trace(s, trace);
  }
}

}  // namespace

ReplayModuleState& replay_state() { return live_state(); }

std::string developer_switch(std::string_view value) {
  // One master switch governs the rest: without it each value reads as empty, which read_switches
  // treats as not set.
  if (kelprun::env_text("TALVOK_DEV") != "1") return {};
  return std::string(value);
}

void reset_replay_state() {
  // The new value is assigned into the same object, so references from replay_state stay valid,
  // but everything they showed before is gone.
  live_state() = ReplayModuleState{};
  sixty_hz_replay_hooks() = SixtyHzReplayHooks{};
  InputHooks& input = input_hooks();
  input.replay_stream_active = nullptr;
  input.replay_current_tick = nullptr;
  input.game_menu_recent = nullptr;
  input.viewer_battle_active = nullptr;
  host_feature_hooks().replay_stream_active = nullptr;
  host_feature_hooks().replay_menu_showing = nullptr;
}

void replay_setup(kelprun::Runtime& runtime, const std::filesystem::path& default_folder) {
  reset_replay_state();
  ReplayModuleState& s = live_state();
  s.runtime = &runtime;
  s.replay_folder = default_folder;
  if (const std::string_view folder = kelprun::env_text("TALVOK_REPLAY_DIR"); !folder.empty()) {
    // A folder named in the environment takes the place of the caller's default.
    s.replay_folder = std::filesystem::path(std::string(folder));
  }
  read_switches(s);
  // What the 60 Hz rescaling asks while a replay of an older rule set is armed or playing.
  sixty_hz_replay_hooks().replay_player_state = [] { return static_cast<u32>(replay_state().player_state); };
  // The hook reads the state at the time of the question, so it follows whichever replay is loaded
  // then.
  sixty_hz_replay_hooks().armed_replay_sim = [] { return static_cast<u32>(replay_state().played.sim); };
  InputHooks& input = input_hooks();
  input.replay_stream_active = replay_stream_active;
  // This hook is signed, so no stream is given as -1 and not as the all-ones value of
  // replay_current_tick.
  input.replay_current_tick = [] { return replay_stream_active() ? static_cast<i64>(replay_state().tick) : i64{-1}; };
  input.game_menu_recent = game_menu_recent;
  input.viewer_battle_active = [] { return replay_state().viewer_in_battle; };
  host_feature_hooks().replay_stream_active = replay_stream_active;
  host_feature_hooks().replay_menu_showing = replay_menu_showing;
  std::cout << "[replay] replays under " << s.replay_folder.string() << "\n";
}

}  // namespace talvok
