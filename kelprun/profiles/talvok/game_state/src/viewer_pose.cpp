/*
 * Finds a viewer actor's pose by turning its row into an object slot and reading that fighter's
 * position. A flag kept for the whole process decides how rows map to slots.
 */
#include "talvok/game_state/viewer_pose.h"

#include "talvok/game_state/game_state.h"

namespace talvok {
namespace {

constexpr float kDegreesPerRadian = 57.295776f;

bool& four_actor_flag() {
  static bool on = false;
  return on;
}

}  // namespace

bool four_actor_mode() { return four_actor_flag(); }

void store_four_actor_mode(bool on) { four_actor_flag() = on; }

bool viewer_actor_pose(const kelprun::GuestMemory& memory, int row, ViewerPose& out) {
  const int rows = four_actor_mode() ? 4 : 2;
  if (row < 0 || row >= rows) return false;
  const auto index = static_cast<kelprun::u32>(row);
  const kelprun::u32 slot = four_actor_mode() ? index : side_active_slot(memory, index);
  FighterPosition position;
  if (!fighter_position(memory, slot, position)) return false;
  // Reached only on success, so a refused row leaves out as it was. Facing arrives in radians:
  // half a turn, 3.1416, becomes 180 degrees.
  out = {position.x, position.y, position.z, position.facing * kDegreesPerRadian};
  return true;
}

}  // namespace talvok
