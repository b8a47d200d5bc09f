// Movement: the speed components and how they stop, gravity held by an event, the landing
// slide, the ground contact's thresholds and look-ahead, and a grab partner carried along.
#include <gtest/gtest.h>

#include "move_guest.h"

namespace fighters_test {
namespace {

// kDescending and kLanded share the value 0x8 but belong to different words: the two air bits are
// read from status 540, kLanded from status 560.
constexpr u32 kAirborne = 0x4, kDescending = 0x8, kLanded = 0x8;

class Movement : public ::testing::Test {
 protected:
  // Writes the whole object, runs one frame and reads the whole object back. The returned copy has
  // to go into the next call, since an older one would overwrite the position and speeds the last
  // frame produced.
  FighterObject speeds(FighterObject f) {
    g.write(f);
    g.call(symbols::sym_ChrApplySpeeds, {g.fighter()});
    return g.read();
  }
  FighterObject touch(FighterObject f) {
    g.write(f);
    g.call(symbols::sym_ChrTouchGround, {g.fighter()});
    return g.read();
  }
  MoveGuest g;
};

// A frame moves by the speed it starts with and applies the change afterwards. From 0.25 with a
// change of -0.125 the moves are 0.25 and 0.125; the speed is then zero, its change is cleared,
// and the third frame moves nothing.
TEST_F(Movement, ComponentsStopWhenTheirChangeCarriesThemToZero) {
  struct Case {
    const char* name;
    float FighterObject::*speed;
    float FighterObject::*change;
    float start, step;
    std::vector<float> moves;  // along the axis, frame by frame, until the speed stops
  };
  const Case cases[] = {
      {"forward, slowing", &FighterObject::speed_forward, &FighterObject::speed_forward_change, 0.25f, -0.125f,
       {0.25f, 0.125f, 0.0f}},
      {"forward backwards, slowing", &FighterObject::speed_forward, &FighterObject::speed_forward_change, -0.25f,
       0.125f, {-0.25f, -0.125f, 0.0f}},
      {"along z", &FighterObject::speed_z, &FighterObject::speed_z_change, 0.5f, -0.25f, {0.5f, 0.25f, 0.0f}},
      {"along x", &FighterObject::speed_x, &FighterObject::speed_x_change, 0.5f, -0.5f, {0.5f, 0.0f}},
      {"a speed at rest does not start from its change", &FighterObject::speed_z, &FighterObject::speed_z_change,
       0.0f, 0.25f, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    g.place(g.fighter(), 0, 0, 0);
    // Facing +x for the x component (its sine), +z for the others.
    g.set_yaw(g.fighter(), c.speed == &FighterObject::speed_x ? 16384 : 0);
    FighterObject f = g.read();
    f.*c.speed = c.start;
    f.*c.change = c.step;
    float along = 0.0f;
    for (std::size_t frame = 0; frame < c.moves.size(); ++frame) {
      f = speeds(f);
      const float now = c.speed == &FighterObject::speed_x ? f.position[0] : f.position[2];
      EXPECT_NEAR(now - along, c.moves[frame], 1e-6) << c.name << " frame " << frame;
      along = now;
    }
    EXPECT_EQ(f.*c.speed, 0.0f) << c.name;
    EXPECT_EQ(f.*c.change, 0.0f) << c.name;
    EXPECT_EQ(f.facing, c.speed == &FighterObject::speed_x ? 16384 : 0) << c.name << ": the facing from the model";
  }
}

TEST_F(Movement, ForwardSpeedIsDroppedWhileHeldUpright) {
  g.place(g.fighter(), 0, 0, 0);
  FighterObject f = g.read();
  f.speed_forward = 0.5f;
  f.speed_forward_change = 0.1f;
  // Bit 0x200000 of status 532 drops the forward speed before it moves anything: the position
  // stays at 0 where 0.5 would have been added, and the speed and its change are both cleared.
  f.status[kFighterStatus532] = 0x200000;
  f = speeds(f);
  EXPECT_EQ(f.position[2], 0.0f);
  EXPECT_EQ(f.speed_forward, 0.0f);
  EXPECT_EQ(f.speed_forward_change, 0.0f);
  EXPECT_NE(f.state_flags & 0x100, 0u) << "the position resynced";
}

// From speed 0.5 and change -0.25 the heights are 0.5, 0.75 and 0.75 while the speed goes 0.25, 0,
// -0.25. The next free frame would fall by 0.25, and that is the fall the event holds back.
TEST_F(Movement, GravityRisesAndFallsUnlessAnEventHoldsThePair) {
  g.place(g.fighter(), 0, 0, 0);
  FighterObject f = g.read();
  f.speed_y = 0.5f;
  f.speed_y_change = -0.25f;
  f = speeds(f);
  EXPECT_FLOAT_EQ(f.position[1], 0.5f);
  EXPECT_FLOAT_EQ(f.speed_y, 0.25f);
  f = speeds(f);
  f = speeds(f);
  EXPECT_FLOAT_EQ(f.position[1], 0.75f) << "no stop at zero for the vertical speed";
  EXPECT_FLOAT_EQ(f.speed_y, -0.25f);
  // A kind-2 event at step 3 between slots 0 and 1 holds the pair in the air.
  g.guest().store(symbols::sym_ObjectSlotTable, 1);
  g.guest().store(symbols::sym_ObjectSlotTable + 4, g.fighter());
  g.guest().store(symbols::sym_ObjectSlotTable + 8, 1);
  g.guest().store(symbols::sym_ObjectSlotTable + 12, g.partner());
  const u32 event = symbols::sym_GameEventBlock + 4;
  for (u32 i = 0; i < 7; ++i) g.guest().store(event + 4 * i, 0);
  g.guest().store(event, 2);
  g.guest().store(event + 12, 1);
  g.guest().store(event + 24, 3);
  f = speeds(f);
  // While held, neither the speed nor its change is applied, so the fall resumes where it stopped
  // and the first free frame reaches 0.5.
  EXPECT_FLOAT_EQ(f.position[1], 0.75f);
  EXPECT_FLOAT_EQ(f.speed_y, -0.25f);
  g.guest().store(event + 24, 7);
  f = speeds(f);
  EXPECT_FLOAT_EQ(f.position[1], 0.5f) << "step 7 no longer holds";
}

// A landing zeroes the carried speed and the vertical pair whether or not a slide results. With
// 1.0 carried the slide change is -0.4, so the moves are 1.0, 0.6 and 0.2; the next speed would be
// -0.2, and crossing zero stops the slide and clears its change.
TEST_F(Movement, ALandingTurnsTheCarriedSpeedIntoASlideThatStopsAfterThreeFrames) {
  struct Case {
    const char* name;
    float carried;
    u32 s532;
    bool slides;
  };
  const Case cases[] = {
      {"carried 0.01 leaves no slide", 0.01f, 0, false},
      {"carried 1.0 slides", 1.0f, 0, true},
      {"a grab-linked fighter gets no slide", 1.0f, 0x1000000, false},
  };
  for (const Case& c : cases) {
    g.place(g.fighter(), 0, 0, 0);
    FighterObject f = g.read();
    f.status[kFighterStatus540] = kAirborne | kDescending;
    f.status[kFighterStatus532] = c.s532;
    f.carried_speed = c.carried;
    f.carried_direction = 90.0f;
    f.speed_y = -0.25f;
    f.speed_y_change = -0.05f;
    f.previous_position[1] = 0.0f;
    f = touch(f);
    EXPECT_EQ(f.status[kFighterStatus540] & (kAirborne | kDescending), 0u) << c.name;
    EXPECT_EQ(f.status[kFighterStatus560] & kLanded, kLanded) << c.name;
    EXPECT_EQ(f.carried_speed, 0.0f) << c.name;
    EXPECT_EQ(f.speed_y, 0.0f) << c.name;
    EXPECT_EQ(f.speed_y_change, 0.0f) << c.name;
    EXPECT_EQ(f.slide_speed, c.slides ? 1.0f : 0.0f) << c.name;
    if (!c.slides) continue;
    EXPECT_EQ(f.slide_direction, 90.0f);
    EXPECT_FLOAT_EQ(f.slide_change, -0.4f);
    f.status[kFighterStatus532] = 0;
    const float moves[] = {1.0f, 0.6f, 0.2f};
    float x = 0.0f;
    for (float move : moves) {
      f = speeds(f);
      EXPECT_NEAR(f.position[0] - x, move, 1e-5) << c.name;
      x = f.position[0];
    }
    EXPECT_EQ(f.slide_speed, 0.0f) << "stopped after the third frame";
    EXPECT_EQ(f.slide_change, 0.0f);
  }
}

// The call compares the height with the ground and, for a small enough rise, looks one frame
// ahead. At height 0 over ground 0, action 9 in phase 16 with a vertical speed of 0.8 is judged at
// 0.8 and is airborne; in phase 15 the rise is left out and the fighter lands.
TEST_F(Movement, GroundContactThresholdsAndTheJumpLookAhead) {
  struct Case {
    const char* name;
    float height, ground, vertical, previous;
    int32_t action, phase;
    // Landing on level ground needs a fighter that was in the air. The first row and the phase 15
    // row both end at the ground's height, but only the second starts with kAirborne and reports a
    // landing.
    u32 airborne_before;
    bool airborne, landed;
  };
  const Case cases[] = {
      {"exactly on the ground stays grounded", 0.0f, 0.0f, 0.0f, 0.0f, 1, 0, 0, false, false},
      {"0.001 above is airborne", 0.001f, 0.0f, 0.0f, 0.0f, 1, 0, 0, true, false},
      {"0.6 below, not rising: airborne and landed at once", 0.0f, 0.6f, 0.0f, 0.0f, 1, 0, 0, false, true},
      {"rising from below the ground does not land", 0.0f, 0.6f, 0.0f, -0.1f, 1, 0, kAirborne, true, false},
      {"a jump in phase 16 counts a rise of 0.8", 0.0f, 0.0f, 0.8f, 0.0f, 9, 16, 0, true, false},
      {"action 11 in phase 17 too", 0.0f, 0.0f, 0.8f, 0.0f, 11, 17, 0, true, false},
      {"in phase 15 a rise of 0.8 is not counted", 0.0f, 0.0f, 0.8f, 0.0f, 9, 15, kAirborne, false, true},
      {"another action counts a rise below 0.5", 0.0f, 0.0f, 0.4f, 0.0f, 1, 16, 0, true, false},
      {"a jump's rise of 1.0 is not counted", 0.0f, 0.0f, 1.0f, 0.0f, 9, 16, kAirborne, false, true},
  };
  for (const Case& c : cases) {
    g.place(g.fighter(), 0, c.height, 0);
    FighterObject f = g.read();
    g.give_motion(f, c.phase);
    f.action = c.action;
    f.floor_value = c.ground;
    f.speed_y = c.vertical;
    // Rising is judged by the height against the last frame's. In the row rising from below,
    // speed_y is 0 but the height went from -0.1 to 0, so the fighter stays airborne 0.6 below the
    // ground.
    f.previous_position[1] = c.previous;
    f.status[kFighterStatus540] = c.airborne_before;
    // Cleared so that a landed bit found afterwards can come from this call alone.
    f.status[kFighterStatus560] = 0;
    f = touch(f);
    EXPECT_EQ((f.status[kFighterStatus540] & kAirborne) != 0, c.airborne) << c.name;
    EXPECT_EQ((f.status[kFighterStatus560] & kLanded) != 0, c.landed) << c.name;
  }
}

// Both parts expect the probe to keep the height it is given. An airborne fighter at -0.25 stays
// airborne, and one lifted to 2.0 with the bit cleared gains it.
TEST_F(Movement, TheProbePutsALandedFighterBackOnItsPosition) {
  g.place(g.fighter(), 1.0f, 0.0f, 2.0f);
  FighterObject f = g.read();
  f.status[kFighterStatus540] = kAirborne;
  f.position[1] = -0.25f;  // the copy moved below the model's root
  g.write(f);
  g.call(symbols::sym_ChrProbeGround, {g.fighter()});
  f = g.read();
  EXPECT_FLOAT_EQ(f.position[1], -0.25f) << "the model root follows the position";
  EXPECT_EQ(f.status[kFighterStatus540] & kAirborne, kAirborne);
  f.position[1] = 2.0f;
  f.status[kFighterStatus540] = 0;
  g.write(f);
  g.call(symbols::sym_ChrProbeGround, {g.fighter()});
  EXPECT_EQ(g.read().status[kFighterStatus540] & kAirborne, kAirborne) << "above the ground is airborne";
  EXPECT_FLOAT_EQ(g.read().position[1], 2.0f) << "and not moved";
}

// The bit is worked out from the model's height against previous_position: 1.0 under 1.5 sets it,
// and 1.0 over 0.5 clears it again.
TEST_F(Movement, TheDescendingBitFollowsTheHeightAndSwitchesAPendingGravity) {
  g.place(g.fighter(), 0, 1.0f, 0);
  FighterObject f = g.read();
  f.status[kFighterStatus540] = kAirborne;
  // Bit 0x4 of status 560 marks a gravity change that waits for the descent. Once the fighter
  // descends, descent_gravity replaces speed_y_change, here -0.125 for -0.5, and the bit is
  // cleared so the switch is not repeated.
  f.status[kFighterStatus560] = 0x4;
  f.previous_position[1] = 1.5f;
  f.descent_gravity = -0.125f;
  f.speed_y_change = -0.5f;
  g.write(f);
  g.call(symbols::sym_ChrSyncPositionFromModel, {g.fighter()});
  f = g.read();
  EXPECT_EQ(f.status[kFighterStatus540] & kDescending, kDescending);
  EXPECT_EQ(f.speed_y_change, -0.125f) << "the trajectory's descent gravity";
  EXPECT_EQ(f.status[kFighterStatus560] & 0x4, 0u);
  f.previous_position[1] = 0.5f;
  g.write(f);
  g.call(symbols::sym_ChrSyncPositionFromModel, {g.fighter()});
  EXPECT_EQ(g.read().status[kFighterStatus540] & kDescending, 0u) << "not below the last frame's height";
}

// The link has to hold from both ends. The grabber names its partner in grab_link and the held one
// names the grabber in holder; when the partner does not point back, the mover goes alone.
TEST_F(Movement, AGrabLinkCarriesThePartnerAlong) {
  struct Case {
    const char* name;
    bool grabber, back_link, alone;
    bool carried;
  };
  const Case cases[] = {
      {"the grabber carries the one it holds", true, true, false, true},
      {"the held one carries its holder", false, true, false, true},
      {"no link pointing back", true, false, false, false},
      {"alone", true, true, true, false},
  };
  for (const Case& c : cases) {
    g.place(g.fighter(), 0, 0, 0);
    g.place(g.partner(), 1, 0, 0);
    FighterObject f = g.read(), p = g.read(g.partner());
    f.status[kFighterStatus532] = c.grabber ? 0x1000000 : 0x2000000;
    p.status[kFighterStatus532] = c.grabber ? 0x2000000 : 0x1000000;
    if (c.grabber) {
      f.grab_link = g.partner();
      p.holder = c.back_link ? g.fighter() : 0;
    } else {
      f.holder = g.partner();
      p.grab_link = c.back_link ? g.fighter() : 0;
    }
    g.write(f);
    g.write(p, g.partner());
    const u32 moved =
        g.call(symbols::sym_ChrMoveWithLink, {g.fighter(), g.put_vec(MoveGuest::kArgs, 0.5f, 0, -0.25f), c.alone ? 1u : 0u});
    // The call returns the address of the partner it carried, or 0. The vector is an offset, not a
    // destination: the mover goes from 0 to 0.5 in every row, and a carried partner from 1.0 to
    // 1.5.
    EXPECT_EQ(moved, c.carried ? g.partner() : 0u) << c.name;
    EXPECT_FLOAT_EQ(g.read().position[0], 0.5f) << c.name;
    EXPECT_FLOAT_EQ(g.read().position[2], -0.25f) << c.name;
    EXPECT_FLOAT_EQ(g.read(g.partner()).position[0], c.carried ? 1.5f : 1.0f) << c.name;
  }
}

TEST_F(Movement, ACarriedGrabMovesTheGrabCameraPoint) {
  const u32 camera = GuestCall::kInput + 0x10000;
  for (const int32_t mode : {11, 4}) {
    // Cleared for each mode, because mode 4 leaves the point alone: without this its pass would
    // find the values written under mode 11 and fail.
    for (u32 i = 0; i < 1400; i += 4) g.guest().store(camera + i, 0);
    g.guest().store(camera + 8, static_cast<u32>(mode));
    g.guest().store(symbols::sym_GameBattle + 4656, camera);
    FighterObject f = g.read(), p = g.read(g.partner());
    f.status[kFighterStatus532] = 0x1000000;
    p.status[kFighterStatus532] = 0x2000000;
    f.grab_link = g.partner();
    p.holder = g.fighter();
    g.write(f);
    g.write(p, g.partner());
    g.call(symbols::sym_ChrMoveWithLink, {g.fighter(), g.put_vec(MoveGuest::kArgs, 0.5f, 0.25f, -1.0f), 0});
    const float moved = mode == 11 ? 1.0f : 0.0f;
    EXPECT_EQ(g.guest().real(camera + 1280), 0.5f * moved) << "mode " << mode;
    EXPECT_EQ(g.guest().real(camera + 1284), 0.25f * moved) << "mode " << mode;
    EXPECT_EQ(g.guest().real(camera + 1288), -1.0f * moved) << "mode " << mode;
  }
  g.guest().store(symbols::sym_GameBattle + 4656, 0);
}

// The call writes three floats at out: the distance, how far the other fighter lies along the
// forward axis, and the time rate. From (0, 0, 0) to (3, 0, 4) the distance is 5 and the forward
// share 4 / 5 = 0.8.
TEST_F(Movement, DistanceFacingAndTimeRate) {
  g.place(g.fighter(), 0, 0, 0);
  g.place(g.partner(), 3, 0, 4);
  const u32 out = MoveGuest::kArgs + 0x40;
  g.call(symbols::sym_move_distance, {g.fighter(), g.partner(), out});
  EXPECT_FLOAT_EQ(g.guest().real(out), 5.0f);
  EXPECT_NEAR(g.guest().real(out + 4), 0.8f, 1e-6) << "the forward axis is +z at yaw 0";
  EXPECT_EQ(g.guest().real(out + 8), 1.0f);
  g.call(symbols::sym_move_distance, {g.fighter(), 0, out});
  EXPECT_EQ(g.guest().real(out), 0.0f);
  EXPECT_EQ(g.guest().real(out + 4), 0.0f);
  // A slowing status slot: the rate is the motion's, here 1/120 a frame over 1/60.
  FighterObject f = g.read();
  g.give_motion(f, 0);
  g.guest().store(MoveGuest::kMotion + 12, bits(1.0f / 120.0f));
  for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
  f.status_slots[0].kind = 3;
  f.status_slots[0].motion_scale = 0.5f;
  g.write(f);
  g.call(symbols::sym_move_distance, {g.fighter(), g.partner(), out});
  EXPECT_FLOAT_EQ(g.guest().real(out + 8), 0.5f);
  // The motion still runs at 1/120, but a scale this close to 1 counts as no slowing, so the rate
  // is exactly 1 and not 0.5.
  f.status_slots[0].motion_scale = 1.0005f;
  g.write(f);
  g.call(symbols::sym_move_distance, {g.fighter(), g.partner(), out});
  EXPECT_EQ(g.guest().real(out + 8), 1.0f) << "within 0.001 of 1";
}

}  // namespace
}  // namespace fighters_test
