#pragma once
#include <vector>

#include "talvok/gpu/frame_capture_state.h"
#include "talvok/gpu/gpu_switches.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

struct ShownFramebuffer;

// The developer switches of the steps, read by install_developer_steps.
struct DeveloperTools {
  std::vector<FighterPoke> pokes;
  OpenFile object_log;
  bool object_log_all = false;  // all four slots, not only the sides' active ones
  bool infinite_spirit = false;
};

DeveloperTools& developer_tools();

void object_log_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown);
void infinite_spirit_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown);
void fighter_poke_step(kelprun::Runtime& runtime, const ShownFramebuffer& shown);

}  // namespace talvok
