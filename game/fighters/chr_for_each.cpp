// The visit over the battle's objects, through the team lists.
#include "fighters/chr_for_each.h"

#include "fighters/chr_slots.h"

extern "C" {

void ChrForEach(ChrVisitFn fn, uint32_t user) {
  if (fn == nullptr) return;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr) fn(node->object, user);
    }
  }
}

}  // extern "C"
