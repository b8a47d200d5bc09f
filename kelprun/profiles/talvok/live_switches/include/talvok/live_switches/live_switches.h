#pragma once
#include <array>
#include <string>
#include <string_view>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The online battle-royale view lean: the GE's view executor subtracts the offsets from the
// view translation's x and y while it is on; the lean's own step moves them once a frame.
struct ViewLean {
  bool on = false;
  kelprun::i32 leaning_slot = -1;
  std::array<float, 2> offsets{};
};

// The last input the camera-relative controls saw, for the developer's position log: the raw
// and the turned d-pad bits, then the raw and the turned stick (x, y each, -1 to 1).
struct RelativeInput {
  std::array<kelprun::u16, 2> words{};
  std::array<float, 4> numbers{};
};

// The run-time switches other host features set for the renderer and the overlay to read.
// Each has one writer below; the readers keep to reading.
struct LiveSwitches {
  std::string notice;  // shown by the overlay until the GPU frame reaches notice_end_frame
  kelprun::u64 notice_end_frame = 0;
  std::string popup_hint;
  kelprun::u32 popup_hint_button = 0;

  bool frame_data_display = false;
  int training_time_scale = 10;  // tenths
  bool ghost_sparring = false;
  int ghost_count = 0;
  bool ghost_recording = false;
  bool recording_panel_display = false;
  bool infinite_spirit = false;
  bool spirit_refill = false;  // the model viewer's: both gauges kept full in a training battle

  // The overlay's switches: the input display, the spectator's input history, the viewer
  // caption (empty: none), the pointer over the picture as fractions of its size, the training
  // panel row the stick chose (-1 none), the developer HUD preview and the hide switch.
  bool input_display = false;
  bool spectator_input_history = false;
  std::string overlay_caption;
  float pointer_x = -1;
  float pointer_y = -1;
  int training_panel_row = -1;
  int hud_preview = 0;  // 1 online, 2 set, 3 pause
  bool hide_overlay = false;

  std::string timed_message;  // shown over the menus and the overlay until timed_message_until_ns
  kelprun::i64 timed_message_until_ns = 0;

  bool free_camera = false;
  kelprun::u64 free_camera_steps = 0;
  double fov_focal = 0;  // 0: the game's own field of view
  RelativeInput relative_input;

  int rounds_override = -1;  // -1: the match's own rounds to win
  kelprun::i64 lobby_return_deadline_ns = 0;
  ViewLean view_lean;

  void reset() { *this = LiveSwitches{}; }
};

LiveSwitches& live_switches();

// The notice shows for `frames` frames (none when negative) from `current_frame`.
void show_notice(const std::string& text, int frames, kelprun::u64 current_frame);
bool notice_showing(kelprun::u64 current_frame);
// The hint the overlay draws as a banner; empty clears it.
void set_popup_hint(const std::string& text, kelprun::u32 button);

// What the window title's refresh hands on.
void set_frame_data_display(bool on);
void set_training_panel_status(int time_scale, bool ghost_sparring, int ghost_count, bool ghost_recording);
void set_recording_panel_display(bool on);
void set_input_display(bool on);
void set_overlay_caption(const std::string& text);
void set_overlay_pointer(float x_fraction, float y_fraction);
void set_training_panel_row(int row);
void set_hide_overlay(bool on);
// TALVOK_DEV_HUD_PREVIEW's text: "online" 1, "set" 2, "pause" 3, anything else 0.
int hud_preview_mode(std::string_view text);
// 1 flips the frame data display, 2 the spectator's input history, each with a "[spectate] "
// line saying its new state; any other value does nothing.
void toggle_spectator_overlay(int which);

// The text shows for `seconds` from `now_ns` on the steady clock (0 or less clears it).
void show_timed_message(const std::string& text, double seconds, kelprun::i64 now_ns);
bool timed_message_showing(kelprun::i64 now_ns);
void set_infinite_spirit(bool on);
void set_spirit_refill(bool on);
// A change zeroes the free camera's step count.
void set_free_camera(bool on);
void note_relative_input(kelprun::u16 raw_dpad, kelprun::u16 turned_dpad, const std::array<float, 4>& sticks);

// Below 0 clears the override; else the value clamped to 0..5.
void set_rounds_override(int rounds);
// For 1 < degrees < 179 the focal factor 1 / tan(degrees / 2) is stored and returned; any
// other value turns the override off and is returned unchanged.
double set_fov_override(double degrees);
// 0 (software) and 1 (Vulkan).
bool renderer_available(int renderer);
// The game's pause word, 0 without a runtime or where the address cannot be read.
kelprun::u32 game_pause_word(const kelprun::Runtime* runtime);
// The lobby was closed at `now_ns`: for 30 seconds the lobby return counts as recent.
void mark_lobby_return(kelprun::i64 now_ns);
bool lobby_return_recent(kelprun::i64 now_ns);

}  // namespace talvok
