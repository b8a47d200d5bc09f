/*
 * Turns what the situation record holds into button presses for one of four reactions, picked by
 * CpuReact from the mode. A reaction works through one Reaction bundle, puts its presses on the
 * virtual pad and returns 1 or 0 to the caller. Landing and mashing roll a decision once into
 * sub_state and follow it on later calls. Neither puts it back to 0, and they give its values
 * different meanings, so a value left by one would misdirect the other.
 */
#include "battle/chr_draw.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_level_tables.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_tables.h"

namespace {

constexpr uint32_t kCounterFlags = kCpuCounterA | kCpuCounterB | kCpuCounterButton4;

uint32_t word(const FighterObject* x, int32_t index) { return x->status[index]; }

// reach_limit goes by the opponent's reach, not the fighter's own: a reach of 150 gives 0.01 x 250
// = 2.5.
struct Reaction {
  FighterObject* f;
  const FighterObject* o;
  CpuAiState* s;
  CpuKnowledge* k;
  uint32_t& buttons() { return s->pad.buttons; }
  float reach_limit() const { return 0.01f * (100.0f + CpuCharReach(o->character)); }
};

// Needs own status 532 bit 0x20000 clear where counter_b needs it set, so the two exclude each
// other. A press spends all the kCounterFlags, so the next one waits until its flag is set again.
int32_t counter_a(Reaction& r) {
  const FighterObject* f = r.f;
  const FighterObject* o = r.o;
  const CpuKnowledge& k = *r.k;
  const uint32_t o532 = word(o, kFighterStatus532);
  const float delay = o->attack_set.start_delay;
  if ((word(f, kFighterStatus532) & 0x20000) != 0 || CpuGetLevel(r.s) < 128 || (k.flags & kCpuCounterButton4) == 0 ||
      k.guard_count == 0 || (o532 & 0x2000) == 0 || (o532 & 0x1010000) != 0 ||
      (word(o, kFighterStatus540) & 0x30000) != 0 || !(delay > 0.0f && delay < 3.0f) || k.opponent_flat > r.reach_limit() ||
      (word(f, kFighterStatus552) & 0x400000) != 0 || f->gauge < 0.6f) {
    return 0;
  }
  r.buttons() |= 0x80;
  r.k->flags &= ~kCounterFlags;
  return 1;
}

int32_t counter_b(Reaction& r) {
  const CpuKnowledge& k = *r.k;
  if ((word(r.f, kFighterStatus532) & 0x20000) == 0 || CpuGetLevel(r.s) < 128 || (k.flags & kCpuCounterB) == 0 ||
      r.f->gauge < 1.0f || k.opponent_flat > 2.5f) {
    return 0;
  }
  r.buttons() |= 0x68;
  r.k->flags &= ~kCounterFlags;
  return 1;
}

// A nonzero CpuGuardNeeded satisfies both the window and the distance test. CpuGuardPatience may
// take kCpuAttackGoAhead away here, but react_defend has already tested it, so the loss shows on a
// later call at the earliest.
void guard_input(Reaction& r) {
  CpuGuardPatience(r.f, r.s, r.k);
  const int32_t g = CpuGuardNeeded(r.f, r.o, r.k);
  const uint32_t o532 = word(r.o, kFighterStatus532);
  if ((o532 & 0x2000) == 0 && g == 0) return;
  const HitVolumeSet& set = r.o->attack_set;
  const bool window = (set.state & 0x3) != 0 || ((set.state & 0x4) != 0 && set.ended_time <= 15.0f) ||
                      (o532 & 0x8000) != 0 || g != 0;
  // 0 stands for no active volume, so only a positive distance may count as near.
  const float v = r.k->volume_distance;
  const bool near = r.k->opponent_flat <= r.reach_limit() || (v > 0.0f && v <= 2.5f) || g != 0;
  if (window && near) r.buttons() |= 0x4;
}

int32_t react_defend(Reaction& r) {
  r.buttons() = 0;
  const uint32_t o532 = word(r.o, kFighterStatus532);
  const HitVolumeSet& set = r.o->attack_set;
  const int32_t g = CpuGuardNeeded(r.f, r.o, r.k);
  if (g == 0) {
    int32_t guard = CpuThreatened(r.f, r.o, r.s, r.k) != 0 ? CpuShouldGuard(r.f, r.o, r.k) : 0;
    if ((r.k->flags & (kCpuRepeatsA | kCpuRepeatsB)) != 0 && r.k->opponent_flat >= 1.25f) guard = 0;
    if (guard == 0) {
      // The result is dropped: the counter's buttons stay on the pad while the reaction still
      // returns 0.
      if ((word(r.f, kFighterStatus532) & 0x20000) != 0) counter_b(r);
      if ((o532 & 0x2000) != 0 && ((set.state & 0x3) != 0 || (set.state & 0x4) == 0 || (set.flags_a & 0x1) != 0)) {
        r.k->flags &= ~kCpuCounterC;
      }
      return 0;
    }
  }
  const bool attacking = ((o532 & 0x22000) == 0x2000) || (set.flags_a & 0x1) != 0 || g != 0;
  const bool close = (o532 & 0x10000) == 0 || g != 0 || (r.k->flags & kCpuAttackVolume) != 0 || r.k->opponent_flat < 2.0f;
  if (!attacking || !close) return 0;
  if ((r.k->flags & kCpuAttackGoAhead) == 0) {
    r.buttons() = kCpuPadReleased;
    return 1;
  }
  guard_input(r);
  // The answer is turned round: a pressed counter returns 0, a plain guard 1.
  if ((word(r.f, kFighterStatus532) & 0x20000) != 0) return counter_b(r) != 0 ? 0 : 1;
  return counter_a(r) != 0 ? 0 : 1;
}

// The nodes can only lower the result, and they count only while both bits of 0x100008 are set.
float lowest_height(const FighterObject* f) {
  float h = f->position[1];
  if ((word(f, kFighterStatus532) & 0x100008) != 0x100008 || f->model == 0) return h;
  auto* model = reinterpret_cast<ModelInstance*>(f->model);
  static constexpr int32_t kLegNodes[] = {18, 21};
  for (int32_t node : kLegNodes) {
    if (const float* t = ChrBoneTranslation(model, node)) h = t[1] < h ? t[1] : h;
  }
  return h;
}

uint32_t landing_input(Reaction& r) {
  FighterObject* f = r.f;
  CpuAiState* s = r.s;
  const CpuKnowledge& k = *r.k;
  if ((word(f, kFighterStatus540) & 0x8) == 0) return 0;
  const uint32_t a = kCpuPadReleased;
  // c is a chance out of 32768. A table value of 128 gives 16384; a modifier of 150 percent adds
  // 4608 - 3072 = 1536, and 100 percent adds nothing.
  int32_t c = CpuLevelByte(kCpuMashTable, CpuLevelRow(s)) * 128 + (CpuModifierLookup(0x2, &s->modifiers, 1) * 3072 / 100 - 3072);
  if ((k.flags & kCpuHitVeryOften) != 0) {
    c = 0x7FFF;
  } else if ((k.flags & kCpuHitOften) != 0) {
    c += (k.hits_taken - 5) * 1024;
  }
  c = c < 0 ? 0 : c > 0x7FFF ? 0x7FFF : c;
  // Twice the vertical speed looks ahead of the fall: 0.5 above the floor at a speed of -0.25
  // gives 0, already under the 0.1 that decision 1 waits for.
  const float e = lowest_height(f) - f->floor_value + 2.0f * f->speed_y;
  const uint32_t f532 = word(f, kFighterStatus532), f548 = word(f, kFighterStatus548), f552 = word(f, kFighterStatus552);
  // Rolled once and kept: 1 presses close to the floor, 2 once the recovery lock has run out, 3
  // not at all, 4 on about half of the calls.
  if (s->sub_state == 0) {
    const int32_t d = CpuRand(s);
    if ((f548 & 0x9C000) != 0) {
      s->sub_state = d < c ? 1 : 3;
    } else if ((f548 & 0x20000) == 0) {
      s->sub_state = d < 3 * c / 2 ? 4 : 3;
    } else if (e < 1.0f || f->recovery_lock >= 40) {
      s->sub_state = d < c ? 1 : 3;
    } else {
      s->sub_state = d < c / 3 ? 1 : d < c ? 2 : 3;
    }
  }
  uint32_t press = 0;
  const bool falling_hit = (f532 & 0x100008) == 0x100008;
  switch (s->sub_state) {
    case 4: return CpuRandRange(s, 0, 256) < 128 ? a | 0x10 : a;
    case 2:
      if (falling_hit && (f552 & 0x4000000) == 0 && (f548 & 0x200000) == 0 && f->recovery_lock <= 0) {
        const int32_t x = CpuRandRange(s, 0, 256);
        press = x < 64 ? 0x10 : x < 128 ? 0x28 : x < 192 ? 0x44 : 0;
      }
      break;
    case 1:
      if (e < 0.1f && falling_hit && (f552 & 0x2000000) == 0 && (f548 & 0x200000) == 0) {
        const int32_t x = CpuRandRange(s, 0, 256);
        press = x < 80 ? 0x10 : x < 160 ? 0x20 : x < 240 ? 0x40 : 0;
      }
      break;
    default: return a;
  }
  // A press ends the decision, so it comes once; a draw that picked no button leaves it standing
  // and is repeated on the next call.
  if (press != 0) s->sub_state = 3;
  return a | press;
}

int32_t react_landing(Reaction& r) {
  const uint32_t f532 = word(r.f, kFighterStatus532);
  r.buttons() = kCpuPadReleased;
  if ((f532 & 0x100001) == 0x100001) return 1;
  r.k->flags &= ~kCpuLandingClear;
  if ((f532 & 0x100000) != 0 &&
      ((word(r.f, kFighterStatus560) & 0x8) != 0 || (word(r.f, kFighterStatus540) & 0x4) != 0 || (f532 & 0x8) != 0)) {
    r.buttons() |= landing_input(r);
    return 1;
  }
  r.buttons() = kCpuPadReleased;
  return 0;
}

// Decision 1 allows a single press and then becomes 2, which presses nothing. A table value of 64
// gives 8192 out of 32768, a chance of one in four.
uint32_t mash_input(Reaction& r) {
  CpuAiState* s = r.s;
  if (s->sub_state == 0) s->sub_state = CpuRand(s) < CpuLevelByte(kCpuMashTable, CpuLevelRow(s)) * 128 ? 1 : 2;
  if (s->sub_state != 1) return 0;
  const int32_t x = CpuRandRange(s, 0, 3);
  s->sub_state = 2;
  return x == 0 ? 0x20 : x == 1 ? 0x40 : 0x10;
}

int32_t react_mash(Reaction& r) {
  const uint32_t f532 = word(r.f, kFighterStatus532);
  if ((f532 & 0x800000) != 0) return 1;
  if ((f532 & 0x600000) == 0) {
    r.buttons() = kCpuPadReleased;
    return 0;
  }
  if ((word(r.f, kFighterStatus552) & 0x2000000) != 0) return 1;
  r.buttons() |= mash_input(r);
  return 1;
}

int32_t react_escape(Reaction& r) {
  if (r.f->action == 228) return 0;
  // Clearing the flag here is what lets the next escape roll again; while it stays set, the one
  // roll stands.
  if ((word(r.f, kFighterStatus532) & 0x2000000) == 0) {
    r.k->flags &= ~kCpuEscapeRolled;
    return 0;
  }
  if ((word(r.o, kFighterStatus560) & 0x400) == 0 || (word(r.f, kFighterStatus552) & 0x200) != 0) return 0;
  if ((r.k->flags & kCpuEscapeRolled) != 0) return 1;
  const int32_t row = CpuLevelRow(r.s);
  int32_t t = CpuLevelByte(kCpuEscapeTable, row);
  // The integer division comes first, so 101 becomes 25 x 3 = 75. Row 15, level 240 and up, keeps
  // its full chance.
  if (r.k->exposure > 0 && row < 15) t = t / 4 * 3;
  const int32_t x = CpuRandRange(r.s, 0, 256);
  r.k->flags |= kCpuEscapeRolled;
  if (x < t) {
    r.buttons() |= 0x38;
    return 0;
  }
  return 1;
}

}  // namespace

// Only the low 16 bits of the mode choose, so 0x10002 still runs react_mash.
extern "C" int32_t CpuReact(FighterObject* fighter, int32_t mode) {
  CpuAiState* s = CpuStateOf(fighter);
  const auto* o = fighter != nullptr ? reinterpret_cast<const FighterObject*>(fighter->target) : nullptr;
  if (s == nullptr || o == nullptr) return 0;
  Reaction r{fighter, o, s, &s->knowledge};
  switch (mode & 0xFFFF) {
    case 0: return react_defend(r);
    case 1: return react_landing(r);
    case 2: return react_mash(r);
    case 3: return react_escape(r);
    default: return 0;
  }
}
