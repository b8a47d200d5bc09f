// The usage counter: a damage scale and the gauge cost of a guard cancel that grow with it.
#include "fighters/chr_meter_owner.h"
#include "fighters/chr_meters.h"

extern "C" {

int32_t ChrGetUsageCounter(const FighterObject* f) { return f == nullptr ? 0 : f->usage_counter; }

// Returns the value stored after clamping to 0-kUsageTop, which may differ from the one passed.
int32_t ChrSetUsageCounter(FighterObject* f, int32_t value) {
  if (f == nullptr) return 0;
  f->usage_counter = static_cast<int16_t>(value < 0 ? 0 : value > kUsageTop ? kUsageTop : value);
  return f->usage_counter;
}

int32_t ChrAddUsageCounter(FighterObject* f, int32_t n) {
  if (f == nullptr) return 0;
  // The 64-bit sum is clamped before it is narrowed, so a huge `n` cannot wrap round.
  const int64_t sum = int64_t{f->usage_counter} + n;
  return ChrSetUsageCounter(f, sum > kUsageTop ? kUsageTop : static_cast<int32_t>(sum < 0 ? 0 : sum));
}

void ChrResetCounter(FighterObject* f) { ChrSetUsageCounter(f, 0); }

// Reads the counter of the meter holder, which need not be `f`. 5 uses give 1.5; from 20 on it
// stays at 3.0.
float ChrCounterScale(const FighterObject* f) {
  if (f == nullptr) return 1.0f;
  const int32_t uses = ChrMeterHolder(f)->usage_counter;
  if (uses <= 0) return 1.0f;
  const float scale = 1.0f + 0.1f * static_cast<float>(uses);
  return scale > 3.0f ? 3.0f : scale;
}

// Uses the fighter's own counter. 2 uses cost 1.5 * 1.1 = 1.65, none 0.45; from 7 on the cap gives
// 4.5.
float ChrUsageCost(const FighterObject* f) {
  if (f == nullptr) return 0.5f;
  const int32_t uses = f->usage_counter;
  const float cost = uses > 0 ? 0.3f + 0.4f * static_cast<float>(uses) : 0.3f;
  return 1.5f * (cost > 3.0f ? 3.0f : cost);
}

}  // extern "C"
