/*
 * Keeps a computer player's running knowledge of the fight, as counters, latches and distances
 * drawn from the status words of the fighter and its opponent. The cycle counters mark off
 * windows, and the count of the opponent's moves is judged and restarted when its cycle reads 0.
 * Hits taken are added while watching the fighter itself and wiped while watching the opponent, so
 * the two watch steps share the same record.
 */
#include "fighters/cpu/cpu_watch.h"

#include "battle/extra_volumes.h"
#include "core/base/math_utils.h"
#include "fighters/col_volume.h"
#include "fighters/cpu/cpu_pad.h"
#include "fighters/cpu/cpu_situation.h"
#include "sdk/string.h"

namespace {

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

uint32_t word(const FighterObject* x, int32_t index) { return x->status[index]; }

// Counts a frame cycle up, back to 0 at `wrap`.
void cycle(int32_t& counter, int32_t wrap) {
  if (++counter >= wrap) counter = 0;
}

}  // namespace

float CpuFlatDistance(const float* a, const float* b) {
  const float dx = b[0] - a[0], dz = b[2] - a[2];
  return MathSqrt(dx * dx + dz * dz);
}

void CpuClampCounters(CpuAiState* s) {
  CpuKnowledge& k = s->knowledge;
  k.guards_standing = clamp(k.guards_standing, 0, 500);
  k.guards_crouching = clamp(k.guards_crouching, 0, 500);
  k.guards_and_attacks = clamp(k.guards_and_attacks, 0, 1000);
  k.exposure = clamp(k.exposure, 0, 9999);
  k.recovery = clamp(k.recovery, 0, 9999);
  s->plan_idle = clamp(s->plan_idle, 0, 9999);
}

void CpuCycleCounters(CpuKnowledge* k) {
  // Runs 0 to 30, so it reads 0 once in 31 calls.
  cycle(k->cycle_a, 31);
  cycle(k->cycle_b, 31);
  cycle(k->cycle_c, 91);
}

void CpuWatchSelf(FighterObject* f, const FighterObject* o, CpuAiState* s, CpuKnowledge* k) {
  // Higher levels react to fewer hits. Level 0 gives n = 16, so the flags come after more than 80
  // and 160 hits; level 48 gives 16 / 4 = 4, so after more than 20 and 40.
  const int32_t n = 16 / (CpuGetLevel(s) / 16 + 1);
  if ((word(f, kFighterStatus540) & 0x200) != 0) {
    ++k->hits_taken;
    k->guard_count = 0;
    k->word_216 = 0;
    k->flags &= ~(kCpuImpatient | kCpuAttacksHeld);
    CpuPadReset(f);
    if (k->hits_taken > 5 * n) k->flags |= kCpuHitOften;
    if (k->hits_taken > 10 * n) k->flags |= kCpuHitVeryOften;
  }
  if ((word(f, kFighterStatus532) & 0x720000) == 0 && (word(o, kFighterStatus532) & 0x2000) == 0) k->guard_count = 0;
  // The countdown comes before the reload, so a pass that reloads leaves the full 15.
  if (k->recovery > 0) --k->recovery;
  if (CpuOwnFree(f) != 0) k->recovery = 15;
  if (k->exposure > 0) --k->exposure;
  // The opponent is passed first here, so the question is asked from its side about this fighter.
  if (CpuIsOpening(o, f, k) != 0) k->exposure = (word(f, kFighterStatus532) & 0x2000000) != 0 ? 0 : 15;
  if ((word(f, kFighterStatus532) & 0x2000000) == 0) k->flags &= ~kCpuEscapeRolled;
  if (s->current.id != 2) k->word_216 = 0;
}

void CpuCountOpponentMoves(const FighterObject* o, CpuKnowledge* k) {
  // A window ends here: the flag falls only if the window held fewer than 3 such moves, so it
  // outlasts the reset of the count.
  if (k->cycle_b == 0) {
    if (k->moves_a < 3) k->flags &= ~kCpuRepeatsA;
    k->moves_a = 0;
  }
  if (k->cycle_c == 0) {
    if (k->moves_b < 4) k->flags &= ~kCpuRepeatsB;
    k->moves_b = 0;
  }
  if ((word(o, kFighterStatus540) & 0x80000) != 0) {
    // The latch counts a move once while the status bit stays up. It is set whatever the action
    // is, so a change of action under the same bit is not counted.
    if ((k->flags & kCpuDecisionLatch) == 0) {
      k->flags |= kCpuDecisionLatch;
      if (o->action == 144 || o->action == 147) ++k->moves_a;
      if (o->action == 145 || o->action == 148) ++k->moves_b;
    }
  } else {
    k->flags &= ~kCpuDecisionLatch;
  }
  if (k->moves_a >= 3) k->flags |= kCpuRepeatsA;
  if (k->moves_b >= 3) k->flags |= kCpuRepeatsB;
}

void CpuTrackDistance(const FighterObject* f, const FighterObject* g, float* field, CpuKnowledge* k) {
  k->flags &= ~(kCpuCloser | kCpuNotCloser);
  const float d = CpuFlatDistance(f->position, g->position);
  // An unchanged distance counts as not closer. The field still holds the previous distance here
  // and is overwritten only after the comparison.
  k->flags |= d >= *field ? kCpuNotCloser : kCpuCloser;
  *field = d;
}

void CpuNearestExtraVolume(const FighterObject* f, const FighterObject* o, CpuKnowledge* k) {
  const ColSphere* nearest = nullptr;
  float best = 0.0f;
  for (int32_t n = 0; n < kExtraSpheres; ++n) {
    const auto* sphere = static_cast<const ColSphere*>(VolSphereA(const_cast<FighterObject*>(o), n));
    if (sphere == nullptr || VolIsActive(sphere) == 0) continue;
    // Works on a copy, so the conversion to world space leaves the sphere's own offset alone.
    SdkVec3 centre = sphere->offset;
    VolGetWorldPos(&centre, sphere);
    const float d = CpuFlatDistance(f->position, &centre.x);
    // The null test lets the first active sphere win, since best starts at 0 and no distance is
    // below that.
    if (nearest == nullptr || d < best) nearest = sphere, best = d;
  }
  if (nearest != nullptr) {
    memcpy(k->extra_volume, nearest, sizeof k->extra_volume);
  } else {
    memset(k->extra_volume, 0, sizeof k->extra_volume);
  }
  k->extra_distance = best;
  float size;
  memcpy(&size, k->extra_volume + 24, sizeof size);
  // With a size of 1.0 the limit is 1.8: a sphere 1.5 away is near, one 2.0 away is not.
  k->extra_near = k->extra_distance <= size + 0.8f ? 1 : 0;
}

void CpuWatchOpponent(FighterObject* f, const FighterObject* o, CpuKnowledge* k) {
  CpuCountOpponentMoves(o, k);
  if ((word(o, kFighterStatus540) & 0x800) != 0) {
    if ((word(o, kFighterStatus532) & 0x6) != 0) {
      ++k->guards_crouching;
    } else {
      ++k->guards_standing;
    }
    ++k->guards_and_attacks;
    ++k->attack_count;
    // Comes after the move count, so a repeat flag raised earlier in this pass is dropped too.
    k->flags &= ~(kCpuRepeatsA | kCpuRepeatsB);
  }
  if (o->action != 55) k->flags &= ~kCpuAction55Latch;
  // The latch counts one stay in action 55 once; it is released above when the action changes.
  if ((word(o, kFighterStatus532) & 0x20000) != 0 && o->action == 55 && (k->flags & kCpuAction55Latch) == 0) {
    ++k->guards_and_attacks;
    ++k->attack_count;
    k->flags |= kCpuAction55Latch;
  }
  // Placed after the counting and before the test for 5, so attacks counted in this same pass are
  // wiped as well.
  if ((word(o, kFighterStatus540) & 0x200) != 0) {
    k->hits_taken = k->guard_count = k->attack_count = 0;
    k->flags &= ~(kCpuOpponentPressing | kCpuHitOften | kCpuHitVeryOften | kCpuRepeatsA | kCpuRepeatsB);
  }
  if (k->attack_count >= 5) k->flags |= kCpuOpponentPressing;
  if ((word(o, kFighterStatus560) & 0x20) != 0) ++k->opponent_frames_0x20;
  CpuTrackDistance(f, o, &k->opponent_flat, k);
  const float dx = o->position[0] - f->position[0], dy = o->position[1] - f->position[1],
              dz = o->position[2] - f->position[2];
  k->opponent_distance = MathSqrt(dx * dx + dy * dy + dz * dz);
  // This second call rewrites the closer flags, so with a companion present they describe the
  // companion.
  if (o->next_companion != 0) CpuTrackDistance(f, reinterpret_cast<const FighterObject*>(o->next_companion), &k->companion_flat, k);
  CpuNearestExtraVolume(f, o, k);
}
