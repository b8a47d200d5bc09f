/*
 * Turns a fighter's damage into a life fraction, finds the band that fraction falls in and blends
 * table values across the band. ChrLifeCurveFactor ties the steps together, using the band for the
 * two end points and the fraction for the place between them. They share the ChrLifeCurve table,
 * so ChrLifeCurveInit has to run before bands or factors are read.
 */
#include "fighters/chr_life_curve.h"

#include "battle/player_entries.h"
#include "core/base/pin.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_data.h"
#include "sdk/string.h"

GAME_PIN(BOOST_CURVE) ChrLifeCurveTable ChrLifeCurve;

namespace {

constexpr uint32_t kSharesPartnerLife = 0x20000000;  // the player entry's +16

const FighterObject* owner_or_self(const FighterObject* f) {
  const FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr ? owner : f;
}

bool shares_partner_life(const FighterObject* f) {
  return f->player >= 0 && f->player < kPlayerEntries &&
         (GamePlayerEntries.entries[f->player].player_flags & kSharesPartnerLife) != 0;
}

// The index one past the table gives 0, which serves as the lower end of the last band.
float threshold(int32_t index) { return index >= 0 && index < kChrLifeBands ? ChrLifeCurve.thresholds[index] : 0.0f; }

}  // namespace

extern "C" {

void ChrLifeCurveInit(void) {
  static_assert(sizeof ChrLifeCurve == sizeof kGdBoostCurve);
  memcpy(&ChrLifeCurve, kGdBoostCurve, sizeof ChrLifeCurve);
}

float ChrLifeFraction(const FighterObject* fighter) {
  if (fighter == nullptr) return 0.0f;
  const FighterObject* f = owner_or_self(fighter);
  int32_t life = f->max_life, damage = f->damage;
  if (shares_partner_life(f)) {
    // Maximum and damage are summed before dividing: 100 with 50 damage plus a partner's 100 with
    // none gives 150 / 200 = 0.75.
    if (const FighterObject* partner = ChrGetPartner(f)) life += partner->max_life, damage += partner->damage;
  }
  if (life == 0) return 0.0f;
  const int32_t left = life - damage;
  return static_cast<float>(left > 0 ? left : 0) / static_cast<float>(life);
}

int32_t ChrLifeBand(const FighterObject* fighter) {
  if (fighter == nullptr) return -1;
  const float fraction = ChrLifeFraction(fighter);
  for (int32_t band = 0; band < kChrLifeBands - 1; ++band) {
    // The comparison is strict, so a fraction exactly on a threshold belongs to the next band.
    if (fraction > ChrLifeCurve.thresholds[band + 1]) return band;
  }
  return kChrLifeBands - 1;
}

float ChrLifeCurvePoint(const FighterObject*, int32_t band, int32_t column, int32_t row) {
  if (band < 0 || band >= kChrLifeBands || row < 0 || row >= kChrLifeCurveRows) return 0.0f;
  switch (column) {
    case 0: return threshold(band + row);
    case 1: return ChrLifeCurve.duration[row][band];
    case 2: return ChrLifeCurve.power[row][band];
    default: return 0.0f;
  }
}

float ChrLifeCurveFactor(const FighterObject* fighter, int32_t column) {
  const int32_t band = ChrLifeBand(fighter);
  if (band < 0) return 1.0f;
  const float y0 = ChrLifeCurvePoint(fighter, band, column, 0), y1 = ChrLifeCurvePoint(fighter, band, column, 1);
  const float x0 = 1.0f - threshold(band), x1 = 1.0f - threshold(band + 1);
  // Linear blend over life lost. If a band ran from threshold 1.0 to 0.5, a fraction of 0.75 would
  // give (0.25 - 0) / (0.5 - 0) = 0.5, halfway between the rows. Neighbouring thresholds must
  // differ, or the divisor is 0.
  return y0 + ((1.0f - ChrLifeFraction(fighter)) - x0) / (x1 - x0) * (y1 - y0);
}

}  // extern "C"
