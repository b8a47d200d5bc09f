// Boost mode and its life curve: the fraction, band and curve points, the duration and power
// factors by life and entry flags, the slots it adds, the control step's tick at full and half
// speed, the held end and the leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>

#include "battle_guest.h"

namespace battle_test {
namespace {

// These are byte offsets from the fighter's address, while the flags on the last line belong to
// the player's entry, a separate block indexed by player number.
constexpr u32 kBoostRequest = 684, kBoostStart = 716;
constexpr u32 kPowerFactor = 720, kSlots = 740, kStatusSlotBytes = 84;
constexpr u32 kNoPowerUp = 0x20000000, kPowerUpForTwo = 0x40000000;

// The curve as the table gives it: thresholds, then duration and power rows by band.
constexpr float kThresholds[5] = {1.0f, 0.666666f, 0.166666f, 0.125f, 0.0f};
// The first row holds the value at the start of each band and the second the value at its end.
// Neighbouring bands need not join: the duration ends band 0 at 4.0 and starts band 1 at 5.0.
constexpr float kDuration[2][4] = {{3.5f, 5.0f, 7.0f, 8.5f}, {4.0f, 6.5f, 8.0f, 10.0f}};
constexpr float kPowerTable[2][4] = {{1.05f, 1.2f, 1.25f, 1.5f}, {1.2f, 1.25f, 1.3f, 1.55f}};

// Damage beyond the maximum counts as no life left, so 1200 of 1000 gives 0 and not a negative
// fraction. A maximum of 0 is answered first because it would divide by zero.
float model_fraction(int life, int damage) {
  if (life == 0) return 0.0f;
  return static_cast<float>(std::max(life - damage, 0)) / static_cast<float>(life);
}
// Finds the first band whose lower threshold lies strictly below the fraction, so a fraction equal
// to a threshold belongs to the next band. With 1000 life, damage 875 leaves exactly 0.125, which
// fails the last comparison and lands in band 3.
int model_band(float fraction) {
  for (int band = 0; band < 3; ++band) {
    if (fraction > kThresholds[band + 1]) return band;
  }
  // No life at all also ends here, since 0 is not above any of the three thresholds compared.
  return 3;
}
// Interpolates inside the band over the life lost, not the life left, which is why both ends are
// taken as 1 minus a threshold. Half life falls in band 1, from 0.333334 to 0.833334 lost; that is
// 0.333332 of the way, so the duration is 5.0 + 0.333332 * 1.5, just under 5.5.
float model_factor(const float (&rows)[2][4], float fraction) {
  const int band = model_band(fraction);
  const float y0 = rows[0][band], y1 = rows[1][band];
  const float x0 = 1.0f - kThresholds[band], x1 = 1.0f - kThresholds[band + 1];
  return y0 + ((1.0f - fraction) - x0) / (x1 - x0) * (y1 - y0);
}

// Each instance owns its own guest, so nothing a case writes can leak into the next one. The
// fighter starts as player 0 with 1000 life, which lets damage be read as thousandths of the life.
class Boost {
 public:
  Boost() {
    g.call(symbols::sym_GdTablesInit, {});
    f = g.add(0, 0);
    g.store(f + kPlayer, 0);
    g.store(f + kMaxLife, 1000);
  }
  // Slot 0 is the base slot, so the first slot that boost adds is slot 1.
  u32 slot(u32 i) const { return f + kSlots + kStatusSlotBytes * i; }
  // Writes the flags to the entry of the given player, not to the fighter, so they only matter to
  // a fighter whose player word holds the same number.
  void entry_flags(u32 player, u32 flags) { g.store(symbols::sym_GamePlayerEntries + kEntryBytes * player + kEntryFlags, flags); }
  // Runs one tick and returns the timer signed, because the timer passes below 0 before the mode
  // ends.
  int32_t tick() {
    g.call(symbols::sym_ChrBoostTick, {f});
    return g.sload(f + kBoostTimer);
  }
  BattleGuest g;
  u32 f = 0;
};

TEST(BoostMode, TheLifeCurveFollowsTheLifeLeft) {
  // The values sit on both sides of the thresholds: 333 and 334 around 0.666666, 833 and 834
  // around 0.166666, 875 exactly on 0.125, and 1200 past the whole life.
  const int damages[] = {0, 1, 333, 334, 500, 833, 834, 850, 875, 876, 999, 1000, 1200};
  for (int damage : damages) {
    Boost b;
    b.g.store(b.f + kDamage, static_cast<u32>(damage));
    const float fraction = model_fraction(1000, damage);
    const std::string at = "damage " + std::to_string(damage);
    // The fraction is compared bit for bit, while the factors below allow a few units of rounding,
    // because the interpolation may round differently from the model.
    EXPECT_EQ(b.g.call(symbols::sym_life_fraction_bits, {b.f}), bits(fraction)) << at;
    EXPECT_EQ(static_cast<int32_t>(b.g.call(symbols::sym_ChrLifeBand, {b.f})), model_band(fraction)) << at;
    // Column 1 selects the duration rows and column 2 the power rows.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(b.g.call(symbols::sym_life_curve_factor_bits, {b.f, 1})), model_factor(kDuration, fraction)) << at;
    EXPECT_FLOAT_EQ(std::bit_cast<float>(b.g.call(symbols::sym_life_curve_factor_bits, {b.f, 2})), model_factor(kPowerTable, fraction)) << at;
  }
  Boost none;
  none.g.store(none.f + kMaxLife, 0);
  EXPECT_EQ(none.g.call(symbols::sym_life_fraction_bits, {none.f}), bits(0.0f)) << "no maximum life: no division";
  EXPECT_EQ(none.g.call(symbols::sym_ChrLifeBand, {none.f}), 3u);
  // A null fighter has band -1, and the factor then falls back to a neutral 1.0.
  EXPECT_EQ(static_cast<int32_t>(none.g.call(symbols::sym_ChrLifeBand, {0})), -1);
  EXPECT_EQ(none.g.call(symbols::sym_life_curve_factor_bits, {0, 2}), bits(1.0f)) << "no band";
}

TEST(BoostMode, CurvePointsByBandColumnAndRow) {
  struct Case {
    int band, column, row;
    float want;
  };
  // Column 0 holds the thresholds, 1 the duration and 2 the power; row 0 is the start of the band
  // and row 1 its end. The 0.0 of band 3, column 0, row 1 is a real threshold, while the last five
  // cases get 0.0 because one index is out of range on either side.
  const Case cases[] = {{0, 0, 0, 1.0f},  {0, 0, 1, 0.666666f}, {3, 0, 0, 0.125f}, {3, 0, 1, 0.0f},
                        {2, 1, 1, 8.0f},  {1, 1, 0, 5.0f},      {3, 2, 0, 1.5f},   {0, 2, 1, 1.2f},
                        {-1, 1, 0, 0.0f}, {4, 2, 0, 0.0f},      {1, 1, 2, 0.0f},   {1, 1, -1, 0.0f},
                        {1, 3, 0, 0.0f}};
  Boost b;
  for (const Case& c : cases) {
    const u32 got = b.g.call(symbols::sym_life_curve_point_bits,
                             {b.f, static_cast<u32>(c.band), static_cast<u32>(c.column), static_cast<u32>(c.row)});
    EXPECT_EQ(got, bits(c.want)) << c.band << " " << c.column << " " << c.row;
  }
}

TEST(BoostMode, EnteringSetsTheTimerPowerAndSlotByLifeAndEntry) {
  struct Case {
    const char* name;
    int damage;
    u32 player, flags, sides;
    // Selects the factor on the duration, which the entry flags decide separately from the power.
    int k_index;  // 0: 1.5, 1: 1.15, 2: 1.0
    int power;    // 0: the curve, 1: 1.0
    u32 kind, word_a;
  };
  const float ks[] = {1.5f, 1.15f, 1.0f};
  // With the power-up for two, players 0 and 2 both get the 1.15 duration, but only player 2 keeps
  // the power of the curve; player 0 gets 1.0. The side's flag changes neither factor, just the
  // kind and the word of the slot.
  const Case cases[] = {
      {"full life", 0, 0, 0, 0, 0, 0, 18, 16},
      {"half life: 494 frames", 500, 0, 0, 0, 0, 0, 18, 16},
      {"low life", 850, 0, 0, 0, 0, 0, 18, 16},
      {"no power-up entry", 500, 0, kNoPowerUp, 0, 2, 1, 18, 16},
      {"power-up for two, player 0", 0, 0, kPowerUpForTwo, 0, 1, 1, 18, 16},
      {"power-up for two, player 2", 0, 2, kPowerUpForTwo, 0, 1, 0, 18, 16},
      {"the side's flag", 0, 0, 0, 0x4, 0, 0, 17, 18},
  };
  for (const Case& c : cases) {
    Boost b;
    b.g.store(b.f + kPlayer, c.player);
    b.g.store(b.f + kDamage, static_cast<u32>(c.damage));
    b.entry_flags(c.player, c.flags);
    b.g.store(b.g.battle(kSideFlags), c.sides);
    const float fraction = model_fraction(1000, c.damage);
    // The frames are cut to a whole number before they are multiplied by 10, so the timer starts
    // on a multiple of 10. Full life gives 60 * 3.5 * 1.5 = 315 frames and a timer of 3150.
    const int frames = static_cast<int>(60.0f * model_factor(kDuration, fraction) * ks[c.k_index]);
    const float power = c.power == 1 ? 1.0f : model_factor(kPowerTable, fraction);
    ASSERT_EQ(b.g.call(symbols::sym_ChrEnterBoostMode, {b.f}), 1u) << c.name;
    EXPECT_EQ(b.g.load(b.f + kBoostActive), 1u) << c.name;
    EXPECT_EQ(b.g.sload(b.f + kBoostTimer), 10 * frames) << c.name;
    EXPECT_EQ(b.g.sload(b.f + kBoostStart), 10 * frames) << c.name;
    EXPECT_FLOAT_EQ(b.g.real(b.f + kPowerFactor), power) << c.name;
    EXPECT_EQ(b.g.real(b.f + kPendingGauge), 3.0f) << c.name << ": the gauge filled";
    EXPECT_EQ(b.g.load(b.slot(1) + 4), c.kind) << c.name;
    EXPECT_EQ(b.g.load(b.slot(1) + 16), c.word_a) << c.name;
    EXPECT_EQ(b.g.load(b.slot(1)) & 0x1, 0x1u) << c.name << ": ends with the round";
    EXPECT_EQ(b.g.sload(b.slot(1) + 8), -1) << c.name;
    EXPECT_EQ(b.g.real(b.slot(1) + 36), 0.0f) << c.name << ": no gauge gain";
    // The second call must change nothing as well as return 0; a second slot would show in slot 2,
    // whose kind still has to be the empty mark 0xFFFFFFFF.
    EXPECT_EQ(b.g.call(symbols::sym_ChrEnterBoostMode, {b.f}), 0u) << c.name << ": already active";
    EXPECT_EQ(b.g.load(b.slot(2) + 4), 0xFFFFFFFFu) << c.name << ": one slot only";
    // Pins the model itself to a literal: 60 * 5.499998 * 1.5 is just under 495 and is cut to 494,
    // so rounding to nearest would fail here.
    if (c.damage == 500 && c.flags == 0) EXPECT_EQ(frames, 494);
  }
}

TEST(BoostMode, TheTickRunsAtHalfSpeedWhileHeldAndTheEndWaits) {
  Boost b;
  b.g.store(b.f + kDamage, 500);
  ASSERT_EQ(b.g.call(symbols::sym_ChrEnterBoostMode, {b.f}), 1u);
  // The timer counts tenths of a frame: 494 frames start at 4940 and a full-speed tick takes 10.
  EXPECT_EQ(b.tick(), 4930);
  const u32 other = b.g.add(1, 1);
  // The hit-stop is put on the other fighter, which shows that the boosted one need not be stopped
  // itself for its timer to slow to 5 a tick.
  b.g.store(other + kHitStop, 3);
  EXPECT_EQ(b.tick(), 4925) << "half speed while someone is in hit-stop";
  b.g.store(other + kHitStop, 0);
  // The two ticks above are counted in. From 4925, 493 ticks of 10 reach -5 and one more ends the
  // mode, 2 + 493 + 1 = 496; the limit of 2000 keeps a mode that never ends from hanging the test.
  int ticks = 2;
  while (b.g.load(b.f + kBoostActive) == 1 && ticks < 2000) b.tick(), ++ticks;
  EXPECT_EQ(ticks, 496) << "4925 down to -5, then the end";
  EXPECT_EQ(b.g.load(b.slot(1) + 4), 0xFFFFFFFFu) << "the boost slot cleared";
  EXPECT_EQ(b.g.real(b.f + kPowerFactor), 1.0f);
  EXPECT_EQ(b.g.real(b.f + kPendingGauge), -3.0f) << "3 filled, 300 taken";

  struct Held {
    const char* name;
    u32 round_flags, hit_stop;
    bool ends;
  };
  // Round flag 0x4 holds the end and so does the fighter's own hit-stop, while round flag 0x1 does
  // not.
  const Held held[] = {{"the round held", 0x4, 0, false}, {"a hit-stop", 0, 2, false}, {"nothing holds it", 0x1, 0, true}};
  for (const Held& h : held) {
    Boost c;
    ASSERT_EQ(c.g.call(symbols::sym_ChrEnterBoostMode, {c.f}), 1u);
    // Puts the timer straight below 0, so the one tick that follows decides between waiting and
    // ending.
    c.g.store(c.f + kBoostTimer, static_cast<u32>(-100));
    c.g.store(c.g.battle(kRoundFlags), h.round_flags);
    c.g.store(c.f + kHitStop, h.hit_stop);
    EXPECT_EQ(c.tick(), -100) << h.name << ": a timer below 0 does not run";
    EXPECT_EQ(c.g.load(c.f + kBoostActive), h.ends ? 0u : 1u) << h.name;
  }
}

// A tag member coming in by action 387 takes over its partner: the partner's equipment, its
// life fraction as damage (not below the floor), its gauge; both suspend marks end; then the
// side's gauge moves from the partner to the newcomer.
TEST(BoostMode, ATagMemberComingInTakesItsPartnersEquipmentLifeAndGauge) {
  // Two offsets share the value 24 but have different bases: the attach flags lie in the fighter,
  // the equipment in the player's entry.
  constexpr u32 kAttachFlags = 24, kTagMember = 0x40000000, kEquipment = 24, kEquipmentBytes = 292;
  // This word lies inside the equipment block, 12 bytes from its start, so the copy carries it
  // along with the suspend mark.
  constexpr u32 kSuspendWord = 24 + 4 + 8, kSuspend = 0x80;
  struct Case {
    const char* name;
    u32 flags, action;
    bool partnered;
    int partner_life, partner_damage, floor;
    bool shares;
  };
  // The expected damage is the partner's lost share of 1000: 200 of 800 gives 250, which a floor
  // of 400 raises to 400. A partner without maximum life, or with 700 damage on 600, has fraction
  // 0 and gives 1000.
  const Case cases[] = {
      {"a quarter of the partner's life gone", kTagMember, 387, true, 800, 200, 0, true},
      {"the floor holds", kTagMember, 387, true, 800, 200, 400, true},
      {"a partner without maximum life", kTagMember, 387, true, 0, 0, 0, true},
      {"a partner defeated past its life", kTagMember, 387, true, 600, 700, 0, true},
      {"not a tag member", 0, 387, true, 800, 200, 0, false},
      {"another action", kTagMember, 386, true, 800, 200, 0, false},
      {"no partner", kTagMember, 387, false, 800, 200, 0, false},
  };
  for (const Case& c : cases) {
    Boost b;
    const u32 p = b.g.add(1, 0);
    // The partner is player 2, so its equipment comes from the third entry, two entry sizes after
    // the fighter's own.
    b.g.store(p + kPlayer, 2);
    b.g.store(p + kMaxLife, static_cast<u32>(c.partner_life));
    b.g.store(p + kDamage, static_cast<u32>(c.partner_damage));
    b.g.storef(p + kGauge, 1.25f);
    b.g.store(b.f + kAttachFlags, c.flags);
    b.g.store(b.f + kAction, c.action);
    b.g.store(b.f + kDamage, 100);
    b.g.store(b.f + kFloor, static_cast<u32>(c.floor));
    b.g.storef(b.f + kGauge, 0.5f);
    if (c.partnered) b.g.store(b.f + kPartner, p);
    const u32 own = symbols::sym_GamePlayerEntries, theirs = own + 2 * kEntryBytes;
    // Each word records its entry and its offset, so a word left uncopied or copied to the wrong
    // place is found.
    for (u32 i = 0; i < kEquipmentBytes; i += 4) {
      b.g.store(own + kEquipment + i, 0x1000 + i);
      b.g.store(theirs + kEquipment + i, 0x2000 + i);
    }
    // Must follow the fill, which writes these words too. Only the partner's has 0x4, so a result
    // of 0x4 in both entries proves that the word was copied and the mark cleared on each side.
    b.g.store(own + kSuspendWord, kSuspend);
    b.g.store(theirs + kSuspendWord, kSuspend | 0x4);
    ASSERT_EQ(b.g.call(symbols::sym_ChrEnterBoostMode, {b.f}), 1u) << c.name;

    const float fraction = model_fraction(c.partner_life, c.partner_damage);
    const int shared = std::max(static_cast<int>(1000.0f * (1.0f - fraction)), c.floor);
    EXPECT_EQ(b.g.sload(b.f + kDamage), c.shares ? shared : 100) << c.name;
    EXPECT_EQ(b.g.real(b.f + kGauge), c.shares ? 1.25f : 0.5f) << c.name;
    EXPECT_EQ(b.g.load(own + kSuspendWord), c.shares ? 0x4u : kSuspend) << c.name << ": the partner's slot word, mark cleared";
    EXPECT_EQ(b.g.load(theirs + kSuspendWord), c.shares ? 0x4u : kSuspend | 0x4) << c.name;
    for (u32 i = 0; i < kEquipmentBytes; i += 4) {
      if (i == kSuspendWord - kEquipment) continue;
      ASSERT_EQ(b.g.load(own + kEquipment + i), (c.shares ? 0x2000u : 0x1000u) + i) << c.name << " at +" << i;
    }
    const bool takes_gauge = c.flags == kTagMember && c.action == 387;
    EXPECT_EQ(b.g.real(b.f + kPendingGauge), 3.0f) << c.name << ": 3 filled (the change is at most 3)";
    EXPECT_EQ(b.g.real(p + kPendingGauge), takes_gauge && c.partnered ? -3.0f : 0.0f) << c.name;
  }
  Boost none;
  EXPECT_EQ(none.g.call(symbols::sym_ChrShareTagLife, {0}), 0u);
  none.g.store(none.f + kAttachFlags, kTagMember);
  EXPECT_EQ(none.g.call(symbols::sym_ChrShareTagLife, {none.f}), 0u) << "no partner";
}

TEST(BoostMode, RequestsPowerAndTheControlStepsTick) {
  Boost b;
  b.g.call(symbols::sym_ChrRequestBoost, {b.f});
  EXPECT_EQ(b.g.load(b.f + kBoostRequest), 1u);
  // Clears the first request, so that the check below can tell a refused request from one left
  // over.
  b.g.store(b.f + kBoostRequest, 0);
  ASSERT_EQ(b.g.call(symbols::sym_ChrEnterBoostMode, {b.f}), 1u);
  b.g.call(symbols::sym_ChrRequestBoost, {b.f});
  EXPECT_EQ(b.g.load(b.f + kBoostRequest), 0u) << "no request while active";
  b.g.call(symbols::sym_ChrControlStep, {b.f});
  // Full life starts the timer at 3150, and one control step takes 10.
  EXPECT_EQ(b.g.sload(b.f + kBoostTimer), 3140) << "the control step ticks the timer";
  b.g.call(symbols::sym_ChrLeaveBoostMode, {b.f});
  EXPECT_EQ(b.g.load(b.f + kBoostActive), 0u);
  b.g.call(symbols::sym_ChrControlStep, {b.f});
  // Leaving does not reset the timer, so an unchanged 3140 shows that the step did not tick it.
  EXPECT_EQ(b.g.sload(b.f + kBoostTimer), 3140) << "no tick outside boost";

  Boost p;
  p.g.store(p.f + kPlayer, 2);
  p.entry_flags(2, kPowerUpForTwo);
  // Outside boost this player's power is 1.15, both returned and stored in the fighter; a null
  // fighter just gets 1.0.
  EXPECT_EQ(p.g.call(symbols::sym_update_power_scale_bits, {p.f}), bits(1.15f)) << "outside boost";
  EXPECT_EQ(p.g.real(p.f + kPowerFactor), 1.15f);
  EXPECT_EQ(p.g.call(symbols::sym_update_power_scale_bits, {0}), bits(1.0f));
  EXPECT_EQ(p.g.call(symbols::sym_ChrBoostDuration, {0}), 0u);
}

}  // namespace
}  // namespace battle_test
