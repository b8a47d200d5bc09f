// The command decision by the fighter's state: cancelling an attack (a matched command, the
// guard cancel and its price, an action program's decision plain or as a throw attempt, the
// cancel window), in the air (a command, a buffered 6 or 7) and standing.
#include <gtest/gtest.h>

#include "chain_guest.h"

namespace fighters_test {
namespace {


// Runs the command decision on two prepared states, a cancellable attack and a fighter in the air,
// and compares the action it returns, with -1 for none, and in many cases the flags, gauge, links
// and history it leaves. A case's change is laid over the prepared state, so it names just what
// differs, and an optional check then reads the result. Cancel cases that put a bare kGround in
// matched_flags take the matched command out of the running, which lets the guard cancel, the
// cancel window or a ready decision be reached instead.
constexpr u32 kGround = 0x10, kAir = 0x20, kFirstFrames = 0x800000, kAlwaysCancels = 0x100000;

// An attack that can be cancelled, a matched ground command (action 120) of its first frames.
void attacking(X& x) {
  s(x.f, 532) = 0x2000;
  s(x.f, 540) = 0x40000;
  x.f.matched_action = 120;
  // kFirstFrames is what lets action 120 through here: the cases that leave kGround alone no
  // longer get 120 back.
  x.f.matched_flags = kGround | kFirstFrames;
  x.f.command_flags = 0x1;
  // 33 is a marker. A matched command that is taken must replace it with -1, a refused one must
  // leave it, and a throw attempt that connects must push it down to entry 1.
  x.f.command_history[0] = 33;
}

// The decision at the read index ready: 140 (or a throw attempt with `linked`).
void decision_ready(X& x, int32_t linked = -1) {
  // Without kFirstFrames the matched command 120 cannot answer ahead of the decision.
  x.f.matched_flags = kGround;
  // One entry is waiting at read index 0. Using it up moves decision_read to 1, so a check for 0
  // means the entry was left in place.
  x.f.decision_write = 1;
  x.f.attack_set.state = kHitSetOpen;
  ActionDecision& d = x.f.decisions[0];
  // The clearing has to come first: it zeroes the whole entry, and the fields that need -1 instead
  // of 0 are filled in after it.
  d = {};
  d.action = 140;
  d.linked = linked;
  // With linked 150 the entry is a throw attempt, and the call returns -1 instead of 140: 150 ends
  // up in connect_action and, if the throw connects, 151 in linked_action.
  d.third = linked == -1 ? -1 : 151;
  d.window_close = -1;
  d.conditions.stance = -1;
  for (int32_t& k : d.conditions.held_kinds) k = -1;
  for (int32_t& k : d.conditions.absent_kinds) k = -1;
}

TEST(CommandDecision, CancellingAnAttack) {
  // Of the two low bits of +540, 0x1 marks a free fighter and must be gone, while 0x2 must be set.
  auto taken_control = [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x3, 0x2u); };
  RunChainCases(symbols::sym_ChrCommandDecision, attacking, {
      {"a matched command of the first frames", [](X&) {}, 120, [](const X& x) {
         EXPECT_EQ(x.f.command_history[0], -1);
         EXPECT_EQ(s(x.f, 540) & 0x200000, 0u);
       }},
      {"with +560 0x1000 it marks the cancel", [](X& x) { s(x.f, 560) = 0x1000; }, 120,
       [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x200000, 0x200000u); }},
      {"+556 0x800 refuses it", [](X& x) { s(x.f, 556) = 0x800; }, -1,
       [](const X& x) { EXPECT_EQ(x.f.command_history[0], 33); }},
      {"+540 0x200000 refuses it", [](X& x) { s(x.f, 540) |= 0x200000; }, -1},
      {"+532 0x4000 refuses it", [](X& x) { s(x.f, 532) |= 0x4000; }, -1},
      {"+532 0x4000 with command flag 0x40", [](X& x) { s(x.f, 532) |= 0x4000, x.f.matched_flags |= 0x40; }, 120},
      {"a launched attack, not free: refused", [](X& x) { s(x.f, 532) |= 0x100000; }, -1},
      {"a launched attack, free: as standing", [](X& x) { s(x.f, 532) |= 0x100000, s(x.f, 540) |= 0x1; }, 120},
      {"the guard cancel: action 0 for its price", [](X& x) {
         // The command is put out of the running, so the 0 returned can be told from a taken 120.
         // The gauge of 3.0 covers the price in both guard cancel cases.
         x.f.matched_flags = kGround;
         x.f.input.pressed = 0x2000000;
         x.f.gauge = 3.0f;
       }, 0, [](const X& x) {
         // The price is not taken from the gauge directly but left as a negative pending amount:
         // 1.5 * 0.3 = 0.45 at a usage counter of 0. The counter goes up by one as well.
         EXPECT_FLOAT_EQ(x.f.pending_gauge, -1.5f * 0.3f);
         EXPECT_EQ(x.f.usage_counter, 1);
         EXPECT_EQ(s(x.f, 540) & 0x200000, 0x200000u);
         EXPECT_EQ(s(x.f, 564) & 0x40, 0x40u);
       }},
      {"the guard cancel of a free fighter", [](X& x) {
         x.f.matched_flags = kGround;
         x.f.input.pressed = 0x2000000;
         x.f.gauge = 3.0f;
         x.f.usage_counter = 2;
         s(x.f, 540) |= 0x1;
       }, 0, [](const X& x) {
         // The price follows the counter as it was before this use: with 2 it is 1.5 * (0.3 + 0.8)
         // = 1.65, and the counter then becomes 3. Counting first would give 2.25.
         EXPECT_FLOAT_EQ(x.f.pending_gauge, -1.5f * (0.3f + 0.4f * 2.0f));
         EXPECT_EQ(x.f.usage_counter, 3);
         // The 0x40 mark in +564 belongs to a cancel out of an attack. A fighter that is already
         // free pays and counts, but does not get it.
         EXPECT_EQ(s(x.f, 564) & 0x40, 0u);
       }},
      {"with a boost slot: the cancel window's buttons", [](X& x) {
         x.f.matched_flags = kGround;
         x.f.status_slots[0].kind = 18;
       }, -1, [](const X& x) {
         EXPECT_EQ(s(x.f, 540) & 0x200000, 0x200000u);
         EXPECT_EQ(s(x.f, 564) & 0x40, 0x40u);
         // The same two marks as the guard cancel are set, yet no action is returned and nothing
         // is charged.
         EXPECT_EQ(x.f.pending_gauge, 0.0f);
       }},
      {"with a boost slot, out of the window", [](X& x) {
         x.f.matched_flags = kGround;
         x.f.status_slots[0].kind = 18;
         // An active time of 1.0 is past the cancel window, so the slot alone no longer sets
         // 0x200000.
         x.f.attack_set.active_time = 1.0f;
       }, -1, [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x200000, 0u); }},
      {"a ready decision", [](X& x) { decision_ready(x); }, 140, [taken_control](const X& x) {
         taken_control(x);
         EXPECT_EQ(x.f.decision_read, 1);
         EXPECT_EQ(x.f.committed_action, -1);
         // The prepared state already holds 0x40000, so 0x80000 is the bit the call has to add.
         EXPECT_EQ(s(x.f, 540) & 0xC0000, 0xC0000u);
         EXPECT_EQ(s(x.f, 556) & 0x800000, 0x800000u);
       }},
      {"a throw attempt on a hit fighter", [](X& x) {
         decision_ready(x, 150);
         x.f.hit_link = x.g.partner();
         // 0x100000 puts the other fighter in a hit state, which is what lets the throw attempt go
         // through at once. The guarded case below leaves it out.
         s(x.p, 532) = 0x100000;
         // A marker value: a throw that goes through clears this word, one that waits must leave
         // it as it is.
         s(x.p, 548) = 0x1234;
       }, -1, [](const X& x) {
         EXPECT_EQ(x.f.connect_action, 150);
         EXPECT_EQ(x.f.linked_action, 151);
         EXPECT_EQ(x.f.grab_link, x.g.partner());
         EXPECT_EQ(x.f.target, x.g.partner());
         EXPECT_EQ(s(x.p, 548), 0u);
         EXPECT_EQ(s(x.f, 560) & 0x220, 0x220u);
         EXPECT_EQ(x.f.decision_read, 1);
         // The throw's action is pushed in front of the older entry, unlike a matched command,
         // which resets entry 0 to -1.
         EXPECT_EQ(x.f.command_history[0], 150);
         EXPECT_EQ(x.f.command_history[1], 33);
       }},
      {"a throw attempt on a guarded fighter waits", [](X& x) {
         decision_ready(x, 150);
         x.f.hit_link = x.g.partner();
         s(x.p, 548) = 0x1234;
       }, -1, [](const X& x) {
         // The waiting attempt already has its connect_action, but the decision stays unread and
         // the other fighter is untouched.
         EXPECT_EQ(x.f.connect_action, 150);
         EXPECT_EQ(s(x.p, 548), 0x1234u);
         EXPECT_EQ(s(x.f, 560) & 0x20, 0u);
         EXPECT_EQ(x.f.decision_read, 0);
       }},
      {"a throw attempt on a fighter with +568 0x4", [](X& x) {
         decision_ready(x, 150);
         x.f.hit_link = x.g.partner();
         s(x.p, 532) = 0x100000;
         s(x.p, 568) = 0x4;
       }, -1, [](const X& x) { EXPECT_EQ(x.f.decision_read, 0); }},
  });
}

TEST(CommandDecision, InTheAirAndStanding) {
  RunChainCases(symbols::sym_ChrCommandDecision, [](X& x) {
    s(x.f, 532) = 0x8;
    // 0x2C0000 is 0x200000, 0x80000 and 0x40000 together. They are set beforehand so that the
    // buffering case can show them being cleared.
    s(x.f, 540) = 0x4 | 0x2C0000;
    x.f.matched_action = 130;
    // kAlwaysCancels does not override the stance: together with kGround it is still refused in
    // the air.
    x.f.matched_flags = kAir | kAlwaysCancels;
  }, {
      {"an air command", [](X&) {}, 130, [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x2, 0u) << "not taken here"; }},
      {"an air command with +560 0x1000", [](X& x) { s(x.f, 560) = 0x1000; }, 130,
       [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x200000, 0x200000u); }},
      {"in a launch", [](X& x) { s(x.f, 532) |= 0x100000; }, -1},
      {"a ground command in the air", [](X& x) { x.f.matched_flags = kGround | kAlwaysCancels; }, -1},
      {"+532 0x400: a matched 6 is buffered", [](X& x) {
         s(x.f, 532) |= 0x400;
         x.f.matched_action = 6;
         x.f.matched_flags = kAir;
         x.f.motion_frame = 4 * 256;
       }, -1, [](const X& x) {
         // A buffered move is reported as -1 and kept in buffered_move. Of the two actions tried
         // here, 6 is kept and 9 is not.
         EXPECT_EQ(x.f.buffered_move, 6);
         EXPECT_EQ(s(x.f, 540) & 0x2C0000, 0u);
       }},
      {"+532 0x400: a matched 9 is not", [](X& x) {
         s(x.f, 532) |= 0x400;
         x.f.matched_action = 9;
         x.f.matched_flags = kAir;
       }, -1, [](const X& x) { EXPECT_EQ(x.f.buffered_move, -1); }},
      {"both +532 0x21: as standing", [](X& x) {
         // Assigned, not added, so the air bit 0x8 goes and the ground command 130 is accepted.
         s(x.f, 532) = 0x21;
         s(x.f, 540) = 0x400000;
         x.f.matched_flags = kGround;
       }, 130, [](const X& x) {
         EXPECT_EQ(s(x.f, 540) & 0x800000, 0x800000u);
         EXPECT_EQ(s(x.f, 540) & 0x2C0000, 0u);
       }},
      {"standing free", [](X& x) {
         s(x.f, 532) = 0;
         s(x.f, 540) = 0x1 | 0x400000;
         x.f.matched_flags = kGround;
       }, 130, [](const X& x) {
         // 0x800000 needs both bits of 0x21 in +532. Here that word is 0, and the same command
         // starts without the mark.
         EXPECT_EQ(s(x.f, 540) & 0x800000, 0u) << "not both of 0x21";
         EXPECT_EQ(s(x.f, 540) & 0x3, 0x2u) << "the command started";
       }},
      {"standing, an air command: no button either", [](X& x) {
         s(x.f, 532) = 0;
         s(x.f, 540) = 0x1;
         // The refused air command leaves the fighter free: 0x1 stays and 0x2 is not set.
         x.f.matched_flags = kAir;
       }, -1, [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x3, 0x1u); }},
  });
}

}  // namespace
}  // namespace fighters_test
