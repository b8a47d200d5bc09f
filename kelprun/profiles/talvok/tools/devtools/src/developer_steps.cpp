/*
 * Holds the one DeveloperTools state that the frame-end steps read, and fills it from the
 * environment before registering those steps.
 */
#include "talvok/devtools/developer_steps.h"

#include <string>

#include "developer_state.h"
#include "kelprun/env.h"
#include "talvok/gpu/frame_steps.h"

namespace talvok {

DeveloperTools& developer_tools() {
  static DeveloperTools tools;
  return tools;
}

void install_developer_steps() {
  DeveloperTools& dev = developer_tools();
  // Starts from defaults, so a second install keeps no switches from the first.
  dev = DeveloperTools{};
  if (kelprun::env_text("TALVOK_DEV").starts_with('1')) {
    if (const std::string_view path = kelprun::env_text("TALVOK_DEV_OBJ_LOG"); !path.empty()) {
      dev.object_log.reset(std::fopen(std::string(path).c_str(), "wb"));
    }
    dev.object_log_all = kelprun::env_text("TALVOK_DEV_OBJ_LOG_ALL") == "1";
    dev.pokes = parse_fighter_pokes(kelprun::env_text("TALVOK_DEV_POKE"));
    dev.infinite_spirit = kelprun::env_text("TALVOK_DEV_INFINITE_SPIRIT").starts_with('1');
  }
  // Installed even without TALVOK_DEV: the steps check their own state, and the spirit step also
  // obeys a live switch.
  set_frame_step(FrameStepName::object_log, object_log_step);
  set_frame_step(FrameStepName::infinite_spirit, infinite_spirit_step);
  set_frame_step(FrameStepName::fighter_pokes, fighter_poke_step);
}

void stop_developer_steps() { developer_tools().object_log.reset(); }

}  // namespace talvok
