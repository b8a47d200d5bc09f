/*
 * Passes switches kept in the host, training and developer state on to the code that draws or
 * plays by them. set_alt_art brings the renderer and the reskin into step with HostState, and
 * refresh_window_title does the same for the camera and training displays before it rebuilds the
 * title.
 */
#include "talvok/host/window_switches.h"

#include <ostream>
#include <string>

#include "talvok/host/host_state.h"
#include "talvok/input/keyboard.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/reskin/reskin.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {

void set_alt_art(bool on, std::ostream& log) {
  HostState& state = host_state();
  ++state.alt_art_switches;
  state.alt_art = on;
  vulkan_set_alt_art(on);
  // Without a runtime only the state and the renderer change.
  if (kelprun::Runtime* runtime = host_runtime()) switch_reskin_art(*runtime, on);
  log << "[host] art: " << (on ? "alternate" : "original") << " (frame " << state.gpu_frame << ")\n";
}

bool alt_art_on() { return host_state().alt_art; }

void refresh_window_title() {
  HostState& state = host_state();
  const DeveloperInput& developer = developer_input();
  set_free_camera(developer.free_camera);
  const TrainingSwitches& training = state.training;
  const LiveSwitches& live = live_switches();
  set_frame_data_display(training.frame_meter);
  set_recording_panel_display(training.recorder_panel);
  set_infinite_spirit(training.infinite_spirit);
  set_training_panel_status(training.time_scale, live.ghost_sparring, live.ghost_count, live.ghost_recording);
  restart_pacing();
  std::string title = state.base_title;
  // With the free camera on, the title reads "TalvokNative  [dev: free camera]", otherwise
  // "TalvokNative  [dev]".
  if (developer.developer_mode) {
    title += "  [dev";
    if (developer.free_camera) title += ": free camera";
    title += "]";
  }
  if (platform::HostWindow* window = host_platform_window()) window->set_title(title);
}

}  // namespace talvok
