/*
 * Starts the smart CPU with the current settings, then keeps it in step with them from a frame
 * step. The same install connects its training, ghost and tier functions to the host's feature
 * hooks and to the replay module. The values last applied are kept beside the live settings, so
 * that only a real change is passed on.
 */
#include "talvok/host/smart_ai_host.h"

#include <memory>

#include "kelprun/runtime.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/replay/replay_links.h"
#include "talvok/settings/settings_state.h"
#include "talvok/smart_ai/smart_ai.h"

namespace talvok {

void install_smart_ai(kelprun::Runtime& runtime, const SettingsState& settings,
                      const std::filesystem::path& program_folder) {
  // A menu's change reaches the smart AI on the next frame; a developer switch read at the
  // set-up holds until the setting itself changes.
  struct Followed {
    int tier;
    bool ghost_sparring;
  };
  // Shared ownership keeps these values alive after the install returns, and every copy of the
  // frame step sees the same ones.
  auto followed = std::make_shared<Followed>(Followed{settings.live.cpu_difficulty, settings.live.ghost_sparring});
  set_ai_tier(followed->tier);
  set_ghost_sparring(followed->ghost_sparring);
  smart_ai_setup(runtime, program_folder);
  // The settings are held by reference and read each frame, so the record must outlive the frame
  // step.
  const auto follow_settings = [&settings, followed] {
    // The new value is stored and applied in one expression. If the setting goes from 1 to 2,
    // set_ai_tier(2) runs once, and the next frame finds both equal.
    if (settings.live.cpu_difficulty != followed->tier) set_ai_tier(followed->tier = settings.live.cpu_difficulty);
    if (settings.live.ghost_sparring != followed->ghost_sparring) {
      set_ghost_sparring(followed->ghost_sparring = settings.live.ghost_sparring);
    }
  };
  set_frame_step(FrameStepName::smart_ai, [follow_settings](kelprun::Runtime& rt, const ShownFramebuffer&) {
    // Settings are followed first, so a change already counts in this frame's smart_ai_frame and
    // in the panel status after it.
    follow_settings();
    smart_ai_frame(rt);
    set_training_panel_status(live_switches().training_time_scale, ghost_sparring_enabled(), ghost_count(),
                              ghost_recording_active());
  });
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.training_dummy_ai = training_dummy_ai;
  hooks.set_training_dummy_ai = set_training_dummy_ai;
  hooks.ghost_recording_active = ghost_recording_active;
  // The menu and the tools read the outcome from the status line that follows.
  hooks.set_ghost_recording = [](bool on) { set_ghost_recording(on); };
  hooks.ghost_recording_status = ghost_status_text;
  hooks.ai_tier_name = ai_tier_name;
  ReplayHostCalls& host = replay_host_calls();
  host.given_cpu_level = given_cpu_level;
  host.given_cpu_tier = given_cpu_tier;
  host.ai_tier_name = ai_tier_name;
  host.smart_ai_match_over = smart_ai_match_over;
}

}  // namespace talvok
