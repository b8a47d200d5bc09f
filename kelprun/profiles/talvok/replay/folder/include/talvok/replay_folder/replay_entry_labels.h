#pragma once
#include <string>

#include "kelprun/types.h"
#include "talvok/replay_folder/replay_folder.h"

namespace talvok {

// The replay list's badge for the kind of match: its words and colours (0xAARRGGBB).
struct ModeLabel {
  std::string label;
  kelprun::u32 badge_colour = 0;
  kelprun::u32 text_colour = 0;
};

// By the entry's kind, compared exactly; an unknown kind names the game mode in Japanese.
ModeLabel replay_mode_label(const ReplayListEntry& entry);
// The slot's name; without one "P<slot + 1>" for a human, else "CPU".
std::string replay_player_label(const ReplayListEntry& entry, unsigned slot);

}  // namespace talvok
