/*
 * Decides from status bits, the camera and the round result whether the fighters are at rest, and
 * changes nothing itself. BtlFightersSettled() picks the rule by kind, and both rules scan the
 * team lists through any_object().
 */
#include "battle/battle_settle.h"

#include "battle/battle_state.h"
#include "battle/round_result.h"
#include "fighters/chr_slots.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr uint32_t kCompanion = 0x8, kBeaten = 0x1000, kOutOfFight = 0x80000;  // +528

template <typename Test>
bool any_object(Test test) {
  // Stops at the first match; empty lists give false.
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr && test(*node->object)) return true;
    }
  }
  return false;
}

bool camera_event() {
  const BattleCamera* cam = BattleCameraCurrent();
  return cam != nullptr && CamIsEventActive(cam) != 0;
}

uint32_t w(const FighterObject& f, int32_t which) { return f.status[which]; }

int32_t round_end_settled() {
  // This bit on any fighter outranks the checks below, camera event included.
  if (any_object([](const FighterObject& f) { return (w(f, kFighterStatus556) & 0x40) != 0; })) return 0;
  // During an event, one fighter with both bits is enough to count as settled.
  if (camera_event()) {
    return any_object([](const FighterObject& f) {
             return (w(f, kFighterStatus532) & 0x2000) != 0 && (w(f, kFighterStatus556) & 0x10) != 0;
           })
               ? 1
               : 0;
  }
  if (BtlRoundResult(2) == 0) return 1;
  const bool moving = any_object([](const FighterObject& f) {
    // Actions 130 and 131 count as being at rest, and companions, beaten fighters and those out of
    // the fight are not waited for.
    return (f.state_flags & (kCompanion | kBeaten | kOutOfFight)) == 0 && f.action != 130 && f.action != 131 &&
           (w(f, kFighterStatus540) & 0x1) == 0;
  });
  return moving ? 0 : 1;
}

}  // namespace

extern "C" int32_t BtlFightersSettled(int32_t kind) {
  switch (kind) {
    case 0:
      return round_end_settled();
    case 1:
    case 2:
      // Unlike kind 0, an active camera event means unsettled here whatever the fighters do.
      if (camera_event()) return 0;
      return any_object([](const FighterObject& f) {
               return (f.state_flags & kCompanion) == 0 && (f.state_flags & kBeaten) != 0 &&
                      (w(f, kFighterStatus532) & 0x600000) == 0;
             })
                 ? 0
                 : 1;
    default:
      return 1;
  }
}
