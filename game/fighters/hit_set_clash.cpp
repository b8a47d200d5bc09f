// Which of two clashing sets prevails, by their property bits (+40), then strength or level.
#include "fighters/hit_set.h"

namespace {

enum : uint32_t {
  kAlways = 0x200,
  kBreaker = 0x800000,
  kGuardBreaker = 0x1000000,
  kNever = 0x400,
  kNotAgainstTop = 0x2000,
  kOnlyAgainstTop = 0x4000,
  kFirst = 0x800,
  kHeavy = 0x1000,
  kStrong = 0x2,
  kMedium = 0x1,
  kWeak = 0x4,
  kCounter = 0x20,
};

// by_bits keeps -1 for undecided, so every result here must stay at 0 or above.
enum Result : int32_t { kNeither = 0, kA = 1, kB = 2, kBoth = 3 };

bool has(uint32_t f, uint32_t bit) { return (f & bit) != 0; }

// The shared rules; -1 when none decides.
int32_t by_bits(const HitVolumeSet* a, const HitVolumeSet* b, bool by_level) {
  // The tests run in order of precedence and the first that applies returns, so moving one changes
  // which bit outranks which.
  const uint32_t fa = a->flags_b, fb = b->flags_b;
  if (has(fa, kAlways) || has(fb, kAlways)) return kBoth;
  if ((has(fa, kBreaker) && has(fb, kGuardBreaker)) || (has(fb, kBreaker) && has(fa, kGuardBreaker))) return kNeither;
  if (has(fa, kBreaker) && has(fb, kBreaker)) return kBoth;
  if (has(fa, kBreaker) != has(fb, kBreaker)) {
    // From here x is the side holding kBreaker and y holds the other side's bits, so one rule
    // serves both argument orders.
    const bool x_is_a = has(fa, kBreaker);
    const uint32_t y = x_is_a ? fb : fa;
    const bool x_wins = has(y, kWeak) && !has(y, kStrong) && !has(y, kHeavy);
    // The comparison turns "x wins" back into a side: with kBreaker on b and only kWeak on a,
    // x_wins is true and x_is_a false, so the result is kB.
    return x_wins == x_is_a ? kA : kB;
  }
  if (has(fa, kGuardBreaker) && has(fb, kGuardBreaker)) return kBoth;
  if (has(fa, kGuardBreaker) != has(fb, kGuardBreaker)) {
    const bool x_is_a = has(fa, kGuardBreaker);
    const uint32_t y = x_is_a ? fb : fa;
    const int32_t x = x_is_a ? kA : kB, other = x_is_a ? kB : kA;
    // By level the other side can't win here: x beats a purely weak y, and anything else gives
    // neither. By strength, a weak y that is also strong or heavy beats x.
    if (by_level) return has(y, kWeak) && !has(y, kStrong) && !has(y, kHeavy) ? x : kNeither;
    if (!has(y, kWeak)) return kNeither;
    if (has(y, kStrong)) return other;
    return !has(y, kHeavy) ? x : other;
  }
  if (has(fa, kNever) || has(fb, kNever)) return kNeither;
  if ((has(fa, kNotAgainstTop) && b->level != 3) || (has(fb, kNotAgainstTop) && a->level != 3)) return kNeither;
  if ((has(fa, kOnlyAgainstTop) && b->level == 3) || (has(fb, kOnlyAgainstTop) && a->level == 3)) return kNeither;
  if (has(fa, kFirst) != has(fb, kFirst)) return has(fa, kFirst) ? kA : kB;
  // By level, kHeavy plays no part beyond the two breaker rules above.
  if (!by_level) {
    // Heavy against strong isn't settled here: it falls through to the kStrong test, which the
    // strong side wins unless both have that bit.
    if (has(fa, kHeavy) && !has(fb, kHeavy) && !has(fb, kStrong)) return kA;
    if (has(fb, kHeavy) && !has(fa, kHeavy) && !has(fa, kStrong)) return kB;
  }
  if (has(fa, kStrong) != has(fb, kStrong)) return has(fa, kStrong) ? kA : kB;
  if (has(fa, kMedium) && !has(fb, kMedium) && !has(fb, kStrong)) return kA;
  if (has(fb, kMedium) && !has(fa, kMedium) && !has(fa, kStrong)) return kB;
  if (has(fb, kWeak) && has(fa, kCounter)) return kA;
  if (has(fa, kWeak) && has(fb, kCounter)) return kB;
  return -1;
}

}  // namespace

extern "C" {

int32_t HitSetClashWinner(const HitVolumeSet* a, const HitVolumeSet* b) {
  const int32_t decided = by_bits(a, b, false);
  // kNeither is 0 and counts as decided; only -1 goes on to compare strength.
  if (decided >= 0) return decided;
  if (a->strength == b->strength) return kBoth;
  return a->strength > b->strength ? kA : kB;
}

int32_t HitSetClashWinnerByLevel(const HitVolumeSet* a, const HitVolumeSet* b) {
  const int32_t decided = by_bits(a, b, true);
  if (decided >= 0) return decided;
  // Level 2 beats level 0 and equals itself; against other levels neither prevails.
  if (a->level == 2) return b->level == 2 ? kBoth : (b->level == 0 ? kA : kNeither);
  if (a->level == 0) return b->level == 2 ? kB : (b->level == 0 ? kBoth : kNeither);
  return kBoth;
}

}  // extern "C"
