/*
 * Refreshes a computer fighter's situation record and then tests its candidate list against it.
 * The candidates come last because they judge by the level, distances and flags the earlier steps
 * have just updated. CpuGuardPatience stands apart from that pass and is run by the guard
 * reaction.
 */
#include "core/spine/pause.h"
#include "fighters/cpu/cpu_candidates.h"
#include "fighters/cpu/cpu_pad.h"
#include "fighters/cpu/cpu_situation.h"
#include "fighters/cpu/cpu_watch.h"

namespace {

constexpr uint32_t kFirstPassClears = 0x1 | 0x2 | 0x100 | 0x200 | 0x400 | 0x800 | 0x2000 | 0x80000 | 0x100000;
constexpr uint32_t kKnockedOut = 0x1000;

}  // namespace

extern "C" {

void CpuGuardPatience(FighterObject* f, CpuAiState* s, CpuKnowledge* k) {
  int32_t scale = CpuGetLevel(s) / 16 + 1;
  scale = scale > 16 ? 16 : scale;
  k->allowance_base = 10;
  k->allowance = 10 * scale / 16;
  if ((f->status[kFighterStatus540] & 0x900) != 0x900) return;
  ++k->guard_count;
  if (scale >= 13 || (k->flags & kCpuPatienceOn) == 0) return;
  if ((k->flags & kCpuImpatient) != 0) {
    // At level 128 scale is 9, the allowance 5 and the factor 92, so a seventh guard gives 2 x 92
    // = 184 and a 185 in 256 chance of losing the go-ahead.
    int32_t t = static_cast<int32_t>(64.0f * (2.0f - static_cast<float>(scale) / 16.0f)) * (k->guard_count - k->allowance);
    k->impatience = t < 0 ? 0 : t > 255 ? 255 : t;
    if (CpuRandRange(s, 0, 256) <= k->impatience) k->flags &= ~kCpuAttackGoAhead;
  } else if (k->allowance < k->guard_count) {
    k->flags |= kCpuImpatient;
  }
}

void CpuSituationPass(FighterObject* f) {
  CpuAiState* s = CpuStateOf(f);
  if (s == nullptr) return;
  const auto* o = reinterpret_cast<const FighterObject*>(f->target);
  CpuKnowledge* k = &s->knowledge;
  if (o == nullptr || k->candidates == nullptr) return;
  if ((k->flags & kCpuInitialised) == 0) {
    k->flags |= kCpuInitialised;
    k->flags &= ~kFirstPassClears;
  }
  if (GamePause.value != 0 || (f->state_flags & kKnockedOut) != 0) return;
  s->style = static_cast<int16_t>(f->controller);
  CpuUpdateLevel(f, o, s);
  CpuClampCounters(s);
  CpuCycleCounters(k);
  CpuWatchSelf(f, o, s, k);
  CpuWatchOpponent(f, o, k);
  CpuUpdateShots(f, o, k);
  CpuUpdateVolumes(f, o, k);
  CpuHeldTick(f);
  CpuTestCandidates(f, s, k->candidates);
}

}  // extern "C"
