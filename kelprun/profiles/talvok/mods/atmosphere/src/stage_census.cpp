/*
 * Reads the stage id and the four fighter slots out of guest RAM. A fighter is present when its
 * position and both record words can be read and its play word is not 0. Its glow jumps to 1
 * during a glowing action and afterwards falls by 1/150 a census. The glow is carried from one
 * call to the next, so the caller has to pass the same CensusFighters each time.
 */
#include "talvok/stage_look/stage_census.h"

#include <algorithm>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/game_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kPlayWord = 544;
constexpr u32 kActionWord = 1512;
constexpr float kGlowFade = 1.0f / 150.0f;

bool glowing_action(u32 action) { return action == 54 || (action >= 386 && action <= 389); }

}  // namespace

u32 census_stage_id(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_STAGE_WORD, 4)) return 0;
  return memory.load32(TALVOK_GUEST_STAGE_WORD);
}

void census_fighters(const kelprun::GuestMemory& memory, bool first_census, CensusFighters& fighters) {
  for (u32 i = 0; i < 4; ++i) {
    fighters.present[i] = false;
    FighterPosition position;
    const u32 record = object_slot(memory, i).object;
    // Both words are tested: a record just below the end of RAM may hold one and not the other.
    const bool readable = fighter_position(memory, i, position) && memory.in_range(record + kActionWord, 4) &&
                          memory.in_range(record + kPlayWord, 4);
    if (!readable || memory.load32(record + kPlayWord) == 0) {
      fighters.glow[i] = 0;
      continue;
    }
    fighters.present[i] = true;
    fighters.position[i] = {position.x, position.y, position.z};
    if (glowing_action(memory.load32(record + kActionWord))) {
      fighters.glow[i] = 1;
    } else {
      // A glow of 0.001 less 1/150 would be negative, so it stops at 0; the first census ignores
      // what the struct held.
      fighters.glow[i] = first_census ? 0 : std::max(fighters.glow[i] - kGlowFade, 0.0f);
    }
  }
}

}  // namespace talvok
