// The fighters a round counts: every object of the four team lists but the companion objects.
#pragma once

#include "fighters/chr_slots.h"
#include "shared/fighter_object.h"

namespace round_fighters {

constexpr uint32_t kCompanion = 0x8;

template <typename Fn>
void for_each(Fn fn) {
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      FighterObject* f = node->object;
      if (f != nullptr && (f->state_flags & kCompanion) == 0) fn(*f);
    }
  }
}

// The first counted fighter of a player; null for none.
inline const FighterObject* of_player(int32_t player) {
  const FighterObject* found = nullptr;
  for_each([&](const FighterObject& f) {
    if (found == nullptr && f.player == player) found = &f;
  });
  return found;
}

}  // namespace round_fighters
