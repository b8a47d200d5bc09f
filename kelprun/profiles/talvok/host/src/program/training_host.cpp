/*
 * Wires the training tools, the music hooks, the recorder and the smart AI to one runtime. The
 * lambdas hold references to the settings or the guest memory and read them at each call, so a
 * changed setting counts from the next call on, and both objects must outlive the hooks.
 */
#include "talvok/host/training_host.h"

#include "talvok/host/smart_ai_host.h"
#include "kelprun/runtime.h"
#include "talvok/bgm/bgm_replacement.h"
#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/settings/settings_state.h"
#include "talvok/training/recorder.h"
#include "talvok/training/training_setup.h"

namespace talvok {

void install_training_host(kelprun::Runtime& runtime, const SettingsState& settings,
                           const std::filesystem::path& program_folder) {
  install_training_tools(runtime, [&settings] {
    return TrainingSettings{settings.live.rounds_to_win, settings.live.offline_set_format,
                            settings.live.online_nameplates};
  });
  kelprun::GuestMemory& memory = runtime.memory;
  bgm_hooks().final_round_reached = [&memory, &settings] {
    return final_round_reached(memory, settings.live.rounds_to_win);
  };
  bgm_hooks().battle_in_progress = [&memory] { return battle_in_progress(memory); };
  recorder_setup(memory, program_folder);
  install_smart_ai(runtime, settings, program_folder);
}

}  // namespace talvok
