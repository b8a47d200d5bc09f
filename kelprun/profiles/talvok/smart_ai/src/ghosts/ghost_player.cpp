/*
 * Loads the ghosts on first use and puts one into a brain's queue as its coming input. A save
 * clears ghosts_loaded, so the next play reads the folder again.
 */
#include "ghosts/ghost_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "brain/smart_ai_state.h"
#include "ghosts/ghost_codec.h"
#include "ghosts/ghost_files.h"

namespace talvok {

using kelprun::u32;

void load_ghosts(SmartAiState& s) {
  s.ghosts = read_ghost_folder(s.base_folder / "ghosts");
  s.ghosts_loaded = true;
  if (!s.ghosts.empty()) {
    std::printf("[smart-ai] %zu ghost(s) loaded from %s\n", s.ghosts.size(),
                (s.base_folder / "ghosts").string().c_str());
  }
}

bool play_ghost(SmartAiState& s, AiBrain& brain, float distance) {
  if (!s.ghosts_loaded) load_ghosts(s);
  if (s.ghosts.empty()) return false;
  // The allowed difference is 1.4 at distance 4 and 0.6 at distance 1, where 35% would leave only
  // 0.35.
  const float window = std::max(0.35f * distance, 0.6f);
  std::vector<const LoadedGhost*> candidates;
  for (const LoadedGhost& ghost : s.ghosts) {
    if (std::fabs(ghost.start_distance - distance) <= window) candidates.push_back(&ghost);
  }
  if (candidates.empty()) {
    for (const LoadedGhost& ghost : s.ghosts) candidates.push_back(&ghost);
  }
  // The fallback above takes the whole non-empty list, so the modulo does not divide by zero.
  const LoadedGhost& ghost = *candidates[ai_draw(brain) % candidates.size()];
  brain.queue.clear();
  append_ghost_words(brain.queue, ghost.rate, ghost.words, ai_tick_scale());
  brain.playing_ghost = true;
  ++brain.stats.ghosts;
  if (s.trace) std::printf("[smart-ai] slot %u plays ghost %s\n", brain.slot, ghost.name.c_str());
  return true;
}

}  // namespace talvok
