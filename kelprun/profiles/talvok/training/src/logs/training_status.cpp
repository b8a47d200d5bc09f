/*
 * Watches the fighter on side 1 and derives the last hit, the combo damage, a short state text and
 * the distance to side 0's fighter. Hits are found as rises of that fighter's damage word between
 * updates, so the shared status must be updated every frame; a missed frame starts it afresh.
 */
#include <algorithm>
#include <cmath>

#include "kelprun/guest_memory.h"
#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/training/frame_meter.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kStatusWord = 528;
constexpr u32 kNotCounting = 0x20;
constexpr u32 kActionFlags = 532;
constexpr u32 kPlayState = 544;
constexpr u32 kGuarding = 5;
constexpr u32 kDamage = 636;
constexpr u32 kStunBits = 0x8100000;
constexpr u32 kGuardBit = 0x20000;
constexpr float kAirborneAbove = 0.05f;

void start_afresh(TrainingStatus& status) {
  status.fighter = 0;
  status.last_damage = status.last_hit = status.combo_damage = status.max_combo = 0;
  status.combo_active = false;
  status.idle = 0;
  status.text.clear();
  status.distance = -1;
}

}  // namespace

void update_training_status(const kelprun::GuestMemory& memory, kelprun::u64 frame) {
  TrainingStatus& status = training_status();
  if (status.last_run < 0 || static_cast<kelprun::u64>(status.last_run) + 1 < frame) start_afresh(status);
  // This is stored before the pause test, so a paused game does not count as a gap.
  status.last_run = static_cast<kelprun::i64>(frame);
  if (game_paused(memory)) return;
  const u32 dummy_slot = side_active_slot(memory, 1);
  const std::optional<u32> dummy = side_fighter_object(memory, 1);
  if (!dummy) return;
  const u32 flags = memory.load32(*dummy + kActionFlags);
  const int damage = static_cast<int>(memory.load32(*dummy + kDamage));
  status.counting = (memory.load32(*dummy + kStatusWord) & kNotCounting) == 0;
  // A new fighter's present damage becomes the baseline; otherwise it would count as one large
  // hit.
  if (*dummy != status.fighter) {
    status.fighter = *dummy;
    status.combo_active = false;
    status.last_damage = damage;
  }
  if (status.counting && damage > status.last_damage) {
    status.last_hit = damage - status.last_damage;
    // Damage going 0, 30, 50 within one combo gives hits of 30 and 20 and a combo of 50.
    status.combo_damage = (status.combo_active ? status.combo_damage : 0) + status.last_hit;
    status.combo_active = true;
    status.max_combo = std::max(status.max_combo, status.combo_damage);
    status.idle = 0;
  } else if ((flags & (kStunBits | kGuardBit)) != 0) {
    status.idle = 0;
  } else if (++status.idle == 2 * std::max(frame_meter().rate, 1)) {
    status.combo_active = false;
  }
  // Damage taken while counting is off is absorbed here, so it is not added to a later hit.
  status.last_damage = damage;
  FighterPosition at;
  if (!fighter_position(memory, dummy_slot, at)) return;
  // The order decides overlaps: a stunned fighter in the air reads "Airborne", and guarding wins
  // over both.
  if ((flags & kGuardBit) != 0 || memory.load32(*dummy + kPlayState) == kGuarding) {
    status.text = "Guard";
  } else if (at.y > kAirborneAbove) {
    status.text = "Airborne";
  } else if ((flags & kStunBits) != 0) {
    status.text = "Hit stun";
  } else {
    status.text = "Standing";
  }
  FighterPosition player;
  // Height is left out of the distance, and -1 means that the player's position could not be read.
  status.distance = fighter_position(memory, side_active_slot(memory, 0), player)
                        ? static_cast<float>(std::hypot(at.x - player.x, at.z - player.z))
                        : -1.0f;
}

}  // namespace talvok
