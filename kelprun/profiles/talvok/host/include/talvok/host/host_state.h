#pragma once
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/present_handoff.h"
#include "talvok/settings/settings_state.h"
#include "talvok/host/sixty_fps_fallback.h"
#include "talvok/host/training_switches.h"
#include "talvok/platform/host_window.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The host's record of the window, the picture rectangle and the counters of presenting and
// pacing. The keyboard's buttons and latches, the developer record and the scripts are the
// host input's.
struct HostState {
  bool window_open = false;
  bool window_switched_off = false;  // TALVOK_WINDOW unset, empty or beginning with 0
  std::string window_error;          // why the window asked for could not be made
  bool window_closed = false;
  bool clicked = false;  // a left click not yet taken
  int click_x = 0;
  int click_y = 0;
  int click_count = 1;       // of the last left click: 2 for a double click
  bool pointer_inside = false;  // the mouse is over the client area
  int pointer_x = 0;
  int pointer_y = 0;
  int wheel_steps = 0;  // wheel notches not yet taken, positive away from the user
  std::string typed_text;  // UTF-8 typed and not yet taken, without control characters or DEL
  int window_scale = 2;

  kelprun::u64 gpu_frame = 0;  // the GPU frame being presented

  bool alt_art = false;
  bool alt_art_combo_down = false;
  bool texture_reload_combo_down = false;
  bool texture_export_combo_down = false;
  kelprun::u64 alt_art_switches = 0;
  bool graphics_key_down = false;
  kelprun::u64 graphics_toggles = 0;

  int filter_frame = 0;
  std::vector<kelprun::u32> filter_buffer;
  double filter_ms_total = 0;
  kelprun::u64 filter_count = 0;

  kelprun::u64 frames_presented = 0;
  PacingBase pacing;
  bool pacing_enabled = true;
  SixtyFpsFallback sixty_fps;
  bool sixty_fps_held = false;  // developer mode with TALVOK_DEV_TWEEN_HOLD=0: never fall back
  kelprun::u64 inbetween_shown = 0;
  bool inbetween_last = false;
  std::deque<kelprun::i64> present_times;
  double pending_present_cost_ms = -1;
  double worst_present_cost_ms = 0;
  kelprun::u64 present_costs_over_3ms = 0;

  std::unique_ptr<std::ofstream> present_log;
  kelprun::i64 first_shown_ns = 0;
  kelprun::i64 last_shown_ns = 0;
  kelprun::u64 last_virtual_us = 0;
  kelprun::u64 intervals_compared = 0;
  kelprun::u64 intervals_off = 0;
  double worst_interval_diff_ms = 0;

  bool vulkan_presenting = false;  // the Vulkan renderer owns the window's pictures
  bool fullscreen_active = false;
  bool first_present_done = false;
  bool title_applied = false;
  int setup_fullscreen = -1;  // what the setup screen ended with (0 or 1); -1: it did not run
  bool setup_screen_showing = false;  // the setup screen owns the window
  platform::WindowRect viewport;
  kelprun::u64 fullscreen_switches = 0;

  std::string base_title = "TalvokNative";
  ShotFolder menu_shot_folder;  // no menu shots without a path
  int menu_shots = 0;
  std::optional<PresentShots> present_shots;
  ShotFolder present_shot_folder;
  bool shot_raw = false;  // screenshots keep the unfiltered picture

  bool sound_paused_by_screen = false;  // a host screen paused the sound device
  bool curtain_dark = false;  // the shown picture is already black: the lobby skips its fade-out

  // The settings pages count these; the exit report prints them.
  kelprun::u64 settings_menu_opened = 0;
  kelprun::u64 settings_menu_changes = 0;
  kelprun::u64 direct_netplay_opened = 0;

  TrainingSwitches training;
};

// The host's environment switches of the window.
struct HostWindowEnvironment {
  std::optional<std::string> window;         // TALVOK_WINDOW
  std::optional<std::string> window_scale;   // TALVOK_WINDOW_SCALE
  std::optional<std::string> viewer;         // TALVOK_VIEWER
  std::optional<std::string> pacing;         // TALVOK_PACING
  std::optional<std::string> present_log;    // TALVOK_PRESENT_LOG
  std::optional<std::string> menu_shot_dir;  // TALVOK_MENU_SHOT_DIR
  std::optional<std::string> present_shots;  // TALVOK_PRESENT_SHOTS
  std::optional<std::string> shot_raw;       // TALVOK_SHOT_RAW
  std::optional<std::string> developer;      // TALVOK_DEV
  std::optional<std::string> tween_hold;     // TALVOK_DEV_TWEEN_HOLD
};
HostWindowEnvironment host_window_environment();

using WindowMaker = std::function<std::unique_ptr<platform::HostWindow>()>;

// The other parts of the host that init_host and shutdown_host start and stop, each in its
// place of their order; an empty one is skipped.
struct HostServices {
  // Closes what an earlier start left open, resets the sound and opens the WAV capture.
  std::function<void()> start_sound;
  // The host controller, the pad and menu scripts.
  std::function<void()> start_input;
  // With the window: the controller library, the key script, the keyboard switch, developer mode.
  std::function<void()> start_window_input;
  std::function<void()> open_sound_device;
  // At exit: the sound report and the sound's files closed; the controller library stopped.
  std::function<void()> stop_sound;
  std::function<void()> stop_pads;
};

HostState& host_state();
// The window of the run; null without one.
platform::HostWindow* host_platform_window();

// Once at start-up: a fresh record and, when TALVOK_WINDOW asks for it, the window of
// `window_scale` x 480 by 272 (bounded to the display) and the switches that come with it.
// Without a window the run is headless. Messages go to `log`.
void init_host(kelprun::Runtime& runtime, SettingsState& settings, const HostWindowEnvironment& environment,
               const WindowMaker& make_window, std::ostream& log, const HostServices& services = {});
// The same with the process's environment, the SDL window, this machine's sound and
// controllers, and standard output.
void init_host(kelprun::Runtime& runtime, SettingsState& settings);
// Drops the window and the record (tests, and the end of a run).
void reset_host();

// The developer settings file read in developer mode.
void set_dev_file_path(const std::filesystem::path& path);
const std::filesystem::path& dev_file_path();

// Once at exit: stops the sound (its report first) and the controllers, then prints the
// window's report, or without a window the host controller's line when it counted anything.
void shutdown_host(std::ostream& log);
void shutdown_host();

// The presenter the present thread shows handed-over pictures with (the Vulkan presenter);
// null takes it away, after the last picture was shown.
void set_picture_presenter(PicturePresenter* presenter, PaceClock& clock);
// Null without a presenter.
PresentHandoff* present_handoff();
// Blocks until no handed-over picture is pending: its cost in milliseconds once, else -1.
double wait_last_present();
// Before a frame is drawn (the frame end's present-cost call): a cost the last hand-off left
// is kept for the present.
void note_handed_present_cost();

// Takes the window's pending events: a close marks the window closed, a left click is kept
// with its count, the pointer's place and the wheel's notches are kept for the host screens.
void dispatch_window_messages();
// The events, then false once the window was closed, else the fullscreen hot keys. Host
// screens call it once a drawn frame.
bool pump_window_messages();
// The typed text appended, its control characters and DEL dropped (the bytes of other UTF-8
// characters are all above 127).
void append_typed_text(std::string& typed, const std::string& text);
// The text typed since the last call.
std::string take_typed_text();
// After a host-drawn screen: Escape latched, every button held until released, pacing
// restarted.
void end_host_screen();

kelprun::Runtime* host_runtime();
SettingsState* host_settings();

// Full screen on or off: the picture's new rectangle, the pacing base cleared, one log line.
void set_fullscreen(bool on, std::ostream& log);
// The picture rectangle of the current state and client area.
void update_viewport();
// The pacing base is cleared: the next frame is shown at once and counts from there.
void restart_pacing();

// A modal error message, "TalvokNative" as caption, owned by the window when there is one.
void error_box(const std::string& text);
// The clipboard's text, trimmed; empty without a window.
std::string clipboard_text();

}  // namespace talvok
