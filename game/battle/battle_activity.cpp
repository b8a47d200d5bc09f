/*
 * Answers whether one fighter, or anyone on the team lists, is held in this frame. The
 * single-fighter tests read its stop fields directly, while the field-wide ones share any_listed,
 * which ends at the first match and answers no until the tables are ready.
 */
#include "battle/battle_activity.h"

#include "battle/battle_state.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_tables.h"

namespace {

constexpr uint32_t kRemoved = 0x80, kInputOff = 0x80000;  // status word 0

template <typename Test>
bool any_listed(Test test) {
  if (ChrTablesReady() == 0) return false;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      // A node without an object is stepped over and does not end the list.
      if (node->object != nullptr && test(*node->object)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

// Reads the fighter unchecked, so callers must rule out null first, as BtlIsActive does.
int32_t BtlIsStopped(const FighterObject* fighter, int32_t withSecond) {
  return fighter->hit_stop != 0 || fighter->stop_counter != 0 || (withSecond != 0 && fighter->second_stop != 0);
}

int32_t BtlIsActive(const FighterObject* fighter, int32_t withSecond) {
  if (fighter == nullptr || (fighter->state_flags & kRemoved) != 0) return 0;
  return BtlIsStopped(fighter, withSecond) ? 0 : 1;
}

int BtlAnyHitStop(void) {
  // Removed objects still count here, unlike in BtlAnyStopCounter.
  return any_listed([](const FighterObject& f) { return f.hit_stop != 0; }) ? 1 : 0;
}

int32_t BtlAnyStopCounter(void) {
  return any_listed([](const FighterObject& f) {
           // Only a positive counter counts, whereas BtlIsStopped takes a nonzero one of either
           // sign.
           return (f.state_flags & (kRemoved | kInputOff)) == 0 && f.stop_counter > 0;
         })
             ? 1
             : 0;
}

}  // extern "C"
