/*
 * Keeps the level, modifiers and knowledge record of a computer fighter's state. CpuStart installs
 * a modifier block and candidate list, while CpuRestart clears the record but keeps the list. The
 * level is worked out from the game mode, the control style and, in some modes, a bonus for a
 * fight going badly.
 */
#include "battle/battle_state.h"
#include "battle/btl_cpu_level.h"
#include "battle/btl_vitals.h"
#include "fighters/cpu/cpu_situation.h"
#include "sdk/string.h"

namespace {

// The base of the control styles 35-42, else the player's level.
int32_t style_base(const CpuAiState* s, const FighterObject* f) {
  // Styles 35 to 41 give 32 to 224 in steps of 32; 42 would give 256, past the top level, so it is
  // fixed at 255.
  if (s->style >= 35 && s->style <= 42) return s->style == 42 ? 255 : (s->style - 34) * 32;
  return BtlCpuLevel(f->player);
}

}  // namespace

extern "C" {

// Averages the percents of the conditions named in bits; the first entry for a condition wins.
// With bits 3 and entries of 50 and 120 for conditions 0 and 1, the answer is 85. Conditions
// without an entry are left out, and with none found it is 100.
int32_t CpuModifierLookup(uint32_t bits, const CpuModifierBlock* block, int32_t table) {
  const CpuModifierEntry* entries = table == 1 ? block->six : block->seven;
  const int32_t count = table == 1 ? 6 : 7;
  int32_t sum = 0, found = 0;
  for (int32_t j = 0; j < count; ++j) {
    if ((bits & (1u << j)) == 0) continue;
    for (int32_t e = 0; e < count; ++e) {
      if (entries[e].condition != j) continue;
      sum += entries[e].percent;
      ++found;
      break;
    }
  }
  return found != 0 ? sum / found : 100;
}

void CpuKnowledgeReset(CpuKnowledge* record, const CpuCandidate* list, int32_t keep) {
  // Saved first, because the pointer lies inside the record that memset clears.
  const CpuCandidate* kept = record->candidates;
  memset(record, 0, sizeof *record);
  record->flags = kCpuPatienceOn;
  record->candidates = keep == 0 && list != nullptr ? list : kept;
}

void CpuUpdateLevel(FighterObject* fighter, const FighterObject* opponent, CpuAiState* s) {
  const int32_t mode = GameBattle.game_mode;
  int32_t base = 0, bonus = 0;
  if (mode == 8) {
    base = style_base(s, fighter);
  } else if (mode == 4 || mode == 6 || mode == 10) {
    if (fighter->controller != 1) {
      base = style_base(s, fighter);
    } else {
      base = BtlCpuLevel(fighter->player);
      // This is the level left by the previous update, bonus included, as the new one is stored
      // only at the end.
      if (s->level >= 64) {
        bonus = opponent != nullptr && opponent->rounds_won != 0 ? 16 : 0;
        const float life = BtlLifeRatio(fighter);
        bonus += life <= 0.25f ? 8 : life <= 0.5f ? 4 : life <= 0.75f ? 2 : 0;
      }
    }
  } else {
    base = BtlCpuLevel(fighter->player);
  }
  s->base_level = base;
  s->level_bonus = bonus;
  const int32_t level = base + bonus;
  s->level = level < 0 ? 0 : level > 255 ? 255 : level;
}

void CpuRestart(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  s->held_buttons = 0;
  s->held_frames = 0;
  CpuKnowledgeReset(&s->knowledge, nullptr, 1);
  if (fighter->target != 0) {
    int32_t scale = CpuGetLevel(s) / 16 + 1;
    scale = scale > 16 ? 16 : scale;
    s->knowledge.allowance_base = 10;
    // A level of 128 gives a scale of 9 and an allowance of 90 / 16 = 5; from level 240 up it is
    // the full 10.
    s->knowledge.allowance = 10 * scale / 16;
  }
}

void CpuStart(FighterObject* fighter, const CpuModifierBlock* block, const CpuCandidate* list) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr || block == nullptr || list == nullptr) return;
  s->base_level = s->level = BtlCpuLevel(fighter->player);
  s->level_bonus = 0;
  s->held_buttons = 0;
  s->held_frames = 0;
  s->modifiers = *block;
  CpuKnowledgeReset(&s->knowledge, list, 0);
}

uint32_t CpuFlagsTest(FighterObject* fighter, uint32_t mask) {
  const CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? s->knowledge.flags & mask : 0;
}

void CpuFlagsMask(FighterObject* fighter, uint32_t mask) {
  if (CpuAiState* s = CpuStateOf(fighter)) s->knowledge.flags &= mask;
}

void CpuFlagsSet(CpuAiState* state, uint32_t bits) { state->knowledge.flags |= bits; }

}  // extern "C"
