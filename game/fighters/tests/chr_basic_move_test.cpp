// The plain controls at the end of the chain: the stick table by direction value, jumps and the
// partner switch on the jump button, the stick guard of four-player battles, the stick hold-off
// and the partner call.
#include <gtest/gtest.h>

#include "chain_guest.h"

namespace fighters_test {
namespace {

// Byte offset from sym_GameOptions. Storing 1 there turns a ground press of the jump button, given
// enough gauge, from a jump (9) into a partner switch (192 or 193).
constexpr u32 kPartnerSwitchOption = 0x1A4C;

// This assigns the whole word, so bits such as 0x4 (airborne) and 0x10 (air jump used) are cleared
// as well; a case that needs them writes the word again after this base.
void free_standing(X& x) { s(x.f, 540) = 0x1; }

TEST(BasicMove, TheStickTableByDirectionValue) {
  struct Row {
    u32 direction;
    int32_t plain, with_bits;  // with +532 0x800 (the second column of rows 1 and 2)
  };
  // The direction is a set of bits. 5 is 4 with 1 and answers like 1, and 10 is 8 with 2 and
  // answers like 2, so 1 and 2 win over 4 and 8. A value with both 1 and 2, or both 4 and 8,
  // answers 0 like no direction.
  const Row rows[] = {{0, 0, 0},   {1, 7, 16},  {2, 6, 17},  {3, 0, 0},   {4, 2, 2},   {5, 7, 16},
                      {6, 6, 17},  {7, 0, 0},   {8, 1, 1},   {9, 7, 16},  {10, 6, 17}, {11, 0, 0},
                      {12, 0, 0},  {13, 0, 0},  {14, 0, 0},  {15, 0, 0}};
  // One fixture serves the whole table, and run reads the fighters back after the call, so what
  // the handler wrote would carry into the next row. The loop therefore sets +532, +540 and the
  // direction again.
  ChainGuest x;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.direction);
    free_standing(x);
    x.f.action = 0;
    s(x.f, 532) = 0;
    x.f.input.held = r.direction;
    EXPECT_EQ(x.run(symbols::sym_ChrSelectBasicMove), r.plain);
    s(x.f, 532) = 0x800;
    free_standing(x);
    EXPECT_EQ(x.run(symbols::sym_ChrSelectBasicMove), r.with_bits);
  }
}

TEST(BasicMove, TheStickTablesSideConditions) {
  // Base leaves the fighter free with no direction held, which answers 0 from a stand and 22 when
  // a walk or run has to stop. The refusals that hold direction 4 would otherwise answer 2.
  RunChainCases(symbols::sym_ChrSelectBasicMove, free_standing, {
      {"walking with no direction stops", [](X& x) { x.f.action = 1; }, 22},
      {"running back with no direction stops", [](X& x) { x.f.action = 17; }, 22},
      {"direction 3 while walking counts as none", [](X& x) { x.f.action = 2, x.f.input.held = 3; }, 22},
      {"+532 0x40000000: no stand", [](X& x) { s(x.f, 532) = 0x40000000; }, -1},
      {"+552 0x8000000: no stand", [](X& x) { s(x.f, 552) = 0x8000000; }, -1},
      {"+532 0x40000000 turns 1 into 16", [](X& x) { s(x.f, 532) = 0x40000000, x.f.input.held = 1; }, 16},
      {"+532 0x40000000 turns 2 into 17", [](X& x) { s(x.f, 532) = 0x40000000, x.f.input.held = 2; }, 17},
      {"+532 0x100 turns 2 into 17", [](X& x) { s(x.f, 532) = 0x100, x.f.input.held = 2; }, 17},
      {"8 in action 3", [](X& x) { x.f.action = 3, x.f.input.held = 8; }, -1},
      {"8 in action 4", [](X& x) { x.f.action = 4, x.f.input.held = 8; }, -1},
      {"status flag B 0x100 holds a move", [](X& x) {
         // The fixture leaves the status slots free with kind -1, so a case that sets a status
         // flag gives slot 0 a kind as well.
         x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_b = 0x100, x.f.input.held = 4;
       }, -1},
      {"status flag B 0x100 lets a stand through", [](X& x) {
         x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_b = 0x100;
       }, 0},
      {"status flag B 0x100 makes a busy fighter free", [](X& x) {
         s(x.f, 540) = 0, x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_b = 0x100;
       }, 0},
      {"status flag A 0x200 and a direction: 4", [](X& x) {
         // Direction 8 alone answers 1; the flag replaces that with 4. Bit 0x10 of +540, the mark
         // of a used air jump, has to be clear afterwards.
         x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_a = 0x200, x.f.input.held = 8;
       }, 4, [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x10, 0u); }},
      {"status flag A 0x200 without one: 0", [](X& x) {
         x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_a = 0x200;
       }, 0},
      {"not free", [](X& x) { s(x.f, 540) = 0, x.f.input.held = 4; }, -1},
      {"airborne", [](X& x) { s(x.f, 540) = 0x5, x.f.input.held = 4; }, -1},
      {"+552 0x80000", [](X& x) { s(x.f, 552) = 0x80000, x.f.input.held = 4; }, -1},
      {"status flag B 0x400", [](X& x) { x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_b = 0x400; }, -1},
      {"the motion record's bit 0x1", [](X& x) {
         // side_record holds a guest address, so the record's word has to be stored in guest
         // memory separately; run copies only the two fighters.
         x.f.side_record = GuestCall::kInput + 0x400;
         x.g.guest().store(GuestCall::kInput + 0x400, 0x1);
       }, -1},
      {"wireless play: a fighter another console controls", [](X& x) {
         // Mode, round flag, player number and link kind are set together here. No direction is
         // held, so the fighter would otherwise answer 0 and stand.
         x.battle(kGameMode, 7), x.battle(kRoundFlags, 0x1), x.f.player = 3;
         x.g.call(symbols::sym_AdhocSetLinkKind, {2});
       }, -1},
  });
}

TEST(BasicMove, JumpsAndThePartnerSwitch) {
  // Base starts with a carried speed of 0.5, so reading 0 shows that the jump cleared it. The
  // latched case starts with +540 at 0, so there the 0x1 bit must come from the jump itself.
  auto jumped = [](const X& x) {
    EXPECT_EQ(s(x.f, 540) & 0x1, 0x1u);
    EXPECT_EQ(x.f.carried_speed, 0.0f);
  };
  auto switch_on = [](X& x) { x.g.guest().store(symbols::sym_GameOptions + kPartnerSwitchOption, 1); };
  // In +540, 0x5 is free and airborne, and 0x15 adds the used air jump. From 0x5 a press answers
  // 10 and sets 0x10; from 0x15 it answers -1 unless +560 0x400000 is set. A jump refused on the
  // ground falls through to the stick, which answers 0 with no direction, while one refused in the
  // air answers -1.
  RunChainCases(symbols::sym_ChrSelectBasicMove, [](X& x) { free_standing(x), x.f.carried_speed = 0.5f; }, {
      {"a press on the ground", [](X& x) { x.f.input.pressed = 0x20; }, 9, jumped},
      {"a latched press on the ground", [](X& x) { x.f.input.long_latch = 0x20, s(x.f, 540) = 0; }, 9, jumped},
      {"+556 0x80 on the ground", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 556) = 0x80; }, 0},
      {"+532 0x2000", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 532) = 0x2000; }, 0},
      {"+532 0x500", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 532) = 0x500; }, 0},
      {"+532 0x400 alone", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 532) = 0x400; }, 9},
      {"timed state 0x4000", [](X& x) {
         x.f.input.pressed = 0x20, x.f.timed_states[0] = {10, 0x4000};
       }, 0},
      {"an air jump", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 540) = 0x5; }, 10,
       [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x11, 0x11u); }},
      {"an air jump needs a fresh press", [](X& x) { x.f.input.long_latch = 0x20, s(x.f, 540) = 0x5; }, -1},
      {"the air jump is used", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 540) = 0x15; }, -1},
      {"+560 0x200000 forbids it", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 540) = 0x5, s(x.f, 560) = 0x200000; }, -1},
      {"+560 0x400000 gives another", [](X& x) { x.f.input.pressed = 0x20, s(x.f, 540) = 0x15, s(x.f, 560) = 0x400000; },
       10},
      {"status flag B 0x80 without +560 0x400000", [](X& x) {
         x.f.input.pressed = 0x20, s(x.f, 540) = 0x5, x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_b = 0x80;
       }, -1},
      {"switch on, gauge below 1.5: no jump", [switch_on](X& x) {
         // A switch the gauge cannot pay for does not fall back to the jump: the answer is the
         // stand, 0, and not 9.
         switch_on(x), x.f.input.pressed = 0x20, x.f.gauge = 1.4f;
       }, 0},
      {"switch on, gauge 1.5: 192", [switch_on](X& x) { switch_on(x), x.f.input.pressed = 0x20, x.f.gauge = 1.5f; }, 192},
      {"switch on in the air: consumed", [switch_on](X& x) {
         // With the option off this press would answer 10, so the option takes the air jump away
         // even when the gauge would cover a switch.
         switch_on(x), x.f.input.pressed = 0x20, x.f.gauge = 3.0f, s(x.f, 540) = 0x5;
       }, -1},
      {"switch on with timed state 0x20000", [switch_on](X& x) {
         // The flag sits in entry 1 here and in entry 0 for the 0x4000 case, so a handler that
         // looked at the first entry alone would answer 192.
         switch_on(x), x.f.input.pressed = 0x20, x.f.gauge = 3.0f, x.f.timed_states[1] = {10, 0x20000};
       }, 0},
  });
}

TEST(BasicMove, ThePairSwitchOfCharacters10_23_25And73) {
  // 9 and 74 border on the listed characters and must keep the ordinary 192. Each character gets a
  // new fixture, so the press and the gauge do not depend on what the previous switch did to them.
  for (int32_t character : {9, 10, 23, 25, 73, 74}) {
    SCOPED_TRACE(character);
    ChainGuest x;
    free_standing(x);
    x.g.guest().store(symbols::sym_GameOptions + kPartnerSwitchOption, 1);
    x.f.input.pressed = 0x20, x.f.gauge = 1.5f, x.f.character = character;
    const bool pair = character == 10 || character == 23 || character == 25 || character == 73;
    EXPECT_EQ(x.run(symbols::sym_ChrSelectBasicMove), pair ? 193 : 192);
  }
}

TEST(BasicMove, TheStickGuardOfFourPlayerBattles) {
  auto four = [](X& x) {
    free_standing(x);
    x.battle(kBattleFlags, 0x80000000u);
    // This bit lies outside the four direction bits. Where a free fighter gets no guard, as with
    // two players or characters 69 and 84, the stick table sees no direction and answers 0.
    x.f.input.held = 0x2000000;
  };
  RunChainCases(symbols::sym_ChrSelectBasicMove, four, {
      {"on the ground", [](X&) {}, 36},
      {"airborne", [](X& x) { s(x.f, 532) = 0x10; }, 39},
      {"already guarding", [](X& x) { x.f.action = 36; }, -1},
      {"two players", [](X& x) { x.battle(kBattleFlags, 0); }, 0},
      {"character 84", [](X& x) { x.f.character = 84; }, 0},
      {"character 69", [](X& x) { x.f.character = 69; }, 0},
      {"not free", [](X& x) { s(x.f, 540) = 0; }, -1},
  });
}

TEST(BasicMove, TheStickHoldOff) {
  struct Row {
    const char* name;
    int16_t counter, angle_a, angle_b, tilt_a, tilt_b;
    // 4 is the held direction and only marks a release; the check turns it into 2, the stick
    // table's answer for direction 4.
    int32_t answer;
    int16_t after;
  };
  // A positive counter drops by one while the angles agree, 5 to 4, and a turn of 1 degree sets it
  // to 0. At -1 it does not count: a difference below 2 degrees holds, and 359 against 0 is 1
  // degree. Below -1 it climbs, -3 to -2, and holds even with 10 against 200.
  const Row rows[] = {
      {"positive, no turn: held", 5, 90, 90, 1, 0, -1, 4},
      {"positive, a turn: released", 5, 91, 90, 1, 0, 4, 0},
      {"-1 within 2 degrees: held", -1, 91, 90, 1, 0, -1, -1},
      {"-1 at 2 degrees: released", -1, 92, 90, 1, 0, 4, 0},
      {"-1 across 0: 359 and 0 are 1 apart", -1, 359, 0, 1, 0, -1, -1},
      {"below -1 counts up and holds", -3, 10, 200, 1, 0, -1, -2},
      {"tilt A below 1 ends it", 5, 90, 90, 0, 0, 4, 0},
      {"tilt B of 1 ends it", 5, 90, 90, 1, 1, 4, 0},
      {"no counter", 0, 10, 200, 1, 0, 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ChainGuest x;
    free_standing(x);
    x.f.input.held = 4;
    x.f.input.stick_hold_off = r.counter;
    x.f.input.pad_values[4] = r.angle_a, x.f.input.pad_values[8] = r.angle_b;
    x.f.input.pad_values[6] = r.tilt_a, x.f.input.pad_values[7] = r.tilt_b;
    EXPECT_EQ(x.run(symbols::sym_ChrSelectBasicMove), r.answer == 4 ? 2 : r.answer);
    EXPECT_EQ(x.f.input.stick_hold_off, r.after);
  }
}

// Fighter 0 standing free with 3.0 gauge, both call buttons short-latched, the round running.
void calling(X& x) {
  free_standing(x);
  x.battle(kRoundFlags, 0x2);
  // Both bits, 0x1000000 and 0x2000000, have to be latched: the case with only the first answers
  // -1.
  x.f.input.short_latch = 0x3000000;
  x.f.gauge = 3.0f;
  // The fixture links the two fighters only as opponents, through target, so the partner address
  // has to be set here.
  x.f.partner = x.g.partner();
  x.f.character = 5;
}

TEST(BasicMove, ThePartnerCall) {
  // The game's own function is asked for the partner of character 5, the character calling sets,
  // so no number is fixed here. The cases use buddy as the designated partner and buddy + 1 as
  // another one.
  const int32_t buddy = static_cast<int32_t>(ChainGuest().g.call(symbols::sym_ChrGetBuddyCharId, {5}));
  ASSERT_NE(buddy, 0) << "character 5 has a designated partner";
  // Side flag 0x1 belongs to fighter 0's pair and gives 386 with the designated partner; 0x2
  // belongs to the other pair and changes nothing, leaving 389; 0x4 gives 390 unless the partner
  // is fielded. motion_frame counts in 256ths from 0, so 2 * 256 is the third frame, the last in
  // which a guard may turn into the call.
  RunChainCases(symbols::sym_ChrSelectPartnerCall, calling, {
      {"no side flag", [](X&) {}, 389, [](const X& x) { EXPECT_EQ(x.f.cycle_hold, -1); }},
      {"side flag A, the designated partner", [buddy](X& x) { x.battle(kSideFlags, 0x1), x.p.character = buddy; }, 386,
       [](const X& x) { EXPECT_EQ(x.f.cycle_hold, 0); }},
      {"side flag A, another partner", [buddy](X& x) { x.battle(kSideFlags, 0x1), x.p.character = buddy + 1; }, 389},
      {"side flag A of the other pair", [](X& x) { x.battle(kSideFlags, 0x2); }, 389,
       [](const X& x) { EXPECT_EQ(x.f.cycle_hold, -1); }},
      {"side flag B, the partner waiting", [](X& x) { x.battle(kSideFlags, 0x4), x.p.action = 19; }, 390},
      {"side flag B, no partner", [](X& x) { x.battle(kSideFlags, 0x4), x.f.partner = 0; }, 390},
      {"side flag B, the partner fielded", [](X& x) { x.battle(kSideFlags, 0x4); }, -1},
      {"gauge 2.9", [](X& x) { x.f.gauge = 2.9f; }, -1},
      {"one button", [](X& x) { x.f.input.short_latch = 0x1000000; }, -1},
      {"round flag 0x2 clear", [](X& x) { x.battle(kRoundFlags, 0); }, -1},
      {"boost mode", [](X& x) { x.f.boost_active = 1; }, -1},
      {"airborne", [](X& x) { s(x.f, 540) = 0x5; }, -1},
      {"in action 5", [](X& x) { x.f.action = 5; }, -1},
      {"guarding in its third frame", [](X& x) { s(x.f, 540) = 0, x.f.action = 36, x.f.motion_frame = 2 * 256; }, 389},
      {"guarding in its fourth frame", [](X& x) { s(x.f, 540) = 0, x.f.action = 36, x.f.motion_frame = 3 * 256; }, -1},
      {"the pair stopped", [](X& x) { x.p.hit_stop = 3; }, -1},
      {"timed state 0x8000", [](X& x) { x.f.timed_states[2] = {5, 0x8000}; }, -1},
  });
}

}  // namespace
}  // namespace fighters_test
