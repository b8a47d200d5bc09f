/*
 * Puts the training tools into their starting state and connects them to the frame loop and the
 * host's hooks. install_training_tools resets the trackers first, then applies the developer
 * switches, then registers callbacks that run later, per frame or on request. Those callbacks hold
 * a reference to the runtime's memory, so the runtime has to outlive them. Settings reach the
 * rounds and set trackers through follow_settings, once at installation and again in the offline
 * set step.
 */
#include "talvok/training/training_setup.h"

#include <algorithm>
#include <optional>

#include "cameras/camera_steps.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/ctrl/controller.h"
#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/online_view.h"
#include "talvok/game_state/rounds_tracker.h"
#include "talvok/gpu/frame_capture_state.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/determinism/determinism.h"
#include "talvok/training/frame_data_step.h"
#include "talvok/training/frame_meter.h"
#include "talvok/training/position_log.h"
#include "talvok/training/position_reset.h"
#include "talvok/training/recorder.h"
#include "talvok/training/sets.h"

namespace talvok {
namespace {

// A developer switch's decimal value within its range; nothing when it is not set.
std::optional<int> clamped(std::optional<std::string_view> text, int lowest, int highest) {
  // An empty value counts as not set. With the range 1 to 300, a value of 0 gives 1 and 900 gives
  // 300.
  if (!text || text->empty()) return std::nullopt;
  return std::clamp(kelprun::read_decimal(*text), lowest, highest);
}

// The developer logs stay open to the end of the run.
OpenFile& meter_log_file() {
  static OpenFile file;
  return file;
}

OpenFile& position_log_file() {
  static OpenFile file;
  return file;
}

// Does nothing unless TALVOK_DEV begins with 1, so the other switches have no effect on their own.
void read_switches() {
  if (!kelprun::env_begins_with("TALVOK_DEV", '1')) return;
  if (const auto hold = clamped(kelprun::env_value("TALVOK_DEV_RESET_HOLD"), 1, 300)) position_reset().hold = *hold;
  // A value of 0 still reaches set_rounds_override, because the optional tests whether a value is
  // present and not whether it is nonzero.
  if (const auto rounds = clamped(kelprun::env_value("TALVOK_DEV_ROUNDS"), 0, 5)) set_rounds_override(*rounds);
  if (const std::string_view path = kelprun::env_text("TALVOK_DEV_POS_LOG"); !path.empty()) {
    // The path is copied into a string because fopen needs a terminating null, which a string_view
    // does not promise. A failed open stores null, and the position log step then writes nothing.
    position_log_file().reset(std::fopen(std::string(path).c_str(), "w"));
    if (std::FILE* file = position_log_file().get()) std::fprintf(file, "%s\n", kPositionLogHeader);
  }
  if (const std::string_view path = kelprun::env_text("TALVOK_DEV_METER_LOG"); !path.empty()) {
    meter_log_file().reset(std::fopen(std::string(path).c_str(), "w"));
    if (std::FILE* file = meter_log_file().get()) {
      std::fprintf(file, "frame,p_startup,p_active,p_recovery,p_state,o_startup,o_active,o_recovery,o_state,p_stunned,"
                         "o_stunned,has_advantage,advantage,attackers\n");
      // The meter gets a plain pointer; ownership stays with the static in meter_log_file, which
      // keeps the file open after this function returns.
      set_meter_log(file);
    }
  }
}

LocalSetState local_set_state() {
  const SetTracker& set = set_tracker();
  return {set.set_length_setting, static_cast<int>(set.active_length), set.wins, set.decided, set.winner, set.p2_is_cpu};
}

}  // namespace

void install_training_tools(kelprun::Runtime& runtime, std::function<TrainingSettings()> settings) {
  reset_position_reset();
  reset_set_tracker();
  reset_rounds_tracker();
  frame_meter() = FrameMeter{};
  reset_training_status();
  // Runs after the resets, so that a hold time from the environment is written to the state they
  // leave behind.
  read_switches();
  kelprun::GuestMemory& memory = runtime.memory;
  // Holds its own copy of the settings function, as the offline set step calls it long after this
  // function has returned.
  const auto follow_settings = [settings] {
    const TrainingSettings now = settings();
    rounds_tracker().rounds_to_win = now.rounds_to_win;
    set_tracker().set_length_setting = now.offline_set_format;
  };
  // Gives both trackers their settings before the first frame step has run.
  follow_settings();
  install_camera_steps(memory);
  set_frame_step(FrameStepName::position_log, [&memory](kelprun::Runtime&, const ShownFramebuffer&) {
    std::FILE* file = position_log_file().get();
    if (file == nullptr) return;
    const GpuState& g = gpu_state();
    write_position_log(file, memory, g.frame_number, g.views.follow, g.matrices.view_matrix, g.matrices.projection_matrix);
  });
  set_frame_step(FrameStepName::start_positions, [&memory](kelprun::Runtime&, const ShownFramebuffer&) {
    capture_start_poses(memory);
  });
  set_frame_step(FrameStepName::position_reset, [&memory](kelprun::Runtime&, const ShownFramebuffer&) {
    apply_training_position_reset(memory, gpu_frame_number());
  });
  set_frame_step(FrameStepName::frame_data_panel, [&memory](kelprun::Runtime&, const ShownFramebuffer&) {
    frame_data_step(memory, gpu_frame_number(), live_switches().frame_data_display, sixty_hz_active());
  });
  set_frame_step(FrameStepName::offline_set, [&memory, follow_settings](kelprun::Runtime&, const ShownFramebuffer&) {
    // Settings are read before the set step, so a set that begins in this frame takes the newest
    // length.
    follow_settings();
    sets_frame_step(memory);
  });
  set_frame_step(FrameStepName::recorders, [](kelprun::Runtime&, const ShownFramebuffer&) {
    recorder_frame(gpu_frame_number());
  });
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.recorder_status = recorder_status;
  hooks.recorder_command = recorder_command;
  hooks.recorder_status_text = recorder_status_text;
  hooks.list_recordings = recorder_recordings;
  hooks.request_training_position_reset = [&memory] { return request_training_position_reset(memory); };
  hooks.local_set = local_set_state;
  hooks.frame_data_readout = frame_data_readout;
  hooks.effective_rounds_to_win = [&memory] { return rounds_to_win_for_mode(memory, rounds_tracker().rounds_to_win); };
  hooks.spectated_battle_showing = [&memory] { return spectated_battle_showing(memory); };
  // Asks for the settings at each query, so a changed nameplate option counts without a new
  // installation.
  hooks.online_nameplates_visible = [&memory, settings] {
    return online_nameplates_visible(memory, {settings().online_nameplates, pad_routine_running(), gpu_frame_number()});
  };
}

}  // namespace talvok
