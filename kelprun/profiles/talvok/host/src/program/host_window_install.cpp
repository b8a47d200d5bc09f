/*
 * Builds the table of calls through which the GPU side reaches the host window, and hands it over
 * once, complete. The overlay and the present screens are installed first, then presenting and the
 * screen query are set for every run. The calls that need an open window are added only when there
 * is one, so the host must be started before this runs.
 */
#include "talvok/host/host_window_install.h"

#include <iostream>

#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_screens.h"
#include "talvok/host/host_state.h"
#include "talvok/host/netplay_wait_screen.h"
#include "talvok/host_replay_menu/replay_speed.h"
#include "talvok/kernel/virtual_time.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/local_play/local_players.h"
#include "talvok/overlay/install_overlay.h"

namespace talvok {

void install_host_window(kelprun::Runtime& runtime) {
  WindowCalls calls;
  install_overlay(runtime, calls);
  install_present_screens();
  // The training frame rate readout shows the presents of the last second.
  host_feature_hooks().presented_fps = frames_per_second;
  // Without a window the present only opens the screens that can run headless.
  calls.present = [](const PresentedPicture& picture) {
    // The runtime is looked up at each present, and without one the picture is dropped. The inner
    // name hides the install parameter, which the lambda does not capture.
    if (kelprun::Runtime* runtime = host_runtime()) {
      host_present(*runtime, picture.pixels, picture.width, picture.height,
                   {virtual_time(), gpu_frame_number(), replay_speed()}, system_pace_clock(), std::cout);
    }
  };
  calls.host_screen_wanted = [] { return local_assignment_wanted() || online_lobby_wanted(); };
  // Windowless runs hand over the table here, leaving the window calls below as install_overlay
  // left them.
  if (!host_state().window_open) {
    set_window_calls(std::move(calls));
    return;
  }
  calls.window_open = [] { return host_state().window_open; };
  calls.note_present_cost = [] { note_handed_present_cost(); };
  calls.start_vulkan_presenter = [] { return start_vulkan_presenter(); };
  calls.sixty_fps_allowed = [] { return sixty_fps_allowed(); };
  calls.pump_while_waiting = [](bool unstable, bool first) {
    kelprun::Runtime* runtime = host_runtime();
    // Without a runtime the answer is true and nothing is pumped; otherwise the pump's own result
    // is returned.
    return runtime == nullptr || pump_while_waiting(*runtime, unstable, first);
  };
  set_window_calls(std::move(calls));
}

}  // namespace talvok
