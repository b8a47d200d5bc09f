/*
 * Keeps one process-wide record of display, training and match settings, with the functions that
 * change it and those that ask whether a notice, message or lobby return still holds. The setters
 * write straight into the record that live_switches() returns, so a reader sees a new value at its
 * next access. Notices count in frames, while timed messages and the lobby return count in
 * nanoseconds; the caller passes the current value each time, so setting and asking must use the
 * same clock.
 */
#include "talvok/live_switches/live_switches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kelprun/runtime.h"

namespace talvok {
namespace {

constexpr kelprun::u32 kPauseWordAddress = 0x08BB6238;
constexpr kelprun::i64 kLobbyReturnSpanNs = 30'000'000'000;

}  // namespace

LiveSwitches& live_switches() {
  // Built on the first call and kept until the program ends, so the reference may be held; a reset
  // changes the values in place.
  static LiveSwitches switches;
  return switches;
}

// The end frame is exclusive: 30 frames from frame 100 end at 130, so 100 to 129 show. A negative
// count is raised to 0 before the unsigned cast, as going below frame 0 would wrap to a huge end
// frame.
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

void set_recording_panel_display(bool on) { live_switches().recording_panel_display = on; }
void set_input_display(bool on) { live_switches().input_display = on; }
void set_overlay_caption(const std::string& text) { live_switches().overlay_caption = text; }

void set_overlay_pointer(float x_fraction, float y_fraction) {
  live_switches().pointer_x = x_fraction;
  live_switches().pointer_y = y_fraction;
}

void set_training_panel_row(int row) { live_switches().training_panel_row = row; }
void set_hide_overlay(bool on) { live_switches().hide_overlay = on; }

int hud_preview_mode(std::string_view text) {
  if (text == "online") return 1;
  if (text == "set") return 2;
  if (text == "pause") return 3;
  return 0;
}

void toggle_spectator_overlay(int which) {
  LiveSwitches& s = live_switches();
  if (which == 1) {
    // s refers to the same record the setter writes, so the line printed next already tells the
    // new state.
    set_frame_data_display(!s.frame_data_display);
    std::printf("[spectate] frame data %s\n", s.frame_data_display ? "shown" : "hidden");
  } else if (which == 2) {
    s.spectator_input_history = !s.spectator_input_history;
    std::printf("[spectate] input history %s\n", s.spectator_input_history ? "shown" : "hidden");
  }
}

void show_timed_message(const std::string& text, double seconds, kelprun::i64 now_ns) {
  live_switches().timed_message = text;
  live_switches().timed_message_until_ns = now_ns + static_cast<kelprun::i64>(std::max(seconds, 0.0) * 1e9);
}

bool timed_message_showing(kelprun::i64 now_ns) {
  return !live_switches().timed_message.empty() && now_ns < live_switches().timed_message_until_ns;
}
void set_infinite_spirit(bool on) { live_switches().infinite_spirit = on; }
void set_spirit_refill(bool on) { live_switches().spirit_refill = on; }

void set_free_camera(bool on) {
  // Setting the same value again must keep the step count; only a real change starts it from 0.
  if (live_switches().free_camera == on) return;
  live_switches().free_camera = on;
  live_switches().free_camera_steps = 0;
}

void note_relative_input(kelprun::u16 raw_dpad, kelprun::u16 turned_dpad, const std::array<float, 4>& sticks) {
  live_switches().relative_input = {{raw_dpad, turned_dpad}, sticks};
}

// Any negative value becomes -1, the cleared state, while 0 stays a value of its own; 9 is cut to
// 5.
void set_rounds_override(int rounds) { live_switches().rounds_override = rounds < 0 ? -1 : std::min(rounds, 5); }

double set_fov_override(double degrees) {
  if (degrees > 1 && degrees < 179) {
    // Pi / 360 turns the full angle into half of it in radians: 90 degrees give 1 / tan(45
    // degrees) = 1. Both limits are excluded, and outside them the factor becomes 0 and the
    // argument comes back unchanged.
    live_switches().fov_focal = 1 / std::tan(degrees * std::numbers::pi / 360);
    return live_switches().fov_focal;
  }
  live_switches().fov_focal = 0;
  return degrees;
}

bool renderer_available(int renderer) { return renderer == 0 || renderer == 1; }

kelprun::u32 game_pause_word(const kelprun::Runtime* runtime) {
  // A result of 0 can also mean that there is no runtime or that the word lies outside its memory.
  if (runtime == nullptr || !runtime->memory.in_range(kPauseWordAddress, 4)) return 0;
  return runtime->memory.load32(kPauseWordAddress);
}

void mark_lobby_return(kelprun::i64 now_ns) { live_switches().lobby_return_deadline_ns = now_ns + kLobbyReturnSpanNs; }
bool lobby_return_recent(kelprun::i64 now_ns) { return now_ns < live_switches().lobby_return_deadline_ns; }

}  // namespace talvok
