/*
 * Owns the host's window, state and present thread in one static HostShell, and takes them from
 * start to shutdown. init_host starts sound and input, opens the window and then connects what
 * depends on it. While the program runs, dispatch_window_messages turns window events into
 * HostState fields, which other code reads or takes away. shutdown_host stops the services, then
 * the present thread, then the renderer, and prints the report last. The host can also run with no
 * window, so the functions here that use the window check for null.
 */
#include "talvok/host/host_state.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "kelprun/env.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_sound.h"
#include "talvok/host/address_text.h"
#include "talvok/vulkan/vulkan_renderer.h"
#include "talvok/host/window_viewport.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/host_input_start.h"
#include "talvok/input/keyboard.h"
#include "talvok/platform/host_pads.h"
#include "talvok/platform/sdl_host_window.h"
#include "talvok/platform/sdl_keys.h"

namespace talvok {
namespace {

// The window and the hand-off are owned; runtime and settings are borrowed and have to outlive
// their use here. Members are destroyed in reverse order, so the hand-off joins its thread before
// the window goes.
struct HostShell {
  HostState state;
  std::unique_ptr<platform::HostWindow> window;
  kelprun::Runtime* runtime = nullptr;
  SettingsState* settings = nullptr;
  HostServices services;
  std::filesystem::path dev_file;
  std::unique_ptr<PresentHandoff> handoff;
  HostInputEnvironment input_environment;  // read once by the input's start
};

HostShell& shell() {
  // Built at the first call, so it is ready for whichever code asks first, whatever the start
  // order of other statics.
  static HostShell host;
  return host;
}

// Only the first character counts: "10" passes for '1', while an unset or empty value matches
// nothing.
bool begins_with(const std::optional<std::string>& value, char c) { return value && !value->empty() && (*value)[0] == c; }
bool set_not_empty(const std::optional<std::string>& value) { return value && !value->empty(); }

constexpr const char* kPresentLogHeader =
    "frame,virtual_us,shown_ms,interval_ms,game_interval_ms,late_ms,tween_ms,frame_before_late_ms\n";

// A decimal value as the C library reads it: leading blanks and a sign allowed, 0 when none.
int scale_value(const std::string& text) { return std::atoi(text.c_str()); }

// What the keyboard asks of the window once it is open.
void run(const std::function<void()>& service) {
  // Calling an empty std::function throws, so a caller may leave out services it does not need.
  if (service) service();
}

// This machine's sound and controllers, and the input read from the process's environment.
HostServices machine_services() {
  HostServices services;
  services.start_sound = [] { start_host_sound(); };
  // Keeps the environment in the shell, because start_window_input uses the same reading later;
  // this service therefore has to run first.
  services.start_input = [] {
    shell().input_environment = host_input_environment();
    init_host_input(shell().input_environment);
  };
  // The path is looked up when the service runs, so set_dev_file_path has to be called before
  // init_host to take effect.
  services.start_window_input = [] {
    init_host_input_window(shell().input_environment, start_host_pads, dev_file_path());
  };
  services.open_sound_device = [] { open_host_sound_device(); };
  services.stop_sound = [] { stop_host_sound(); };
  services.stop_pads = [] { stop_host_pads(); };
  return services;
}

const char* on_off(bool on) { return on ? "on" : "off"; }

void print_window_report(const HostState& state, std::ostream& log) {
  log << "Host window: " << state.frames_presented << " frames presented, clock restarted "
      << state.pacing.clock_restarts << " times for running late, " << keyboard_input().key_press_count
      << " button presses from the keyboard or key script, settings menu opened " << state.settings_menu_opened
      << " times with " << state.settings_menu_changes << " changes; fullscreen " << on_off(state.fullscreen_active)
      << " at exit, switched " << state.fullscreen_switches << " times\n";
  log << "  pacing: "
      << (state.pacing_enabled ? "each frame shown at its time" : "each frame shown when drawn (TALVOK_PACING=0)")
      << "; " << state.intervals_off << " of " << state.intervals_compared
      << " frames came more than 4 ms sooner or later after the one before than in the game, the worst "
      << state.worst_interval_diff_ms << " ms\n";
  log << "  60 fps: " << state.inbetween_shown << " in-between pictures shown, held at 30 fps "
      << state.sixty_fps.count << " times for frames not ready in time; the frames after them were on the screen "
      << state.worst_present_cost_ms << " ms late at the worst, " << state.present_costs_over_3ms
      << " of them more than 3 ms\n";
  // Without this check a run with no filtered pictures would divide by zero.
  if (state.filter_count > 0) {
    log << "  graphics (software renderer): " << state.filter_ms_total / static_cast<double>(state.filter_count)
        << " ms CPU time a picture over " << state.filter_count << " pictures\n";
  }
  log << host_controller_report(true);
  const TrainingSwitches& t = state.training;
  // The time scale is held in tenths: 15 prints as 1.5x.
  log << "  training: time scale " << t.time_scale / 10 << "." << t.time_scale % 10 << "x at exit, changed "
      << t.time_scale_changes << " times; paused " << t.pauses << " times, " << t.frames_stepped
      << " single frames stepped; " << t.sound_blocks_not_played << " sound blocks not played; meter switched "
      << t.frame_meter_switches << " times; " << t.position_resets << " position resets; " << t.overlay_clicks
      << " clicks on the training overlay\n";
  const DeveloperInput& developer = developer_input();
  if (developer.developer_mode) {
    log << "  developer mode: free camera " << on_off(developer.free_camera) << " at exit, switched "
        << developer.free_camera_switches << " times, moved on " << developer.free_camera_moved_frames << " frames\n";
  }
}

// The hooks look the shell up at each call, so they follow a window that is replaced or removed.
// The fullscreen hook keeps a reference to log, so that stream has to live until reset_host clears
// the hooks.
void connect_window_input(std::ostream& log) {
  HostInputHooks& hooks = host_input_hooks();
  hooks.window_open = [] { return shell().state.window_open; };
  hooks.window_foreground = [] { return shell().window != nullptr && shell().window->has_focus(); };
  hooks.toggle_fullscreen = [&log] { toggle_fullscreen(log); };
  hooks.presented_frames = [] { return shell().state.frames_presented; };
  hooks.system_key_name = [](int key) { return system_key_name(key); };
}

}  // namespace

HostWindowEnvironment host_window_environment() {
  using kelprun::env_string;
  // The values fill the structure by position, so their order has to match the order of its
  // fields.
  return {env_string("TALVOK_WINDOW"),       env_string("TALVOK_WINDOW_SCALE"), env_string("TALVOK_VIEWER"),
          env_string("TALVOK_PACING"),       env_string("TALVOK_PRESENT_LOG"),  env_string("TALVOK_MENU_SHOT_DIR"),
          env_string("TALVOK_PRESENT_SHOTS"), env_string("TALVOK_SHOT_RAW"),    env_string("TALVOK_DEV"),
          env_string("TALVOK_DEV_TWEEN_HOLD")};
}

HostState& host_state() { return shell().state; }
platform::HostWindow* host_platform_window() { return shell().window.get(); }
kelprun::Runtime* host_runtime() { return shell().runtime; }
SettingsState* host_settings() { return shell().settings; }

void set_dev_file_path(const std::filesystem::path& path) { shell().dev_file = path; }
const std::filesystem::path& dev_file_path() { return shell().dev_file; }

// Takes the host apart in order of dependence: first the hooks that reach into the window, then
// the hand-off, whose destructor waits for its thread, and only then the window. The developer
// file path is kept, so it can be set ahead of init_host.
void reset_host() {
  HostInputHooks& hooks = host_input_hooks();
  hooks.window_open = {};
  hooks.window_foreground = {};
  hooks.toggle_fullscreen = {};
  hooks.presented_frames = {};
  hooks.system_key_name = {};
  shell().handoff.reset();
  shell().window.reset();
  shell().state = HostState{};
  reset_vulkan_present_failures();
  shell().runtime = nullptr;
  shell().settings = nullptr;
  shell().services = {};
}

void init_host(kelprun::Runtime& runtime, SettingsState& settings, const HostWindowEnvironment& environment,
               const WindowMaker& make_window, std::ostream& log, const HostServices& services) {
  run(services.start_sound);
  // Ends anything left from an earlier host. It empties the shell's services as well, which is why
  // they are stored only afterwards.
  reset_host();
  HostShell& host = shell();
  host.runtime = &runtime;
  host.settings = &settings;
  host.services = services;
  HostState& state = host.state;
  // Runs ahead of the window check, so input is started for a host without a window too.
  run(services.start_input);
  if (set_not_empty(environment.menu_shot_dir)) {
    state.menu_shot_folder = make_shot_folder(*environment.menu_shot_dir, log);
  }
  state.shot_raw = begins_with(environment.shot_raw, '1');
  state.sixty_fps_held = begins_with(environment.developer, '1') && begins_with(environment.tween_hold, '0');
  // An unset, empty or 0 value means no window. The menu shot and raw shot settings above still
  // hold then, but the steps below, the sound device among them, are skipped.
  if (!set_not_empty(environment.window) || begins_with(environment.window, '0')) {
    state.window_switched_off = true;
    return;
  }

  // The window stays in this local until it is fully created. A failure on the way destroys it and
  // leaves host.window null and window_open false, with the reason in window_error.
  std::unique_ptr<platform::HostWindow> window = make_window();
  std::string error;
  if (!window->start(error)) {
    log << "[host] could not create the window\n";
    state.window_error = error;
    return;
  }
  if (environment.window_scale) {
    // The display size is asked for only after start has succeeded, and the wanted scale is
    // bounded by it. An unset variable leaves the state's own scale.
    state.window_scale = bounded_window_scale(scale_value(*environment.window_scale), window->usable_display_size(), log);
  }
  state.base_title = begins_with(environment.viewer, '1') ? "Talvok Model Viewer" : "TalvokNative";
  if (!window->create(state.base_title, state.window_scale * kPictureWidth, state.window_scale * kPictureHeight,
                      error)) {
    log << "[host] could not create the window\n";
    state.window_error = error;
    return;
  }
  // The window is stored and marked open before the hooks and window input are set up, since both
  // may ask for it.
  host.window = std::move(window);
  state.window_open = true;
  connect_window_input(log);
  run(services.start_window_input);
  if (developer_input().developer_mode) {
    log << "[host] developer mode: free camera " << on_off(developer_input().free_camera) << ", settings in "
        << host.dev_file.string() << "\n";
  }
  // Reads the client size through the shell, so it has to follow the move above.
  update_viewport();
  if (begins_with(environment.pacing, '0')) state.pacing_enabled = false;
  if (set_not_empty(environment.present_log)) {
    auto file = std::make_unique<std::ofstream>(*environment.present_log);
    // A log that cannot be opened is reported and left out; the host runs on without it.
    if (*file) {
      *file << kPresentLogHeader;
      state.present_log = std::move(file);
    } else {
      log << "[host] could not create " << *environment.present_log << "\n";
    }
  }
  if (environment.present_shots) state.present_shots = parse_present_shots(*environment.present_shots, log);
  // An empty folder part is accepted here and means the current folder.
  if (state.present_shots) state.present_shot_folder = make_shot_folder(state.present_shots->folder, log);
  run(services.open_sound_device);
}

void init_host(kelprun::Runtime& runtime, SettingsState& settings) {
  init_host(runtime, settings, host_window_environment(), platform::make_sdl_host_window, std::cout,
            machine_services());
}

// Sound and controllers are stopped whether or not a window was opened. The window is not
// destroyed here: it stays until reset_host or the end of the process.
void shutdown_host(std::ostream& log) {
  HostShell& host = shell();
  run(host.services.stop_sound);
  run(host.services.stop_pads);
  HostState& state = host.state;
  if (!state.window_open) {
    log << host_controller_report(false);
    return;
  }
  // Lets the last picture be shown and joins the present thread, which must not call a renderer
  // that vulkan_stop has taken down.
  if (host.handoff) host.handoff->stop();
  if (state.vulkan_presenting) {
    set_picture_presenter(nullptr, system_pace_clock());  // no present thread outlives the renderer
    vulkan_stop();
    state.vulkan_presenting = false;
  }
  // Closing the file writes out its buffered lines.
  state.present_log.reset();
  print_window_report(state, log);
}

void shutdown_host() { shutdown_host(std::cout); }

// The old hand-off is destroyed first, which joins its thread, so two present threads never run
// side by side. A null presenter leaves the host with no hand-off.
void set_picture_presenter(PicturePresenter* presenter, PaceClock& clock) {
  shell().handoff.reset();
  if (presenter != nullptr) shell().handoff = std::make_unique<PresentHandoff>(*presenter, clock);
}

PresentHandoff* present_handoff() { return shell().handoff.get(); }

// Blocks until the handed picture is shown. Gives -1 when there is no hand-off or its last cost
// was already taken.
double wait_last_present() { return shell().handoff ? shell().handoff->wait_last_present() : -1; }

void note_handed_present_cost() {
  const double cost = wait_last_present();
  // A negative cost means nothing new was measured, so a pending value is kept.
  if (cost >= 0) shell().state.pending_present_cost_ms = cost;
}

void dispatch_window_messages() {
  HostShell& host = shell();
  if (host.window == nullptr) return;
  std::vector<platform::WindowEvent> events;
  host.window->poll_events(events);
  HostState& state = host.state;
  using Kind = platform::WindowEvent::Kind;
  for (const platform::WindowEvent& event : events) {
    switch (event.kind) {
      // Stays set once it is seen; pump_window_messages returns false from then on.
      case Kind::close: state.window_closed = true; break;
      // There is room for one click, so the last of several in a batch wins. It falls through
      // because a click also tells where the pointer is.
      case Kind::left_click:
        state.clicked = true;
        state.click_x = event.x;
        state.click_y = event.y;
        state.click_count = event.clicks;
        [[fallthrough]];
      case Kind::pointer_moved:
        state.pointer_inside = true;
        state.pointer_x = event.x;
        state.pointer_y = event.y;
        break;
      case Kind::pointer_left: state.pointer_inside = false; break;
      // Steps add up across events until their reader takes them.
      case Kind::wheel: state.wheel_steps += event.steps; break;
      case Kind::text: append_typed_text(state.typed_text, event.text); break;
    }
  }
}

void append_typed_text(std::string& typed, const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Drops control characters and keeps bytes from 128 up, so UTF-8 letters survive: a, tab, b
    // becomes ab. Without the unsigned cast those bytes could be negative and be lost.
    if (byte > 31 && byte != 127) typed.push_back(c);
  }
}

std::string take_typed_text() {
  std::string typed;
  // The swap leaves the stored text empty, so typed characters are handed out once.
  typed.swap(shell().state.typed_text);
  return typed;
}

bool pump_window_messages() {
  dispatch_window_messages();
  if (shell().state.window_closed) return false;
  // Comes after the events are read, and is skipped once the window is closed.
  fullscreen_hotkeys();
  return true;
}

void end_host_screen() {
  KeyboardInput& keyboard = keyboard_input();
  keyboard.escape_latched = true;
  // Sets all 32 bits, whatever keys are really down.
  keyboard.held_mask = 0xFFFFFFFFu;
  restart_pacing();
}

void update_viewport() {
  HostState& state = shell().state;
  // Without a window a default size is passed on.
  const platform::WindowSize client = shell().window ? shell().window->client_size() : platform::WindowSize{};
  state.viewport = picture_viewport(state.window_scale, state.fullscreen_active, client);
}

void restart_pacing() { shell().state.pacing.valid = false; }

void set_fullscreen(bool on, std::ostream& log) {
  HostState& state = shell().state;
  platform::HostWindow* window = shell().window.get();
  // Asking for the mode already in use does nothing, so fullscreen_switches counts real changes.
  if (window == nullptr || on == state.fullscreen_active) return;
  window->set_fullscreen(on);
  ++state.fullscreen_switches;
  // Has to be set before update_viewport, which reads it to place the picture.
  state.fullscreen_active = on;
  update_viewport();
  restart_pacing();
  const platform::WindowSize client = window->client_size();
  const platform::WindowRect& v = state.viewport;
  log << "[host] fullscreen " << (on ? "on" : "off") << ": client area " << client.width << "x" << client.height
      << ", picture " << (v.right - v.left) << "x" << (v.bottom - v.top) << " at " << v.left << "," << v.top << "\n";
}

void error_box(const std::string& text) {
  // An error may come before a window exists or after its creation failed, so there is a way to
  // show it without one.
  if (platform::HostWindow* window = shell().window.get()) {
    window->error_box("TalvokNative", text);
  } else {
    platform::show_error_box_without_window("TalvokNative", text);
  }
}

std::string clipboard_text() {
  platform::HostWindow* window = shell().window.get();
  if (window == nullptr) return {};
  std::string text = window->clipboard_text();
  trim_pasted_text(text);
  return text;
}

}  // namespace talvok
