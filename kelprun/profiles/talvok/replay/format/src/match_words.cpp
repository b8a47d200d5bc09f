/*
 * Puts replay modes into words and lengthens the controller block list for the reader; an unlisted
 * mode gives "mode" from one function and an empty name from the other.
 */
#include "talvok/replay_format/replay_file.h"

namespace talvok {

// Never shortens: a list that already has count blocks or more stays as it is.
void pad_controller_blocks(ReplayData& data, std::size_t count, const ControllerBlock& block) {
  if (data.controller_blocks.size() < count) data.controller_blocks.resize(count, block);
}

const char* replay_mode_word(kelprun::u32 mode) {
  switch (mode) {
    case 2: return "story";
    case 3: return "duskreach";
    case 4: return "arcade";
    case 5: return "survival";
    case 6: return "versus";
    case 7: return "network";
    case 8: return "training";
    default: return "mode";
  }
}

std::string match_origin_name(const ReplayData& data) {
  switch (data.mode) {
    case 2: return "STORY";
    case 3: return "DUSKREACH";
    case 4: return "ARCADE";
    case 5: return "SURVIVAL";
    case 6:
      // One filled slot without a human is enough; empty slots do not count.
      for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
        if (data.present[slot] && !data.human[slot]) return "CPU_VERSUS";
      }
      return "LOCAL_2P";
    case 8: return "TRAINING";
    default: return {};
  }
}

}  // namespace talvok
