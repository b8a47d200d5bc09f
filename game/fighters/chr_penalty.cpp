// The penalty level and the stat modifiers.
#include "fighters/chr_meter_owner.h"
#include "fighters/chr_meters.h"

namespace {

// Takes a 64-bit value so that callers can add two 32-bit numbers without overflow before the
// limits apply.
int32_t clamped(int64_t v, int32_t low, int32_t high) { return static_cast<int32_t>(v < low ? low : v > high ? high : v); }

}  // namespace

extern "C" {

int32_t ChrGetPenaltyLevel(const FighterObject* f) {
  return f == nullptr || ChrUsesOwnerMeters(f) ? 0 : f->penalty_level;
}

int32_t ChrSetPenaltyLevel(FighterObject* f, int32_t level) {
  if (f == nullptr || ChrUsesOwnerMeters(f)) return 0;
  f->penalty_level = clamped(level, 0, kPenaltyTop);
  return f->penalty_level;
}

int32_t ChrAddPenaltyLevel(FighterObject* f, int32_t n) {
  if (f == nullptr || ChrUsesOwnerMeters(f)) return 0;
  // The sum is first brought back into 32 bits, then ChrSetPenaltyLevel limits it to 0 to 30: 28 +
  // 5 is stored as 30.
  return ChrSetPenaltyLevel(f, clamped(int64_t{f->penalty_level} + n, INT32_MIN, INT32_MAX));
}

float ChrPenaltyFactor(const FighterObject* f, int32_t kind) {
  const int32_t level = ChrGetPenaltyLevel(f);
  if (level < 1) return 0.0f;
  // Level 10 gives -0.3 for kind 0 and -0.05 for kind 1.
  if (kind == 0) return -0.03f * static_cast<float>(level);
  if (kind == 1) return -0.005f * static_cast<float>(level);
  return 0.0f;
}

int16_t* ChrStatModRef(FighterObject* f, int32_t index) {
  if (f == nullptr || index < 0 || index >= kFighterStatMods) return nullptr;
  // The reference points into the meter holder's array, so adding through a companion changes its
  // owner's modifiers.
  return &ChrMeterHolder(f)->stat_mods[index];
}

int32_t ChrAddStatMod(FighterObject* f, int32_t index, int32_t n) {
  int16_t* mod = ChrStatModRef(f, index);
  if (mod == nullptr) return 0;
  *mod = static_cast<int16_t>(clamped(int64_t{*mod} + n, -kStatModTop, kStatModTop));
  return *mod;
}

int32_t ChrGetStatMod(const FighterObject* f, int32_t index) {
  // The cast only serves to share the lookup; nothing is written through the pointer.
  const int16_t* mod = ChrStatModRef(const_cast<FighterObject*>(f), index);
  return mod == nullptr ? 0 : *mod;
}

void ChrClearStatMods(FighterObject* f) {
  if (f == nullptr) return;
  // Clears the fighter's own array without going through ChrMeterHolder, so a call for a companion
  // leaves the owner's modifiers as they are.
  for (int16_t& mod : f->stat_mods) mod = 0;
}

}  // extern "C"
