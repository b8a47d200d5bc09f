#include "battle/battle_activity.h"

namespace {

constexpr uint32_t kRemoved = 0x80;  // status word 0

}  // namespace

int32_t BtlIsStopped(const FighterObject* fighter, int32_t withSecond) {
  return fighter->hit_stop != 0 || fighter->stop_counter != 0 || (withSecond != 0 && fighter->second_stop != 0);
}

int32_t BtlIsActive(const FighterObject* fighter, int32_t withSecond) {
  if (fighter == nullptr || (fighter->state_flags & kRemoved) != 0) return 0;
  return BtlIsStopped(fighter, withSecond) ? 0 : 1;
}
