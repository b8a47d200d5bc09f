// A shot's bounce set-up against a double-precision model of its speed and gravities, the
// counts and apex shifts that give no bounce or no second gravity, and the bounce's end.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

constexpr u32 kTiming = 1100, kBounceDistance = 1104, kBounceRise = 1108, kGravity2 = 1112, kSpeed = 1116;
// A value that none of the cases produces, so a field still holding it was not written.
constexpr float kUnset = 123.0f;

TEST(ShotBounceSetup, SpeedAndGravitiesFollowTheCountAndApexShift) {
  struct Case {
    int32_t frames, timing;
    float rise;
    bool bounces, second;
  };
  // The apex falls at half the count plus the shift. For 20 and 4 that is 14 frames up and 6 down.
  // A shift of 10 leaves no fall and so no second gravity, and -10 puts the apex at 0, which gives
  // no bounce at all. With no shift both halves are equal and one gravity does.
  const Case cases[] = {{20, 0, 0.3f, true, false},  {20, 4, 0.3f, true, true},   {20, -4, 0.3f, true, true},
                        {7, 1, 0.25f, true, true},   {20, 4, -0.3f, true, true},  {20, 10, 0.3f, true, false},
                        {20, -10, 0.3f, false, false}, {20, -15, 0.3f, false, false}, {0, 0, 0.3f, false, false},
                        {-1, 3, 0.3f, false, false}};
  for (const Case& c : cases) {
    BattleGuest g;
    for (u32 i = 0; i < 3668; i += 4) g.store(kShot + i, 0);
    g.store(kShot + kShotClass, 0x100);
    g.store(kShot + kBounceCount, static_cast<u32>(c.frames));
    g.store(kShot + kTiming, static_cast<u32>(c.timing));
    g.storef(kShot + kBounceRise, c.rise);
    for (u32 w : {kGravity2, kSpeed, kBounceGravity}) g.storef(kShot + w, kUnset);
    g.call(symbols::sym_ShotBounceSetup, {kShot});
    const double apex = c.frames / 2.0 + c.timing, fall = c.frames - apex;
    // The gravity points down even for a negative rise, while the speed keeps the rise's sign. An
    // apex of 0 gives infinity here, but those rows expect kUnset and do not use it.
    const double gravity = -std::fabs(static_cast<double>(c.rise) / apex);
    EXPECT_EQ(g.load(kShot + kShotClass), c.bounces ? 0x110u : 0x100u) << c.frames << "," << c.timing;
    EXPECT_NEAR(g.real(kShot + kSpeed), c.bounces ? c.rise : kUnset, 1e-6) << c.frames << "," << c.timing;
    EXPECT_NEAR(g.real(kShot + kBounceGravity), c.bounces ? gravity : kUnset, 1e-6) << c.frames << "," << c.timing;
    // The second gravity covers the same height in the remaining frames. For 20, 4 and 0.3 the
    // first is about -0.0214, and times 196 / 36 it is about -0.1167.
    const double second = c.second ? gravity * apex * apex / (fall * fall) : kUnset;
    EXPECT_NEAR(g.real(kShot + kGravity2), second, 1e-6) << c.frames << "," << c.timing;
    EXPECT_TRUE(std::isfinite(g.real(kShot + kGravity2))) << c.frames << "," << c.timing;
  }
}

TEST(ShotBounceStop, ClearsTheBounceAndItsFlagsAndKeepsTheRest) {
  BattleGuest g;
  for (u32 i = 0; i < 3668; i += 4) g.store(kShot + i, 0);
  // Two of these bits belong to the bounce: 0x131 loses 0x100 and 0x10 and keeps 0x21.
  g.store(kShot + kShotClass, 0x131);
  g.store(kShot + kBounceCount, 9);
  g.store(kShot + kTiming, 2);
  for (u32 w : {kBounceDistance, kBounceRise, kGravity2, kSpeed, kBounceGravity}) g.storef(kShot + w, 0.5f);
  g.call(symbols::sym_ShotBounceStop, {kShot});
  EXPECT_EQ(g.load(kShot + kShotClass), 0x21u);
  // The count ends at -1 rather than 0; the set-up gives no bounce for either.
  EXPECT_EQ(g.sload(kShot + kBounceCount), -1);
  for (u32 w : {kTiming, kBounceDistance, kBounceRise, kGravity2, kSpeed}) EXPECT_EQ(g.load(kShot + w), 0u) << "+" << w;
  // The bounce's gravity is the one field left as it was, so it cannot be used to tell whether a
  // bounce is running.
  EXPECT_EQ(g.real(kShot + kBounceGravity), 0.5f);
}

}  // namespace
}  // namespace battle_test
