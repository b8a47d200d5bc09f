// The frame's motion step on a fighter without a model: the ground points, when a fall starts
// and with what drift, the fall's gravity, the up vector and the motion rate.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Byte offsets into a fighter's guest memory. The last three start runs of three floats each, x
// then y then z, so they lie back to back: 1452 + 12 = 1464 and 1464 + 12 = 1476.
constexpr u32 kGroundRecord = 1448, kLastGround = 1452, kGroundPoint = 1464, kUp = 1476;
constexpr u32 kRootMotion = 1304;
constexpr u32 kSpeedZ = 1356, kSide = 1364, kDriftDirection = 1396, kDrift = 1400;
constexpr u32 kEventState = symbols::sym_GameEventBlock + 4;

void put3(BattleGuest& g, u32 at, float x, float y, float z) {
  g.storef(at, x);
  g.storef(at + 4, y);
  g.storef(at + 8, z);
}

TEST(MotionStep, FallsOnlyAboveTheLimitAndWithTheRootsDrift) {
  struct Case {
    const char* name;
    float height;
    // The root is placed at height minus this value, so 0 puts it exactly on the position and the
    // step finds no displacement to turn into drift.
    float root_apart;   // the root's place of the last frame this far below
    u32 s532, s540, s552;
    bool pair_held;
    // airborne is +540 0x4 and falls is +560 0x2. The second marks only the start of a fall, so a
    // fighter who enters the step already airborne ends with the first bit alone.
    bool airborne, falls;
    float drift, gravity;
    bool stood;         // +1452 written
  };
  const Case cases[] = {
      {"0.4 up stands", 0.4f, 0.5f, 0, 0, 0, false, false, false, 0.0f, 0.0f, true},
      {"0.41 up falls with the drift cut to 0.1", 0.41f, 0.5f, 0, 0, 0, false, true, true, 0.1f, -0.0392f, false},
      {"a root that did not move gives no drift", 0.41f, 0.0f, 0, 0, 0, false, true, true, 0.0f, -0.0392f, false},
      {"an event holding the pair", 0.41f, 0.5f, 0, 0, 0, true, false, false, 0.0f, 0.0f, true},
      {"down (+532 0x8)", 2.0f, 0.5f, 0x8, 0, 0, false, false, false, 0.0f, 0.0f, false},
      {"already airborne gets gravity", 2.0f, 0.5f, 0, 0x4, 0, false, true, false, 0.0f, -0.0392f, false},
      {"kept aloft", 2.0f, 0.5f, 0, 0x4, 0x40000000, false, true, false, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0), other = g.add(1, 1);
    // A nonzero record to begin with, so that the 0 expected afterwards shows the step cleared it.
    // The 9.0 values in the last ground point serve the same way: they survive where the step
    // leaves that point unwritten.
    g.store(f + kGroundRecord, other);
    put3(g, f + kPosition, 1.25f, c.height, -2.5f);
    put3(g, f + kRoot, 1.25f, c.height - c.root_apart, -2.5f);
    put3(g, f + kRootMotion, 0.3f, 0.0f, 0.4f);  // 0.5 long
    put3(g, f + kLastGround, 9.0f, 9.0f, 9.0f);
    // A full turn is 0x10000, so 0x4000 is a quarter turn and comes back as 90 degrees in the
    // drift direction.
    g.store(f + kFacing, 0x4000);
    g.storef(f + kSpeedX, 0.2f);
    g.storef(f + kSpeedZ, 0.3f);
    g.storef(f + kSide, 0.4f);
    g.store(f + k532, c.s532);
    g.store(f + k540, c.s540);
    g.store(f + k552, c.s552);
    if (c.pair_held) {
      const u32 held_pair[][2] = {{0, 2}, {8, 0}, {12, 1}, {24, 3}};  // kind 2, slots 0 and 1, step 3
      for (const auto& [offset, word] : held_pair) g.store(kEventState + offset, word);
    }
    g.call(symbols::sym_ChrMotionStep, {f});
    EXPECT_EQ(g.load(f + kGroundRecord), 0u) << c.name;
    EXPECT_EQ(g.real(f + kGroundPoint), 1.25f) << c.name;
    EXPECT_EQ(g.real(f + kGroundPoint + 4), 0.0f) << c.name << ": the ground height is 0";
    EXPECT_EQ(g.real(f + kGroundPoint + 8), -2.5f) << c.name;
    EXPECT_EQ(g.real(f + kLastGround), c.stood ? 1.25f : 9.0f) << c.name;
    EXPECT_EQ(g.real(f + kLastGround + 4), c.stood ? 0.0f : 9.0f) << c.name;
    EXPECT_EQ(g.real(f + kUp), 0.0f) << c.name;
    EXPECT_EQ(g.real(f + kUp + 4), 1.0f) << c.name << ": up";
    EXPECT_EQ(g.real(f + kUp + 8), 0.0f) << c.name;
    EXPECT_EQ(g.real(f + kTimeStep), 1.0f) << c.name << ": the rate without a motion record";
    EXPECT_EQ((g.load(f + k540) & 0x4) != 0, c.airborne) << c.name;
    EXPECT_EQ((g.load(f + k560) & 0x2) != 0, c.falls) << c.name;
    EXPECT_FLOAT_EQ(g.real(f + kDrift), c.drift) << c.name;
    EXPECT_EQ(g.real(f + kGravity), c.gravity) << c.name;
    // Drift replaces the fighter's own speeds: they go to 0 only when a fall starts and the root
    // has moved. In the third row the fall starts without drift, so 0.2, 0.3 and 0.4 stay.
    const bool drifting = c.falls && c.root_apart > 0.0f;
    EXPECT_EQ(g.real(f + kDriftDirection), drifting ? 90.0f : 0.0f) << c.name << ": the facing in degrees";
    EXPECT_EQ(g.real(f + kSpeedX), drifting ? 0.0f : 0.2f) << c.name;
    EXPECT_EQ(g.real(f + kSpeedZ), drifting ? 0.0f : 0.3f) << c.name;
    EXPECT_EQ(g.real(f + kSide), drifting ? 0.0f : 0.4f) << c.name;
  }
}

TEST(MotionStep, RemovedAndOutOfPlayFightersAreLeftAlone) {
  // Two actions and one state bit each stop the step. Action 0 stands for the row that is stopped
  // by state 0x80 instead.
  for (const u32 action : {19u, 388u, 0u}) {
    BattleGuest g;
    const u32 f = g.add(0, 0);
    g.store(f + kGroundRecord, 0x1234);
    g.store(f + kAction, action);
    if (action == 0) g.store(f + kState, g.load(f + kState) | 0x80);
    // Well above the 0.4 limit, so a step that did run would set the airborne bit.
    g.storef(f + kPosition + 4, 3.0f);
    g.call(symbols::sym_ChrMotionStep, {f});
    EXPECT_EQ(g.load(f + kGroundRecord), 0x1234u) << action;
    EXPECT_EQ(g.load(f + k540) & 0x4, 0u) << action;
    // A completed step writes 1 here even for a standing fighter, so 0 means it stopped before the
    // up vector.
    EXPECT_EQ(g.real(f + kUp + 4), 0.0f) << action;
  }
}

}  // namespace
}  // namespace battle_test
