/*
 * Walks a list of candidates and pushes every entry whose condition holds as a plan. The style
 * decides whether an entry goes through the full set of kinds or the simple one, and some full
 * kinds must also win a random roll. The full tests read the target's status words without a null
 * check, so they depend on CpuTestCandidates turning away a fighter with no target.
 */
#include "fighters/cpu/cpu_candidates.h"

#include "battle/battle_state.h"
#include "fighters/chr_status.h"
#include "fighters/cpu/cpu_data_bound.h"
#include "fighters/cpu/cpu_level_tables.h"
#include "fighters/cpu/cpu_plans.h"
#include "fighters/cpu/cpu_situation.h"

namespace {

uint32_t word(const FighterObject* x, int32_t index) { return x->status[index]; }

bool team_battle() { return (GameBattle.round_flags & 0x2) != 0; }

bool full_style(int32_t style) { return style == 1 || (style >= 35 && style <= 42); }

bool all_set(uint32_t word, uint32_t mask) { return (word & mask) == mask; }

}  // namespace

extern "C" {

int32_t CpuCandidateRoll(CpuAiState* s, const CpuCandidate* entry) {
  const CpuKnowledge& k = s->knowledge;
  // Drawn before the chance is known, so every call uses up one random number.
  const int32_t r = CpuRand(s);
  const int32_t table = GameBattle.game_mode == 5 ? kCpuCandidateRollMode5Table : kCpuCandidateRollTable;
  const int32_t m = CpuModifierLookup(entry->conditions, &s->modifiers, 1);
  // A level byte of 6 and a modifier of 100 give 0. Byte 10 with modifier 150 gives 4 * 128 +
  // (4608 - 3072) = 2048. Multiplying before the division keeps the fraction.
  int32_t t = (CpuLevelByte(table, CpuLevelRow(s)) - 6) * 128 + (m * 3072 / 100 - 3072);
  if ((entry->conditions & 0x1) != 0) {
    // A count of 5 is neutral: 7 adds 2048, 3 takes 2048 away.
    if ((k.flags & kCpuAttacksHeld) != 0) t += (k.guard_count - 5) * 1024;
    if ((k.flags & kCpuHitOften) != 0) t += (k.hits_taken - 5) * 1024;
  }
  t = t < 0 ? 0 : t > 0x7FFF ? 0x7FFF : t;
  return r < t ? 1 : 0;
}

int32_t CpuCandidateSimple(FighterObject* f, const CpuCandidate* entry) {
  const auto* o = reinterpret_cast<const FighterObject*>(f->target);
  switch (entry->kind) {
    case 0:
      // In a team battle this passes only when the target has state bit 0x1000; elsewhere it
      // always passes. Passing also restarts the computer player, so the test has a side effect.
      if (team_battle() && !(o != nullptr && (o->state_flags & 0x1000) != 0)) return 0;
      CpuRestart(f);
      return 1;
    // For this kind mask holds a controller number, not bits.
    case 19: return team_battle() && f->controller == static_cast<int32_t>(entry->mask) ? 1 : 0;
    case 63: return team_battle() && f->controller == 0 ? 1 : 0;
    default: return 0;
  }
}

int32_t CpuCandidateFull(FighterObject* f, CpuAiState* s, const CpuCandidate* entry) {
  const auto* o = reinterpret_cast<const FighterObject*>(f->target);
  const CpuKnowledge& k = s->knowledge;
  const uint32_t f532 = word(f, kFighterStatus532);
  switch (entry->kind) {
    case 0: return CpuCandidateSimple(f, entry);
    case 1: return CpuOpponentCommitted(f, o);
    case 2: return CpuDecideAttack(f);
    case 3: return (f532 & 0x100000) != 0 && f->action != 56 && (f532 & 0x2E00000) == 0 ? 1 : 0;
    case 4: return (f532 & 0xE00000) != 0 ? 1 : 0;
    case 5:
      // The roll stands last, so a random number is drawn only when the other conditions hold.
      return CpuIsOpening(f, o, &k) != 0 && (k.flags & (kCpuRepeatsA | kCpuRepeatsB)) == 0 && CpuCandidateRoll(s, entry) != 0;
    case 6: return (word(o, kFighterStatus532) & 0x400) != 0 && CpuCandidateRoll(s, entry) != 0 ? 1 : 0;
    case 7: return (f532 & 0x8) != 0 && (f532 & 0x100000) == 0 ? 1 : 0;
    case 8:
      return (word(o, kFighterStatus532) & 0xE00000) != 0 && (word(o, kFighterStatus552) & 0x10) == 0 &&
                     (word(o, kFighterStatus556) & 0x8) == 0 && ChrStatusFlagsA(o, 0x80) == 0
                 ? 1
                 : 0;
    // Every bit of mask must be set; a zero mask leaves the decision to the roll alone.
    case 14: return all_set(word(o, kFighterStatus540), entry->mask) && CpuCandidateRoll(s, entry) != 0 ? 1 : 0;
    case 16: return all_set(word(o, kFighterStatus532), entry->mask) && CpuCandidateRoll(s, entry) != 0 ? 1 : 0;
    default: return 0;
  }
}

void CpuTestCandidates(FighterObject* f, CpuAiState* s, const CpuCandidate* list) {
  if (f == nullptr || s == nullptr || list == nullptr || f->target == 0) return;
  // Bounds the walk by the data as well as by the end marker, whichever comes first.
  const uint32_t entries = CpuDataEntries(f, list, sizeof(CpuCandidate));
  int32_t urgent = 0;
  for (uint32_t i = 0; i < entries && list[i].kind != kCpuCandidateEnd; ++i) {
    const CpuCandidate* entry = &list[i];
    const int32_t pass = full_style(s->style) ? CpuCandidateFull(f, s, entry) : CpuCandidateSimple(f, entry);
    // The result of each push is handed to the next, so the order of the list matters.
    if (pass != 0) urgent = CpuPlanPush(s, entry, urgent);
  }
}

}  // extern "C"
