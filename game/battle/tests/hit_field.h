#pragma once
// Pieces the hit tests share: the option record's damage and gauge rates, a fighter's body
// matrix at a place on the X axis, and a plain medium attack opened on a fighter's own set.
#include "battle_guest.h"

namespace battle_test {

// The damage level factor, the gauge basis per point, the combo, guard and defender factors
// as a new options record has them; the guard's may be given.
inline void set_hit_rates(BattleGuest& g, float guard = 1.0f) {
  const float rates[] = {1.0f, 1.5f, 1.01f, guard, 0.825f};
  for (u32 i = 0; i < 5; ++i) g.storef(symbols::sym_GameOptions + kOptionRates + 4 * i, rates[i]);
}

// The fighter's body matrix: no turn, at (x, 1, 0).
inline void place_body(BattleGuest& g, u32 f, float x) {
  for (u32 i = 0; i < 16; ++i) g.storef(f + kBodyMatrix + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  g.storef(f + kBodyMatrix + 48, x);
  g.storef(f + kBodyMatrix + 52, 1.0f);
}

// The fighter's set opened with one sphere of the radius: a medium attack of 100 points with
// ground reaction kind 2 that neither decays nor scales the combo.
inline void arm_medium_attack(BattleGuest& g, u32 f, float radius) {
  g.call(symbols::sym_melee_arm, {f, bits(radius)});
  g.store(f + kSet + kValue, 100);
  g.store(f + kSet + kStrength, 1);
  g.store(f + kSet + kGround, 2);
  g.storef(f + kSet + kDecay, 1.0f);
  g.storef(f + kSet + kComboScale, 1.0f);
}

}  // namespace battle_test
