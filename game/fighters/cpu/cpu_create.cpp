/*
 * Gives fighters their decision state. The assignment pass first rebuilds the slot-indexed object
 * table from the team lists, then creates a state for each object in it whose controller is
 * non-zero.
 */
#include "core/base/game_rand.h"
#include "core/base/heap.h"
#include "fighters/chr_slots.h"
#include "fighters/cpu/cpu_state.h"
#include "fighters/cpu/cpu_tables.h"
#include "sdk/string.h"

namespace {

constexpr CpuPlanRecord kEmptyPlan = {0, 0, kCpuNoPlan};

}  // namespace

extern "C" {

CpuAiState* CpuCreateState(FighterObject* fighter) {
  // A fighter that already has a state gets null back and keeps the old block, so a second
  // assignment pass neither replaces nor leaks it.
  if (fighter == nullptr || fighter->cpu_state != 0) return nullptr;
  auto* state = static_cast<CpuAiState*>(HeapAlloc(&MainHeap, sizeof(CpuAiState)));
  if (state == nullptr) return nullptr;
  memset(state, 0, sizeof *state);
  fighter->cpu_state = reinterpret_cast<uint32_t>(state);
  state->slot = fighter->slot;
  state->fighter = fighter;
  state->flags |= 1;
  state->style = 1;
  // Seeded from the game's generator: the only draw of it a computer player makes.
  state->seed = static_cast<int32_t>(game_rand()) >> 8;
  state->current = state->previous = kEmptyPlan;
  for (CpuPlanRecord& plan : state->queue) plan = kEmptyPlan;
  return state;
}

void CpuAssignStates(void) {
  memset(CpuObjectTable, 0, sizeof CpuObjectTable);
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      FighterObject* object = node->object;
      // Objects with a slot outside the table are skipped; of two with the same slot, the later
      // one stays.
      if (object != nullptr && object->slot >= 0 && object->slot < kObjectSlots) CpuObjectTable[object->slot] = object;
    }
  }
  for (FighterObject* object : CpuObjectTable) {
    if (object != nullptr && object->controller != 0) CpuCreateState(object);
  }
}

}  // extern "C"
