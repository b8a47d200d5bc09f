#include "talvok/host/host_present.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ostream>
#include <vector>

#include "kelprun/runtime.h"
#include "talvok/host/developer_camera.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/host/window_switches.h"
#include "talvok/host/picture_filters.h"
#include "talvok/settings/settings_apply.h"
#include "talvok/input/host_input_start.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_mods_inputs.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/present_frame.h"
#include "talvok/gpu/vulkan_settings.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

constexpr kelprun::i64 kLateAfterNs = 2'000'000;
constexpr kelprun::i64 kSecondNs = 1'000'000'000;
constexpr double kIntervalOffMs = 4;
constexpr int kNoticeFrames = 30;

// The first present applies the saved full-screen setting (or the one the setup screen ended
// with, then saved) and the saved alternate art.
void apply_saved_window_settings(kelprun::Runtime& runtime, HostState& state, std::ostream& log) {
  if (state.first_present_done) return;
  state.first_present_done = true;
  SettingsState* settings = host_settings();
  if (settings == nullptr) return;
  Settings record = current_settings(*settings);
  if (state.setup_fullscreen >= 0 && (state.setup_fullscreen == 1) != record.fullscreen) {
    record.fullscreen = state.setup_fullscreen == 1;
    apply_settings(runtime, *settings, record);
  }
  set_fullscreen(record.fullscreen, log);
  if (record.alt_art) set_alt_art(true, log);
}

// Developer mode: Ctrl+Shift+J, on the frame it goes down, switches the alternate art.
void alt_art_hot_key(HostState& state, std::ostream& log) {
  if (!developer_input().developer_mode) return;
  const bool down = key_down(vk::kControl) && key_down(vk::kShift) && key_down('J');
  if (down && !state.alt_art_combo_down) set_alt_art(!state.alt_art, log);
  state.alt_art_combo_down = down;
}

// Ctrl+Shift+R, on the frame it goes down: the texture mods are read again at the next texture
// decode, which looks every texture up anew, and the mesh pack at the next draw; refused during
// online versus play.
void texture_reload_hot_key(HostState& state, std::ostream& log) {
  const bool down = key_down(vk::kControl) && key_down(vk::kShift) && key_down('R');
  const bool pressed = down && !state.texture_reload_combo_down;
  state.texture_reload_combo_down = down;
  if (!pressed) return;
  if (const auto& online = texture_mods_inputs().online_versus_active; online && online()) {
    log << "[textures] not reloaded during online versus\n";
    return;
  }
  request_texture_reload();
  request_mesh_reload();
}

// Ctrl+Shift+E, on the frame it goes down: the textures of the fighters loaded lately are
// exported as packs, and the message shown for 4 seconds; refused during online versus play.
void texture_export_hot_key(HostState& state, std::ostream& log) {
  const bool down = key_down(vk::kControl) && key_down(vk::kShift) && key_down('E');
  const bool pressed = down && !state.texture_export_combo_down;
  state.texture_export_combo_down = down;
  if (!pressed) return;
  const TextureModsInputs& inputs = texture_mods_inputs();
  if (inputs.online_versus_active && inputs.online_versus_active()) {
    log << "[texture mods] no export during online versus\n";
    return;
  }
  int written = 0;
  const std::string message = export_loaded_fighters(written);
  if (inputs.show_timed_message) {
    inputs.show_timed_message(message, 4.0);
  } else if (written == 0 && message == "NO FIGHTERS LOADED YET") {
    log << "[texture mods] " << message << "\n";  // the other messages the export has logged
  }
}

// The first present takes the frame meter from the settings into the title.
void apply_saved_title(HostState& state) {
  if (state.title_applied) return;
  state.title_applied = true;
  if (const SettingsState* settings = host_settings()) state.training.frame_meter = settings->live.frame_meter;
  refresh_window_title();
}

// F4 without Alt, on the frame it goes down and outside developer mode: the picture filters on
// or off, saved.
void graphics_hot_key(kelprun::Runtime& runtime, HostState& state, const FrameFacts& facts, std::ostream& log) {
  if (developer_input().developer_mode) return;
  const bool down = key_down(vk::kF1 + 3) && !key_down(vk::kMenu);
  const bool pressed = down && !state.graphics_key_down;
  state.graphics_key_down = down;
  SettingsState* settings = host_settings();
  if (!pressed || settings == nullptr) return;
  Settings record = current_settings(*settings);
  record.graphics = !record.graphics;
  apply_settings(runtime, *settings, record);
  hand_graphics_to_vulkan(settings->live);
  ++state.graphics_toggles;
  show_notice(record.graphics ? "Graphics ON" : "Graphics OFF", kNoticeFrames, facts.gpu_frame);
  log << "[host] graphics " << (record.graphics ? "on" : "off") << " (F4, frame " << facts.gpu_frame << ")\n";
}

void count_late_frame(HostState& state, const PaceContext& frame, kelprun::i64 now0, std::ostream& log) {
  if (!state.inbetween_last || !frame.target_valid) return;
  state.sixty_fps.count_frame(now0 > frame.target_ns + kLateAfterNs, state.frames_presented, state.sixty_fps_held,
                              log);
}

// Negative costs and in-between times are left empty.
void write_present_line(HostState& state, const PaceContext& frame, kelprun::i64 shown, double interval_ms,
                        double game_ms, double cost_ms, double tween_ms) {
  char line[192];
  int n = std::snprintf(line, sizeof line, "%llu,%llu,%.3f,%.3f,%.3f,",
                        static_cast<unsigned long long>(state.frames_presented),
                        static_cast<unsigned long long>(frame.virtual_us),
                        static_cast<double>(shown - state.first_shown_ns) / 1e6, interval_ms, game_ms);
  if (frame.target_valid && state.pacing_enabled) {
    n += std::snprintf(line + n, sizeof line - n, "%.3f,", static_cast<double>(shown - frame.target_ns) / 1e6);
  } else {
    n += std::snprintf(line + n, sizeof line - n, ",");
  }
  if (tween_ms >= 0) {
    n += std::snprintf(line + n, sizeof line - n, "%.3f,", tween_ms);
  } else {
    n += std::snprintf(line + n, sizeof line - n, ",");
  }
  if (cost_ms >= 0) {
    std::snprintf(line + n, sizeof line - n, "%.3f\n", cost_ms);
  } else {
    std::snprintf(line + n, sizeof line - n, "\n");
  }
  *state.present_log << line;
}

// The pacing base and the interval statistics of a shown frame.
void count_shown_frame(HostState& state, PaceContext& frame, kelprun::i64 shown, double cost_ms, double tween_ms) {
  const bool was_valid = state.pacing.valid;
  if (!was_valid) {
    state.pacing.valid = true;
    state.pacing.base_virtual_us = frame.virtual_us;
    state.pacing.base_ns = shown;
    frame.target_valid = false;
  }
  if (state.frames_presented == 0) state.first_shown_ns = shown;
  // An interval needs a frame shown before it on the same base: the first frame and the first
  // after a pacing restart have none, and so no statistics and no present-log line.
  if (state.frames_presented > 0 && was_valid) {
    const double interval_ms = static_cast<double>(shown - state.last_shown_ns) / 1e6;
    // Signed: a restored snapshot goes back in virtual time.
    const double game_ms =
        static_cast<double>(static_cast<kelprun::i64>(frame.virtual_us - state.last_virtual_us)) / 1e3;
    const double off = std::fabs(interval_ms - game_ms);
    ++state.intervals_compared;
    if (off > kIntervalOffMs) ++state.intervals_off;
    state.worst_interval_diff_ms = std::max(state.worst_interval_diff_ms, off);
    if (state.present_log) write_present_line(state, frame, shown, interval_ms, game_ms, cost_ms, tween_ms);
  }
  ++state.frames_presented;
  state.last_shown_ns = shown;
  state.last_virtual_us = frame.virtual_us;
}

// Into the viewport, black around it; linear scaling where the viewport is narrower.
// Vulkan shows the handed-over pictures on the present thread; its entry points take the
// renderer's own lock.
// Counts the presents that failed in a row, from either thread.
class VulkanPicturePresenter : public PicturePresenter {
 public:
  void present(const kelprun::u32* pixels, int width, int height, const platform::WindowRect& viewport) override {
    const bool shown = vulkan_present(pixels, width, height, viewport.left, viewport.top,
                                      viewport.right - viewport.left, viewport.bottom - viewport.top);
    failed_in_a_row_ = shown ? 0 : failed_in_a_row_ + 1;
  }
  int failed_in_a_row() const { return failed_in_a_row_; }
  void reset() { failed_in_a_row_ = 0; }

 private:
  std::atomic<int> failed_in_a_row_{0};
};

VulkanPicturePresenter& vulkan_picture_presenter() {
  static VulkanPicturePresenter presenter;
  return presenter;
}

void show_in_viewport(platform::HostWindow& window, const kelprun::u32* pixels, int width, int height) {
  const platform::WindowRect& viewport = host_state().viewport;
  if (host_state().vulkan_presenting) {
    vulkan_picture_presenter().present(pixels, width, height, viewport);
    return;
  }
  const bool shrinks = viewport.right - viewport.left < width;
  window.present(pixels, width, height, viewport,
                 shrinks ? platform::ScaleFilter::linear : platform::ScaleFilter::nearest);
}

// Three failed presents in a row, or a lost device, and the window would stay black for the
// rest of the run: with no picture pending, the renderer stops and the window's own present
// shows what software draws.
constexpr int kFailedPresentsLimit = 3;

void give_up_failing_presenter(kelprun::Runtime& runtime, HostState& state, std::ostream& log) {
  if (!state.vulkan_presenting) return;
  VulkanPicturePresenter& presenter = vulkan_picture_presenter();
  if (presenter.failed_in_a_row() < kFailedPresentsLimit && !vulkan_device_lost()) return;
  wait_last_present();
  log << "[host] the Vulkan presenter failed " << presenter.failed_in_a_row()
      << " times in a row or lost its device: it is stopped, and the software renderer draws from here on\n";
  vulkan_given_up(runtime);
  set_picture_presenter(nullptr, system_pace_clock());
  vulkan_stop();
  state.vulkan_presenting = false;
  state.inbetween_last = false;
  presenter.reset();
}

// The game frame's time between two 60 fps pictures, in nanoseconds at the given speed (tenths).
kelprun::i64 half_frame_ns(int speed) { return static_cast<kelprun::i64>(166830 / std::max(speed, 1)) * 1000; }

// The 60 fps mode: the in-between picture is shown now and the frame's own picture is handed
// to the present thread for half a game frame later. The in-between picture's time since the
// first picture in milliseconds, or -1 when there is none to show this frame.
double show_in_between(HostState& state, PaceContext& frame, const kelprun::u32* pixels, int width, int height,
                     int speed, PaceClock& clock) {
  platform::HostWindow* window = host_platform_window();
  if (!state.vulkan_presenting || pixels == nullptr || window == nullptr || !frame.target_valid ||
      !state.pacing_enabled || present_handoff() == nullptr || !show_native_frame(true)) {
    return -1;
  }
  show_in_viewport(*window, pixels, width, height);
  const kelprun::i64 shown = clock.now_ns();
  note_present_time(shown);
  show_native_frame(false);
  ++state.inbetween_shown;
  state.inbetween_last = true;
  frame.target_ns += half_frame_ns(speed);
  return static_cast<double>(shown - state.first_shown_ns) / 1e6;
}

}  // namespace

void present_picture(const kelprun::u32* pixels, int width, int height) {
  platform::HostWindow* window = host_platform_window();
  if (pixels == nullptr || window == nullptr || width <= 0 || height <= 0) return;
  HostState& state = host_state();
  if (state.vulkan_presenting) {  // the renderer's own passes stand in for the picture filters
    show_in_viewport(*window, pixels, width, height);
    return;
  }
  const SettingsState* settings = host_settings();
  if (settings != nullptr && (state.alt_art || settings->live.graphics)) {
    const auto start = std::chrono::steady_clock::now();
    state.filter_buffer.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ++state.filter_frame;
    picture_filters(pixels, state.filter_buffer.data(), width, height, settings->live, state.alt_art,
                    static_cast<kelprun::u32>(state.filter_frame));
    pixels = state.filter_buffer.data();
    ++state.filter_count;
    state.filter_ms_total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  show_in_viewport(*window, pixels, width, height);
  write_present_shot(pixels, width, height, state.gpu_frame);
}

void present_overlay_picture(const kelprun::u32* pixels, int width, int height) {
  platform::HostWindow* window = host_platform_window();
  if (pixels == nullptr || window == nullptr || width <= 0 || height <= 0) return;
  show_in_viewport(*window, pixels, width, height);
}

void present_menu_canvas(const kelprun::u32* pixels, int width, int height) {
  HostState& state = host_state();
  if (!state.window_open) return;
  dispatch_window_messages();
  if (state.window_closed) return;
  refresh_keyboard_focus();
  if (!state.setup_screen_showing) fullscreen_hotkeys();
  present_overlay_picture(pixels, width, height);
}

bool start_vulkan_presenter() {
  platform::HostWindow* window = host_platform_window();
  HostState& state = host_state();
  state.vulkan_presenting = window != nullptr && vulkan_start(window);
  if (state.vulkan_presenting) set_picture_presenter(&vulkan_picture_presenter(), system_pace_clock());
  return state.vulkan_presenting;
}

void reset_vulkan_present_failures() { vulkan_picture_presenter().reset(); }

void note_present_time(kelprun::i64 time_ns) {
  std::deque<kelprun::i64>& times = host_state().present_times;
  times.push_back(time_ns);
  while (time_ns - times.front() > kSecondNs) times.pop_front();
}

double frames_per_second() { return static_cast<double>(host_state().present_times.size()); }

bool sixty_fps_allowed() { return host_state().sixty_fps.allowed(host_state().frames_presented); }

void toggle_fullscreen(std::ostream& log) {
  SettingsState* settings = host_settings();
  kelprun::Runtime* runtime = host_runtime();
  if (settings == nullptr || runtime == nullptr) return;
  Settings record = current_settings(*settings);
  record.fullscreen = !record.fullscreen;
  apply_settings(*runtime, *settings, record);
  set_fullscreen(record.fullscreen, log);
}

PresentScreens& present_screens() {
  static PresentScreens screens;
  return screens;
}

void set_present_screens(PresentScreens screens) { present_screens() = std::move(screens); }

void host_present(kelprun::Runtime& runtime, const kelprun::u32* pixels, int width, int height,
                  const FrameFacts& facts, PaceClock& clock, std::ostream& log) {
  HostState& state = host_state();
  platform::HostWindow* window = host_platform_window();
  const PresentScreens& screens = present_screens();
  if (!state.window_open || window == nullptr) {
    if (screens.open) screens.open(runtime, pixels, width, height, clock, log);
    return;
  }
  dispatch_window_messages();
  if (state.window_closed) {
    runtime.record_error("The window was closed");
    return;
  }
  state.gpu_frame = facts.gpu_frame;
  PaceContext frame{0, facts.virtual_us, false};
  apply_saved_window_settings(runtime, state, log);
  fullscreen_hotkeys();
  alt_art_hot_key(state, log);
  texture_reload_hot_key(state, log);
  texture_export_hot_key(state, log);
  graphics_hot_key(runtime, state, facts, log);
  apply_saved_title(state);

  const kelprun::i64 now0 = clock.now_ns();
  double cost_ms = wait_last_present();
  if (cost_ms < 0) cost_ms = state.pending_present_cost_ms;
  state.pending_present_cost_ms = -1;
  if (cost_ms >= 0) {
    state.worst_present_cost_ms = std::max(state.worst_present_cost_ms, cost_ms);
    if (cost_ms > 3) ++state.present_costs_over_3ms;
  }
  give_up_failing_presenter(runtime, state, log);
  // The training tools' time scale paces the frames while a training battle runs.
  const int speed = state.training.tools_active ? state.training.time_scale : facts.speed;
  if (state.pacing_enabled) pace_frame(state.pacing, frame, speed, true, clock, log);
  count_late_frame(state, frame, now0, log);
  state.inbetween_last = false;
  host_input_frame();
  const auto& viewer_free_camera = host_feature_hooks().viewer_free_camera;
  if (developer_input().free_camera || (viewer_free_camera && viewer_free_camera())) free_camera_keys();
  if (screens.open && !screens.open(runtime, pixels, width, height, clock, log)) return;
  if (host_menu_keys_frame() && screens.training_menu &&
      !screens.training_menu(runtime, pixels, width, height, clock, log)) {
    return;
  }

  bool handed = true;
  KeyboardInput& keys = keyboard_input();
  if (keys.close_prompt_requested && screens.close_prompt) {
    keys.close_prompt_requested = false;
    if (!screens.close_prompt(runtime, pixels, width, height, clock, log)) return;
    handed = false;
  }
  const double tween_ms = show_in_between(state, frame, pixels, width, height, speed, clock);
  if (tween_ms >= 0 && handed) {
    present_handoff()->hand_over({frame.target_ns, pixels, width, height, state.viewport});
  } else {
    present_picture(pixels, width, height);
  }
  const kelprun::i64 shown = clock.now_ns();
  if (pixels != nullptr) note_present_time(shown);
  const bool was_valid = state.pacing.valid;
  count_shown_frame(state, frame, shown, cost_ms, tween_ms);
  if (!state.pacing_enabled && was_valid) pace_frame(state.pacing, frame, speed, false, clock, log);
  if (screens.after_present) {
    screens.after_present(runtime, pixels, width, height, clock, log, [pixels, width, height](int) {
      present_picture(pixels, width, height);
    });
  }
  if (developer_input().developer_mode && !state.window_closed) follow_camera_keys(log);
}

}  // namespace talvok
