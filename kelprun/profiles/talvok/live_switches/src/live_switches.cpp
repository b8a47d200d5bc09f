#include "talvok/live_switches/live_switches.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kelprun/runtime.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kPauseWordAddress = 0x08BB6238;
constexpr kelprun::i64 kLobbyReturnSpanNs = 30'000'000'000;

}  // namespace

LiveSwitches& live_switches() {
  static LiveSwitches switches;
  return switches;
}

void show_notice(const std::string& text, int frames, kelprun::u64 current_frame) {
  live_switches().notice = text;
  live_switches().notice_end_frame = current_frame + static_cast<kelprun::u64>(std::max(frames, 0));
}

bool notice_showing(kelprun::u64 current_frame) {
  return !live_switches().notice.empty() && current_frame < live_switches().notice_end_frame;
}

void set_popup_hint(const std::string& text, kelprun::u32 button) {
  live_switches().popup_hint = text;
  live_switches().popup_hint_button = button;
}

void set_frame_data_display(bool on) { live_switches().frame_data_display = on; }

void set_training_panel_status(int time_scale, bool ghost_sparring, int ghost_count, bool ghost_recording) {
  LiveSwitches& s = live_switches();
  s.training_time_scale = time_scale;
  s.ghost_sparring = ghost_sparring;
  s.ghost_count = ghost_count;
  s.ghost_recording = ghost_recording;
}

void set_dummy_recording_shown(bool on) { live_switches().dummy_recording_shown = on; }
void set_infinite_spirit(bool on) { live_switches().infinite_spirit = on; }

void set_free_camera(bool on) {
  if (live_switches().free_camera == on) return;
  live_switches().free_camera = on;
  live_switches().free_camera_steps = 0;
}

void set_rounds_override(int rounds) { live_switches().rounds_override = rounds < 0 ? -1 : std::min(rounds, 5); }

double set_fov_override(double degrees) {
  if (degrees > 1 && degrees < 179) {
    live_switches().fov_focal = 1 / std::tan(degrees * std::numbers::pi / 360);
    return live_switches().fov_focal;
  }
  live_switches().fov_focal = 0;
  return degrees;
}

bool renderer_available(int renderer) { return renderer == 0 || renderer == 1; }

kelprun::u32 game_pause_word(const kelprun::Runtime* runtime) {
  if (runtime == nullptr || !runtime->memory.in_range(kPauseWordAddress, 4)) return 0;
  return runtime->memory.load32(kPauseWordAddress);
}

void mark_lobby_return(kelprun::i64 now_ns) { live_switches().lobby_return_deadline_ns = now_ns + kLobbyReturnSpanNs; }
bool lobby_return_recent(kelprun::i64 now_ns) { return now_ns < live_switches().lobby_return_deadline_ns; }

}  // namespace talvok
