// Of the round outcome only the query of a side with enough rounds.
#include "battle/round_result.h"

#include "battle/battle_state.h"
#include "fighters/chr_slots.h"

namespace {

constexpr int32_t kAnyEnoughRounds = 2;

bool enough_rounds(const FighterObject& f) {
  return static_cast<uint32_t>(f.rounds_won) >= static_cast<uint32_t>(GameBattle.rounds_to_win);
}

}  // namespace

extern "C" int32_t BtlRoundResult(int32_t k) {
  if (k != kAnyEnoughRounds) return 0;
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (const TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr && enough_rounds(*node->object)) return 1;
    }
  }
  return 0;
}
