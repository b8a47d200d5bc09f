/*
 * Judges whether a computer fighter is threatened, whether guarding makes sense and whether to go
 * ahead with an attack. The tests read the fighters' status words and attack sets together with
 * the distances and flags in CpuKnowledge. CpuDecideAttack builds on the threat test and reports
 * twice: through its return value and through flags it sets or clears in the same knowledge.
 * Chances come from comparing CpuRand with a level-table byte times 128.
 */
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "core/base/math_utils.h"
#include "fighters/chr_slots.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_level_tables.h"
#include "fighters/cpu/cpu_situation.h"

namespace {

uint32_t word(const FighterObject* x, int32_t index) { return x->status[index]; }

const FighterObject* fighter_at(uint32_t address) { return reinterpret_cast<const FighterObject*>(address); }

// Rows above 15 use the last row, so callers may add 1 or 2 to a level row; without the clamp
// CpuLevelByte would answer 0 for row 16.
int32_t level_byte(int32_t table, int32_t row) { return CpuLevelByte(table, row > 15 ? 15 : row); }

bool two_player() { return (GameBattle.battle_flags & 0x80000000u) == 0; }

// An attacker that threatens f: attacking, and pressing or within reach.
bool qualifies(const FighterObject* f, const FighterObject* x, const CpuKnowledge* k) {
  const uint32_t x532 = word(x, kFighterStatus532);
  return (x532 & 0x2000) != 0 && ((x532 & 0x1C000) != 0 || CpuAttackReaches(f, x, k) != 0);
}

bool targets(const FighterObject* x, const FighterObject* f) { return fighter_at(x->target) == f; }

}  // namespace

extern "C" {

bool CpuMotionFrames(const FighterObject* x, int32_t* length, int32_t* now) {
  if (x->side_record == 0) return false;
  const auto* record = reinterpret_cast<const uint8_t*>(x->side_record);
  const uint32_t sub = *reinterpret_cast<const uint32_t*>(record + 24);
  if (sub == 0) return false;
  *length = frames_from_seconds(*reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(sub) + 12));
  *now = frames_from_seconds(*reinterpret_cast<const float*>(record + 8));
  return true;
}

// Nothing clamps the difference, so it is negative when the current point lies past the length. On
// false, frames is left untouched.
bool CpuMotionFramesLeft(const FighterObject* x, int32_t* frames) {
  int32_t length = 0, now = 0;
  if (!CpuMotionFrames(x, &length, &now)) return false;
  *frames = length - now;
  return true;
}

int32_t CpuAttackReaches(const FighterObject* f, const FighterObject* x, const CpuKnowledge* k) {
  // When CpuOwnFree holds for f, an attacking x counts as reaching at any distance; otherwise the
  // distances below decide.
  if (CpuOwnFree(f) != 0 && (word(x, kFighterStatus532) & 0x2000) != 0) return 1;
  if ((x->attack_set.state & 0x3) == 0 && (word(x, kFighterStatus540) & 0x80000) == 0 &&
      (x->attack_set.flags_a & 0x4) == 0) {
    return 0;
  }
  return k->volume_distance <= 1.75f || k->opponent_flat <= 3.0f ? 1 : 0;
}

// The opponent is tested first: targeting f makes the threat certain, otherwise a draw against the
// level decides. The other fighter of the pair and the opponent's companion count only when they
// target f, with no draw. A shot is considered last, and a shot distance of exactly 0 ends the
// test with no threat.
int32_t CpuThreatened(FighterObject* f, const FighterObject* o, CpuAiState* s, const CpuKnowledge* k) {
  if (o == nullptr) return 0;
  if (qualifies(f, o, k)) {
    if (targets(o, f)) return 1;
    if (CpuRand(s) <= level_byte(kCpuThreatenedTable, CpuLevelRow(s)) * 128) return 1;
  }
  const FighterObject* others[2] = {two_player() ? ChrGetActiveInPair(o->player) : nullptr, fighter_at(o->next_companion)};
  for (const FighterObject* x : others) {
    if (x != nullptr && qualifies(f, x, k) && targets(x, f)) return 1;
  }
  if ((k->flags & kCpuShotNotCloser) != 0 || k->shot_distance == 0.0f) return 0;
  // A near shot threatens when its cosine is at least 0.76 or not above 0; one at 0.5 passes as
  // harmless even at close range.
  if (k->shot_distance <= 3.0f || k->shot_flat <= 2.0f) return k->shot_cosine >= 0.76f || k->shot_cosine <= 0.0f ? 1 : 0;
  return 0;
}

int32_t CpuThreatenedNow(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 0;
  return CpuThreatened(fighter, fighter_at(fighter->target), s, &s->knowledge);
}

int32_t CpuShouldGuard(const FighterObject* f, const FighterObject* o, const CpuKnowledge* k) {
  int32_t answer = 1;
  const HitVolumeSet& set = o->attack_set;
  if ((word(o, kFighterStatus532) & 0x2000) != 0 && (set.state & 0x4) != 0 && (k->flags & kCpuAttackVolume) == 0 &&
      (set.flags_a & 0x1) == 0 && f->guard_stun_frames <= 0) {
    if ((set.flags_a & 0x4) != 0) {
      int32_t left = 0;
      if (!CpuMotionFramesLeft(o, &left)) return 0;
      // With kCpuCounterC set, the answer stays 1 only if a 0x140 bit is set and at least 6 frames
      // are left: 10 frames keep it, 5 turn it to 0. Without that flag this branch changes
      // nothing.
      if (((word(o, kFighterStatus540) & 0x140) == 0 || left < 6) && (k->flags & kCpuCounterC) != 0) answer = 0;
    } else if ((word(o, kFighterStatus540) & 0x80000) == 0) {
      answer = 0;
    }
  }
  if ((word(o, kFighterStatus540) & 0x10000) != 0) answer = 0;
  return answer;
}

int32_t CpuOpponentCommitted(FighterObject* f, const FighterObject* o) {
  const CpuAiState* s = CpuStateOf(f);
  if (s == nullptr || o == nullptr) return 0;
  int32_t left = 0;
  // The frame count itself isn't used; the call only requires that the motion records exist.
  // Without them the answer is 1.
  if (CpuMotionFramesLeft(o, &left) && CpuShouldGuard(f, o, &s->knowledge) == 0 &&
      ((word(f, kFighterStatus532) & 0x1922000) != 0 || (word(o, kFighterStatus532) & 0x122000) != 0)) {
    return 0;
  }
  return 1;
}

int32_t CpuGuardNeeded(const FighterObject* f, const FighterObject* o, const CpuKnowledge* k) {
  if ((CpuOwnFree(f) != 0 || k->recovery > 0) &&
      ((word(o, kFighterStatus532) & 0x10000) != 0 || k->shot_distance != 0.0f)) {
    return 1;
  }
  if (!(k->shot_distance == 0.0f && k->shot_flat == 0.0f) && (k->shot_distance < 3.0f || k->shot_flat <= 3.0f) &&
      k->shot_cosine >= 0.76f) {
    return 1;
  }
  return (word(o, kFighterStatus532) & 0x10000) != 0 && (o->attack_set.state & 0x2) != 0 &&
                 (k->opponent_flat <= 2.0f || k->shot_flat <= 2.0f)
             ? 1
             : 0;
}

int32_t CpuDecideAttack(FighterObject* f) {
  CpuAiState* s = CpuStateOf(f);
  const FighterObject* o = f != nullptr ? fighter_at(f->target) : nullptr;
  if (s == nullptr || o == nullptr || s->knowledge.candidates == nullptr) return 0;
  CpuKnowledge& k = s->knowledge;
  if ((word(f, kFighterStatus532) & 0x2F02000) != 0) {
    k.flags &= ~kCpuAttacksHeld;
    return 0;
  }
  const uint32_t o532 = word(o, kFighterStatus532);
  if ((o532 & 0x22000) == 0x20000) return 0;
  if (k.shot_distance > 1.5f && k.shot_cosine < 0.86f) return 0;
  if (CpuThreatened(f, o, s, &k) == 0) return 0;
  if (s->current.id == 2 || (word(f, kFighterStatus540) & 0x20000) != 0) return 1;
  if ((k.flags & kCpuAttacksHeld) != 0) return 0;
  const int32_t r = CpuRand(s);
  const int32_t row = CpuLevelRow(s);
  // This can go below zero: a byte of 4 gives -256, which the clamp further down turns into 0
  // unless a later step raises it.
  int32_t t = (level_byte(kCpuAttackTable, row) - 6) * 128;
  // The reach table holds hundredths, so an entry of 250 means the opponent must be nearer than
  // 2.5 for the next row to apply.
  if (k.opponent_flat < 0.01f * CpuCharReach(o->character)) t = level_byte(kCpuAttackTable, row + 1) * 128;
  const int32_t near_t = level_byte(kCpuAttackTable, row + 2) * 128;
  if (CpuOwnFree(f) != 0 || k.recovery > 0) t = near_t;
  if ((o532 & 0x10000) != 0 || (k.flags & kCpuShotExists) != 0) t = near_t;
  if (const FighterObject* c = fighter_at(o->next_companion)) {
    if ((word(c, kFighterStatus532) & 0x10000) != 0 || (k.flags & kCpuShotExists) != 0) t = near_t;
  }
  if ((k.flags & kCpuHitVeryOften) != 0) {
    t = 0x7FFF;
  } else if ((k.flags & kCpuHitOften) != 0) {
    // Each hit past the fifth adds 1024, so 7 hits taken raise the threshold by 2048.
    t += (k.hits_taken - 5) * 1024;
  }
  // A modifier of 100 percent, which the lookup also gives when no entry matches, changes nothing:
  // 3072 - 3072 = 0. At 50 percent the threshold drops by 1536, even from the 0x7FFF set above.
  t += CpuModifierLookup(0x3, &s->modifiers, 1) * 3072 / 100 - 3072;
  t = t < 0 ? 0 : t > 0x7FFF ? 0x7FFF : t;
  const bool ahead = BtlLifeRatio(f) - BtlLifeRatio(o) >= 0.8f;
  // The candidate roll is made before the life lead is looked at, so its draw happens in both
  // cases. A lead of 0.8 or more skips this branch and ends below with the go-ahead flag cleared.
  if (CpuCandidateRoll(s, &k.candidates[0]) != 0 && !ahead) {
    k.flags |= kCpuAttackGoAhead;
    // The go-ahead flag is already set when this draw fails, so a caller can find it set beside an
    // answer of 0.
    if (t < r) return 0;
    static constexpr struct {
      int32_t table;
      uint32_t flag;
    } kPermissions[] = {{kCpuCounterTable0x800000, kCpuCounterA},
                        {kCpuCounterTable0x1000000, kCpuCounterB},
                        {kCpuCounterTable0x2000000, kCpuCounterC}};
    // Each permission gets its own draw, and a failed one clears the flag so that a grant from an
    // earlier decision doesn't linger.
    for (const auto& p : kPermissions) {
      if (CpuRand(s) <= level_byte(p.table, row) * 128) {
        k.flags |= p.flag;
      } else {
        k.flags &= ~p.flag;
      }
    }
    return 1;
  }
  if ((t < r && (k.flags & kCpuHitVeryOften) == 0) || ahead) {
    k.flags &= ~kCpuAttackGoAhead;
    return 1;
  }
  return 0;
}

int32_t CpuActionOpen(const FighterObject* x) {
  const int32_t a = x->action;
  if ((a >= 0 && a <= 4) || a == 8 || a == 13 || a == 14 || a == 55) return 1;
  if ((a >= 5 && a <= 7) || (a >= 58 && a <= 60) || (a >= 64 && a <= 68)) return 0;
  const uint32_t x532 = word(x, kFighterStatus532), x540 = word(x, kFighterStatus540);
  // These two cases must come before the tests below, which would otherwise answer 1 for the same
  // status bits.
  if ((x532 & 0x100000) != 0 || ((x540 & 0xC) == 0xC && x->position[1] <= 1.5f)) return 0;
  if ((x532 & 0x2) != 0 || (x532 & 0x420) == 0x400 || ((x540 & 0x4) != 0 && (x532 & 0x8) != 0) ||
      (x540 & 0x80000) != 0) {
    return 1;
  }
  const FighterObject* opponent = fighter_at(x->target);
  return (x->attack_set.flags_a & 0x8) != 0 && opponent != nullptr && (word(opponent, kFighterStatus532) & 0x100008) != 0
             ? 1
             : 0;
}

int32_t CpuActionIdle(const FighterObject* x) {
  switch (x->action) {
    case 0: case 14: return 1;
    case 51: case 52: case 53: case 98: case 99: return (word(x, kFighterStatus532) & 0x800000) == 0 ? 1 : 0;
    default: return 0;
  }
}

}  // extern "C"
