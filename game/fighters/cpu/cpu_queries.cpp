/*
 * Answers numbered script questions about a computer fighter or its target, from status words, the
 * attack record and the knowledge in CpuAiState. ask() finds the state, the opponent and the
 * subject; a helper then works out the answer for the query number. The query functions return
 * that answer and hand it to the script thread, while the gates answer 0, 1 or 2 and pass through
 * gate(), which counts in the state's `step`. Queries are not purely reads: state queries 20 and
 * 42 write to the state.
 */
#include "fighters/cpu/cpu_queries.h"

#include "battle/attach/attach_dash.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals.h"
#include "battle/chr_draw.h"
#include "battle/hits/guard.h"
#include "battle/shots/shot_object.h"
#include "core/base/math_utils.h"
#include "fighters/chr_grabs.h"
#include "fighters/chr_side_meter.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_geometry.h"
#include "fighters/cpu/cpu_level_tables.h"
#include "fighters/cpu/cpu_registers.h"
#include "fighters/cpu/cpu_situation.h"

namespace {

// The number of holding calls after which a gate lets go. It must stay below 32767, since
// CpuStepSet stores the step as 16 bits.
constexpr int32_t kGateRelease = 30001;

uint32_t word(const FighterObject* x, int32_t index) { return x->status[index]; }

int32_t raw_word(const FighterObject* x, uint32_t offset) {
  // The offset is in bytes and bound to the layout of FighterObject: moving fields ahead of it
  // changes what is read with no compile error.
  return *reinterpret_cast<const int32_t*>(reinterpret_cast<const uint8_t*>(x) + offset);
}

int32_t bit(bool b) { return b ? 1 : 0; }

// The asking fighter, its state and opponent, and the subject of the query.
struct Asked {
  FighterObject* f = nullptr;
  CpuAiState* s = nullptr;
  FighterObject* o = nullptr;
  FighterObject* x = nullptr;
  // Gives a writable pointer even from a const Asked, which is how query 42 updates the knowledge.
  CpuKnowledge* k() const { return &s->knowledge; }
};

bool ask(FighterObject* fighter, int32_t subject, Asked* out) {
  out->s = CpuStateOf(fighter);
  if (out->s == nullptr || out->s->fighter == nullptr) return false;
  // The fighter stored in the state is used from here on, not the one passed in.
  out->f = out->s->fighter;
  out->o = reinterpret_cast<FighterObject*>(out->f->target);
  // An opponent is required even when the subject is the fighter itself, so without a target every
  // query going through here fails.
  if (out->o == nullptr) return false;
  out->x = subject != 0 ? out->o : out->f;
  return true;
}

// The set state word of the subject when it attacks (+532 0x2000), else 0.
uint32_t attack_state(const FighterObject* x) {
  return (word(x, kFighterStatus532) & 0x2000) != 0 ? x->attack_set.state : 0;
}

// Many cases return the masked bits themselves, so callers should test for nonzero and not for 1:
// query 7 answers 0x100000 when its bit is set.
int32_t state_answer(const Asked& q, int32_t query) {
  const FighterObject* x = q.x;
  const CpuKnowledge& k = *q.k();
  const uint32_t x532 = word(x, kFighterStatus532), x540 = word(x, kFighterStatus540);
  switch (query) {
    case 0: return CpuActionIdle(x);
    case 1: return static_cast<int32_t>(x532 & 0x1);
    case 2: return bit(x->action == 6 || x->action == 7);
    case 3: return bit((x532 & 0x8) == 0);
    case 4: return static_cast<int32_t>(x532 & 0x8);
    case 5: return static_cast<int32_t>(x540 & 0x4);
    case 6: return static_cast<int32_t>(x540 & 0x8);
    case 7: return static_cast<int32_t>(x532 & 0x100000);
    case 8: return static_cast<int32_t>(x532 & 0x20000);
    case 10: return static_cast<int32_t>(x532 & 0x2600000);
    case 13: return static_cast<int32_t>(x540 & 0x10000);
    case 14: return bit(x->action == 14);
    case 15: return static_cast<int32_t>(x532 & 0x2000);
    case 16: return bit((attack_state(x) & 0x2) != 0);
    case 17: return bit((attack_state(x) & 0x1) != 0);
    case 18: return bit((attack_state(x) & 0x4) != 0);
    // A command more than a question: it resets the asker's sequence frame count and answers 0.
    case 20: q.s->seq_frames = 0; return 0;
    case 27: return static_cast<int32_t>(k.flags & kCpuShotNotCloser);
    case 28: return static_cast<int32_t>(x540 & 0x40000);
    case 29: return CpuActionOpen(x);
    case 33: return static_cast<int32_t>(x->attack_set.flags_b & 0x40);
    // One kind of guard must lead by at least 6: 3 crouching against 9 standing gives 1, against 8
    // it gives 0.
    case 36: return k.guards_crouching + 5 < k.guards_standing ? 1 : k.guards_standing + 5 < k.guards_crouching ? -1 : 0;
    case 37: return bit((k.flags & (kCpuRepeatsA | kCpuRepeatsB)) != 0);
    case 38: return (k.flags & kCpuCloser) != 0 ? 1 : (k.flags & kCpuNotCloser) != 0 ? -1 : 0;
    // With the cosine this near 1 or -1 the shot is practically in line and has no side, hence -1;
    // otherwise the sign of the cross product's second component picks 0 or 1.
    case 39: return (k.shot_cosine >= 0.999f || k.shot_cosine <= -0.999f) ? -1 : k.shot_cross[1] >= 0.0f ? 0 : 1;
    case 40: return bit(k.opponent_flat <= k.shot_flat);
    case 42: {
      // Refreshed before the comparison, which reads the same field through `k`. Query 40 sees the
      // new distance afterwards too.
      q.k()->opponent_flat = CpuFlatDistance(q.f->position, q.o->position);
      // The reach is in hundredths of the distance unit, so 250 means 2.5. It belongs to the
      // subject, while the distance is the one between asker and opponent.
      const float reach = 0.01f * CpuCharReach(x->character);
      return k.opponent_flat < reach ? -1 : k.opponent_flat > reach ? 1 : 0;
    }
    case 45: return bit(k.shot_test != 0);
    case 46: return x->attack_set.height_class;
    case 47: return bit(x->cpu_state != 0);
    case 51: return bit(k.recovery >= 1);
    case 52: return CpuThreatenedNow(const_cast<FighterObject*>(x));
    // The grab test runs only when extra_near is set, and it is the asker's own attack that is
    // tested, whoever the subject is.
    case 53: return k.extra_near == 0 ? 0 : bit(ChrCheckGrab(q.f, q.o, &q.f->attack_set) != 0);
    case 86: return bit(raw_word(x, 11184) == raw_word(x, 11196));
    case 95: return bit(ChrInBoostMode(x) == 0);
    case 96: return x->boost_active;
    case 105: {
      // The subject's own target is used, so asking about the opponent judges the opening from its
      // side; the knowledge is still the asker's.
      const auto* opponent = reinterpret_cast<const FighterObject*>(x->target);
      return opponent != nullptr ? CpuIsOpening(x, opponent, &k) : 0;
    }
    case 106: return q.s->state_byte;
    case 108: return CpuAttackEnding(x);
    case 109: return CpuThreatened(const_cast<FighterObject*>(x), reinterpret_cast<const FighterObject*>(x->target), q.s, &k);
    case 111: return static_cast<int32_t>(k.shot_size);
    case 114: return bit(BtlIsGuarded(const_cast<FighterObject*>(x), &q.o->attack_set) != 0);
    case 115: {
      const auto* c = reinterpret_cast<const FighterObject*>(q.o->next_companion);
      // The subject plays no part here: the bit may be on the opponent or on its next companion.
      return bit((word(q.o, kFighterStatus532) & 0x10000) != 0 || (c != nullptr && (word(c, kFighterStatus532) & 0x10000) != 0));
    }
    case 118: {
      const auto* opponent = reinterpret_cast<const FighterObject*>(x->target);
      if (opponent == nullptr) return 0;
      const float dx = opponent->position[0] - x->position[0], dy = opponent->position[1] - x->position[1],
                  dz = opponent->position[2] - x->position[2];
      // The full 3D distance plus a margin of 0.5 must fit into the dash: at distance 4 the
      // estimate has to be at least 4.5.
      return bit(MathSqrt(dx * dx + dy * dy + dz * dz) + 0.5f <= AttachDashEstimate(const_cast<FighterObject*>(x)));
    }
    default: return 0;
  }
}

int32_t value_answer(const Asked& q, int32_t query, int32_t a) {
  const FighterObject* x = q.x;
  const CpuKnowledge& k = *q.k();
  switch (query) {
    case 16: {
      // -1 is also a normal result when the remaining time is one below `a`, so it doesn't prove
      // that the subject isn't attacking.
      if ((word(x, kFighterStatus532) & 0x2000) == 0) return -1;
      const int32_t d = static_cast<int32_t>(x->attack_set.start_delay - x->attack_set.open_time);
      // Less than one whole frame counts as 0. With a delay of 12, an open time of 4 and `a` of 5
      // the answer is 8 - 5 = 3.
      return d < 1 ? -a : d - a;
    }
    case 41: return k.opponent_frames_0x20 - a;
    case 42: return static_cast<int32_t>(CpuCharReach(x->character) - static_cast<float>(a));
    case 43: return static_cast<int32_t>(100.0f * x->position[1]) - a;
    case 48: case 110: return bit(k.shot_tag == a);
    case 50: return bit(k.shot_word == a);
    case 80: return bit(x->character == a);
    case 81: return static_cast<int32_t>(100.0f * BtlLifeRatio(x)) - a;
    case 82: return BtlLifeLeft(x) - a;
    // The gauge is scaled so that 3 becomes 100: a gauge of 1.5 against 40 gives 10.
    case 84: return static_cast<int32_t>(100.0f * BtlGetGauge(x) / 3.0f) - a;
    // Reads the asker's gauge whoever the subject is, without the division by 3.
    case 85: return static_cast<int32_t>(100.0f * q.f->gauge) - a;
    case 86: return raw_word(x, 11184) - a;
    case 87: return raw_word(x, 11196) - a;
    case 88: return x->combo_hits - a;
    case 90: return bit(x->action == a);
    // The delay is cut to whole frames first, so 4.9 does not reach 5.
    case 91: return bit(static_cast<int32_t>(x->attack_set.start_delay) >= a);
    case 94: {
      int32_t left = 0;
      // `left` counts only if the call succeeds; the order of the && keeps an unset result from
      // being compared.
      return bit(CpuMotionFramesLeft(x, &left) && left >= a);
    }
    case 97: return static_cast<int32_t>(x->attach_flags & static_cast<uint32_t>(a));
    // The gauge is reduced to 1 from 1.5 up and 0 below, so with `a` of 1 the answer is 0 or -1.
    case 98: return x->gauge >= 1.5f ? 1 - a : -a;
    case 99: return static_cast<int32_t>(ChrGetSideMeter(x)) - a;
    case 112: return k.shot_set_word & a;
    case 119: return CpuCountEnemies(x);
    case 122: return ChrTestTimedState(x, static_cast<uint32_t>(a), -1) & 0xFF;
    default: return 0;  // 100 among them: its comparison never reaches the answer
  }
}

// 0 when the condition of the state gate holds, else 2.
int32_t state_gate(const Asked& q, int32_t query) {
  const FighterObject* x = q.x;
  const uint32_t x532 = word(x, kFighterStatus532), x540 = word(x, kFighterStatus540);
  const uint32_t set = x->attack_set.state;
  bool hold;
  switch (query) {
    // The gate numbers don't always mirror the queries: gates 0 and 29 hold until the helper
    // answers nonzero, and gates 3 and 4 test the same bit, where the queries are opposites.
    case 0: hold = CpuActionIdle(x) == 0; break;
    case 3: case 4: hold = (x532 & 0x8) != 0; break;
    // Holds with 0x4 set and 0x8 clear; either other combination of 0x8 ends it.
    case 6: hold = (x540 & 0xC) == 0x4; break;
    case 7: hold = (x532 & 0x100000) != 0; break;
    case 8: hold = (x532 & 0x20000) != 0; break;
    case 12: hold = (x532 & 0x400) != 0; break;
    case 14: hold = (x532 & 0x1000) != 0; break;
    case 15: hold = (x532 & 0x2000) != 0; break;
    case 16: hold = (x532 & 0x2000) != 0 && (set & 0x5) != 0; break;
    case 17: hold = (x532 & 0x2000) != 0 && (set & 0x1) == 0; break;
    case 18: hold = (x532 & 0x2000) != 0 && (set & 0x4) == 0; break;
    case 29: hold = CpuActionOpen(x) == 0; break;
    case 33: hold = (set & 0x1) != 0 && (x->attack_set.flags_b & 0x40) != 0; break;
    case 44: hold = (word(x, kFighterStatus552) & 0x10) != 0 || (word(q.o, kFighterStatus556) & 0x8) != 0; break;
    case 49: hold = (x540 & 0x1) == 0; break;
    case 54:
      // This case skips the 0-or-2 ending and answers 0 or 1, so it doesn't reset the step through
      // an answer of 2.
      if ((x532 & 0x9) == 0x1) return 1;
      return (word(x, kFighterStatus560) & 0x8) != 0 ? 1 : 0;
    case 101:
      // While the attack bit is set, one of these is enough to hold: a delay still to run, neither
      // 0x140 bit set, or an ended time above zero.
      hold = (x532 & 0x2000) != 0 &&
             (x->attack_set.start_delay > 0.0f || (x540 & 0x140) == 0 || x->attack_set.ended_time > 0.0f);
      break;
    case 107: hold = (x532 & 0x2000) != 0 && (word(x, 1) & 0x1) != 0 && (x540 & 0x100) == 0; break;
    default: return 2;
  }
  return hold ? 0 : 2;
}

int32_t value_gate(const Asked& q, int32_t query, int32_t a) {
  const FighterObject* x = q.x;
  switch (query) {
    case 92: {
      // No side record answers 0, the same as a mismatch, so the gate goes on holding and
      // counting.
      if (x->side_record == 0) return 0;
      return bit(*reinterpret_cast<const int32_t*>(x->side_record + 28) == a);
    }
    // Compared as a float, unlike query 91: a delay of 4.5 against 4 still holds.
    case 91: return bit(x->attack_set.start_delay <= static_cast<float>(a));
    default: return 2;
  }
}

// The gate's answer with the step counter: counted while holding, reset on 2 and at release.
int32_t gate(CpuAiState* s, int32_t answer) {
  // Checked before the answer is looked at, so the release comes even if the condition still
  // holds. From a step of 0, 30001 holding calls fill the count and the next one returns 1.
  if (s->step >= kGateRelease) {
    s->step = 0;
    return 1;
  }
  if (answer == 0) ++s->step;
  if (answer == 2) s->step = 0;
  // An answer of 1 leaves the step as it stands.
  return answer;
}

}  // namespace

extern "C" {

int32_t CpuQueryState(FighterObject* fighter, int32_t query, int32_t subject, SeqThread* thread) {
  Asked q;
  const int32_t answer = ask(fighter, subject, &q) ? state_answer(q, query) : 0;
  // Stored on failure too, so the thread gets 0 and not the answer of an earlier query.
  CpuStoreAnswer(thread, answer);
  return answer;
}

int32_t CpuQueryValue(FighterObject* fighter, int32_t query, int32_t a, int32_t subject, SeqThread* thread) {
  Asked q;
  const int32_t answer = ask(fighter, subject, &q) ? value_answer(q, query, a) : 0;
  if (thread != nullptr) thread->r[kSeqCondition] = static_cast<uint32_t>(answer);
  return answer;
}

int32_t CpuGateState(FighterObject* fighter, int32_t query, int32_t subject) {
  Asked q;
  // Returns before gate(), so nothing is counted and the release limit doesn't apply while there
  // is no state or opponent.
  if (!ask(fighter, subject, &q)) return 0;
  return gate(q.s, state_gate(q, query));
}

int32_t CpuGateValue(FighterObject* fighter, int32_t query, int32_t a, int32_t subject) {
  Asked q;
  if (!ask(fighter, subject, &q)) return 0;
  return gate(q.s, value_gate(q, query, a));
}

// Returns 1 at once when the kind's status bit is clear; otherwise the height of bone 3 is
// compared with `x`, with a tolerance of 0.0001. Kinds 1 and 3 open at or below `x`, the others at
// or above it: for kind 1 with `x` at 2, a height of 2.5 gives 0 and 1.9 gives 1.
int32_t CpuHeightGate(FighterObject* fighter, int16_t kind, float x) {
  const CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr || fighter->model == 0) return 0;
  const float* node = ChrBoneTranslation(reinterpret_cast<ModelInstance*>(fighter->model), 3);
  if (node == nullptr) return 0;
  const float h = node[1];
  const uint32_t f532 = word(fighter, kFighterStatus532), f540 = word(fighter, kFighterStatus540);
  switch (kind) {
    case 1: return (f540 & 0x4) == 0 || h - x <= 0.0001f ? 1 : 0;
    case 2: return (f532 & 0x20) == 0 || x - h <= 0.0001f ? 1 : 0;
    case 3: return (f532 & 0x20) == 0 || h - x <= 0.0001f ? 1 : 0;
    default: return (f532 & 0x4) == 0 || x - h <= 0.0001f ? 1 : 0;
  }
}

int32_t CpuHeightGateOpponent(FighterObject* fighter, int32_t flag, float x) {
  const FighterObject* o = CpuStateOf(fighter) != nullptr ? reinterpret_cast<const FighterObject*>(fighter->target) : nullptr;
  if (o == nullptr) return 0;
  if ((word(o, kFighterStatus532) & 0x8) == 0) return 1;
  const float d = CpuHeightDiff(fighter);
  // A nonzero flag opens once the height difference is down to `x`, a zero flag once it is up to
  // `x`.
  return (flag != 0 ? d - x : x - d) <= 0.0001f ? 1 : 0;
}

// Returns the selected word's masked bits in place, not 0 or 1. A selector without a case, such as
// 2, gives 0, the same as no bits set.
uint32_t CpuFlagWord(FighterObject* fighter, uint32_t mask, int32_t selector, int32_t flag) {
  Asked q;
  if (!ask(fighter, flag, &q)) return 0;
  const FighterObject* x = q.x;
  switch (selector) {
    case 0: return x->state_flags & mask;
    case 1: return word(x, kFighterStatus532) & mask;
    case 3: return x->attack_set.flags_a & mask;
    case 4: return word(x, kFighterStatus540) & mask;
    case 5: return word(x, 3) & mask;
    case 6: return word(x, kFighterStatus548) & mask;
    case 7: return word(x, kFighterStatus560) & mask;
    case 8: return word(x, kFighterStatus552) & mask;
    case 9: return word(x, kFighterStatus564) & mask;
    case 10: return ChrStatusFlagsA(x, mask);
    case 11: return ChrStatusFlagsB(x, mask);
    case 12: return x->attack_set.state & mask;
    case 13: return x->attack_set.flags_b & mask;
    default: return 0;
  }
}

// Here and in the three readers below, 0 may be a real value or mean that there is no state.
float CpuShotDistance(FighterObject* fighter) {
  const CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? s->knowledge.shot_distance : 0.0f;
}
float CpuShotLateral(FighterObject* fighter) {
  const CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? s->knowledge.shot_flat : 0.0f;
}
float CpuVolumeDistance(FighterObject* fighter) {
  const CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? s->knowledge.volume_distance : 0.0f;
}
float CpuShotCosine(FighterObject* fighter) {
  const CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? s->knowledge.shot_cosine : 0.0f;
}
int32_t CpuShotCloser(FighterObject* fighter) {
  const CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return 0;
  // Measured to the edge of the shot's size: distance 3 with size 1 gives 1, distance 0.5 gives -1
  // because it is already inside.
  const float d = s->knowledge.shot_distance - s->knowledge.shot_size;
  return d > 0.0f ? 1 : d < 0.0f ? -1 : 0;
}

int32_t CpuHasShots(const FighterObject* fighter) {
  int32_t shots = 0;
  ChrForEachShot(fighter, [&](const ShotObject*) { ++shots; });
  return shots != 0 ? 1 : 0;
}

uint32_t CpuInputWord(const FighterObject* fighter) { return fighter != nullptr ? fighter->input.short_latch : 0; }

float CpuLifeRatio(const FighterObject* fighter) { return fighter != nullptr ? BtlLifeRatio(fighter) : 0.0f; }

int32_t CpuLifeVsPair(const FighterObject* fighter, int32_t query, int32_t a) {
  // The player number must be checked before it indexes player_slots on the next line.
  if (fighter == nullptr || fighter->player < 0 || fighter->player >= kBattlePlayers) return 0;
  if ((GameBattle.player_slots[fighter->player].entry_flags & 0x40000000u) != 0) return 0;
  const FighterObject* o = ChrGetActiveInPair(fighter->player);
  if (o == nullptr) return 0;
  if (query == 82) return BtlLifeLeft(fighter) - BtlLifeLeft(o) - a;
  if (query == 81) {
    // Each ratio is cut to whole percent before subtracting: 0.75 against 0.5 with `a` of 10 gives
    // 75 - 50 - 10 = 15.
    return static_cast<int32_t>(100.0f * BtlLifeRatio(fighter)) - static_cast<int32_t>(100.0f * BtlLifeRatio(o)) - a;
  }
  return 0;
}

int32_t CpuCountEnemies(const FighterObject* fighter) {
  if (fighter == nullptr) return -1;
  int32_t count = 0;
  for (int32_t player = 0; player < 4; ++player) {
    if (player == fighter->player) continue;
    const FighterObject* other = ChrGetByPlayer(player);
    // Counts fighters of another team whose state flag 0x1000 is clear; player numbers without a
    // fighter are skipped.
    if (other != nullptr && other->team != fighter->team && (other->state_flags & 0x1000) == 0) ++count;
  }
  // No enemies is reported as -1, not 0, the same as for a null fighter; query 119 passes this on
  // unchanged.
  return count != 0 ? count : -1;
}

}  // extern "C"
