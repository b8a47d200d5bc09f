// The reactions row by row (table K after a knock-out or in the revival, table N for a normal
// hit), the knock-out's entry, the guard stun, stand-ups, air and landing recoveries with their
// presets and draws, landings, throw outcomes and falls.
#include <gtest/gtest.h>

#include "chain_guest.h"

namespace fighters_test {
namespace {


// Each table names a case, changes a prepared fighter, gives the action the selector must return
// and may check the fighter afterwards. The shared setup runs before the case's own, so a case can
// override it, and -1 means that no action was chosen. Numbers such as +548 are byte offsets of
// state words in the fighter, reached through s. The selectors also use up their input, so many
// checks look at which bits were cleared or set and at the committed action.
constexpr u32 kTaskMessage = 0x170;  // the notice's code and value in the system work

// Builds a check that the whole +548 word equals the wanted value, so a bit left over or added by
// mistake fails too. The value is captured by copy because the check runs after this function has
// returned.
auto reaction_548(u32 want) {
  return [want](const X& x) { EXPECT_EQ(s(x.f, 548), want); };
}

// A knocked-out fighter whose knock-out was handled, hit again this frame.
void knocked_out(X& x) {
  // Without 0x2000 the selector would treat this as the first pass after the knock-out, which has
  // its own conditions in TheKnockOutsEntry.
  x.f.state_flags = kFighterKnockedOut | 0x2000;
  // Bit 0x20 of +564 says that a hit arrived this frame.
  s(x.f, 564) = 0x20;
  // An arbitrary action, there to show whether the selector resets it to -1.
  x.f.committed_action = 7;
}

TEST(Reactions, TableKRowByRow) {
  // Guarded comes before the other kinds: 0x200 with 0x4000 gives 100, not 74. The five kinds
  // marked "cleared" match only when alone; 0x2000 with 0x800 matches none, keeps both bits and
  // gains 0x80000. An airborne fighter with no kind gains 0x20000 as well, 0xA0000 in all.
  // Character 77 gets 82 even for a guarded hit, while for 69 and 79 the normal 81 becomes 82 and
  // adds 0x1000. The event lock starts at a combo of 5, not 4.
  RunChainCases(symbols::sym_ChrSelectReaction, knocked_out, {
      {"guarded", [](X& x) { s(x.f, 548) = 0x200 | 0x4000; }, 100},
      {"launched, +532 0x400000", [](X& x) { s(x.f, 548) = 0x100000, s(x.f, 532) = 0x400000; }, 101},
      {"launched", [](X& x) { s(x.f, 548) = 0x100000; }, 73},
      {"launched, +532 0x200000", [](X& x) { s(x.f, 548) = 0x100000, s(x.f, 532) = 0x200000; }, 100},
      {"0x10000", [](X& x) { s(x.f, 548) = 0x10000 | 0x7; }, 79},
      {"0x10000 from behind", [](X& x) { s(x.f, 548) = 0x10000, s(x.f, 560) = 0x4000; }, 78},
      {"0x8000", [](X& x) { s(x.f, 548) = 0x8000; }, 77},
      {"0x8000 from behind", [](X& x) { s(x.f, 548) = 0x8000, s(x.f, 560) = 0x4000; }, 76},
      {"0x40000", [](X& x) { s(x.f, 548) = 0x40000; }, 80},
      {"0x4000", [](X& x) { s(x.f, 548) = 0x4000; }, 74},
      {"0x2000 cleared", [](X& x) { s(x.f, 548) = 0x2000 | 0x4; }, 81, reaction_548(0x4)},
      {"0x1000 cleared", [](X& x) { s(x.f, 548) = 0x1000; }, 81, reaction_548(0)},
      {"0x800 cleared", [](X& x) { s(x.f, 548) = 0x800; }, 81, reaction_548(0)},
      {"0x20000 cleared", [](X& x) { s(x.f, 548) = 0x20000; }, 81, reaction_548(0)},
      {"0x80000 cleared", [](X& x) { s(x.f, 548) = 0x80000; }, 81, reaction_548(0)},
      {"two kinds: none of the rows", [](X& x) { s(x.f, 548) = 0x2000 | 0x800; }, 81, reaction_548(0x2000 | 0x800 | 0x80000)},
      {"none, grounded", [](X& x) { s(x.f, 548) = 0x4; }, 81, reaction_548(0x4 | 0x80000)},
      {"none, airborne", [](X& x) { s(x.f, 548) = 0x4, s(x.f, 532) = 0x8; }, 81, reaction_548(0x4 | 0xA0000)},
      {"none after a combo of 5", [](X& x) { x.f.combo_taken[0] = 5; }, 81,
       [](const X& x) { EXPECT_EQ(x.f.event_locks[0], 110); }},
      {"none after a combo of 4", [](X& x) { x.f.combo_taken[0] = 4; }, 81,
       [](const X& x) { EXPECT_EQ(x.f.event_locks[0], 0); }},
      {"character 77 always 82", [](X& x) { x.f.character = 77, s(x.f, 548) = 0x200; }, 82, reaction_548(0x200)},
      {"character 79, an 81 marks 0x1000", [](X& x) { x.f.character = 79, s(x.f, 548) = 0x4; }, 82,
       reaction_548(0x4 | 0x80000 | 0x1000)},
      {"character 69, 0x2000: cleared, then 0x1000", [](X& x) { x.f.character = 69, s(x.f, 548) = 0x2000; }, 82,
       reaction_548(0x1000)},
      {"the revival uses table K", [](X& x) {
         // The knocked-out flag from the shared setup is removed, so bit 0x100000 of +564 is what
         // marks the revival. The hit bit 0x20 has to stay, or there would be nothing to react to.
         x.f.state_flags = 0;
         s(x.f, 564) = 0x20 | 0x100000;
         s(x.f, 548) = 0x40000;
       }, 80, [](const X& x) {
         // A hit during the revival also sets this timer to 60.
         EXPECT_EQ(x.f.revival_hit_timer, 60);
         EXPECT_EQ(x.f.committed_action, -1);
       }},
  });
}

// A fighter hit this frame (not knocked out), the hit response 0.
void hit(X& x) {
  // The hit bit is needed for any row of the table; the last case clears it and gets no reaction.
  s(x.f, 564) = 0x20;
  x.f.committed_action = 7;
}

// The event of `kind` at `step` with fighter 0 as its second fighter.
auto as_defender(u32 kind, u32 step) {
  return [kind, step](X& x) {
    // The event's two fighter slots are words four bytes apart. Fighter 1 goes in the first and
    // fighter 0, the one under test, in the second, which makes it the defender.
    x.event(kEventKind, kind), x.event(kEventSlots, 1), x.event(kEventSlots + 4, 0), x.event(kEventStep, step);
  };
}

TEST(Reactions, TableNRowByRow) {
  // Guarded and launched hits and the event's defender rows come before the plain kinds. For the
  // defender both the event's kind and its step count: kind 8 gives 113 at step 21 and 112 at step
  // 28, but at step 29 the hit's own 0x4000 decides and gives 74. Without a kind, strength and
  // stance choose: 0x8, 0x10 and 0x20 give 64, 65 and 66 standing, and 0x8 and 0x20 give 67 and 68
  // crouching. Two strength bits together, 0x28, count as the middle one.
  RunChainCases(symbols::sym_ChrSelectReaction, hit, {
      {"guarded: the guarded action", [](X& x) {
         // The pending stun of 8 is larger than the running 3, so it replaces it and is then
         // marked as used with -1.
         s(x.f, 548) = 0x200, x.f.guarded_action = 41, x.f.guard_stun = 3, x.f.guard_stun_pending = 8;
       }, 41, [](const X& x) {
         EXPECT_EQ(x.f.guard_stun, 8);
         EXPECT_EQ(x.f.guard_stun_pending, -1);
       }},
      {"guarded, a smaller pending stun", [](X& x) {
         // A pending stun of 2 must not shorten the running 3. It is also left pending, not
         // dropped.
         s(x.f, 548) = 0x200, x.f.guarded_action = 41, x.f.guard_stun = 3, x.f.guard_stun_pending = 2;
       }, 41, [](const X& x) {
         EXPECT_EQ(x.f.guard_stun, 3);
         EXPECT_EQ(x.f.guard_stun_pending, 2);
       }},
      {"launched", [](X& x) { s(x.f, 548) = 0x100000; }, 66},
      {"launched, +532 0x400000", [](X& x) { s(x.f, 548) = 0x100000, s(x.f, 532) = 0x400000; }, 101},
      {"launched, +532 0x200000", [](X& x) { s(x.f, 548) = 0x100000, s(x.f, 532) = 0x200000; }, 100},
      {"launched with +544 0x100", [](X& x) { s(x.f, 548) = 0x100000, s(x.f, 544) = 0x100; }, 73, reaction_548(0x20000)},
      {"kind 1's defender, step 1", [](X& x) { as_defender(1, 1)(x), s(x.f, 548) = 0x4000; }, 113},
      {"kind 2's defender, step 1", [](X& x) { as_defender(2, 1)(x), s(x.f, 548) = 0x4000; }, 114},
      {"kind 1's defender, step 3", [](X& x) { as_defender(1, 3)(x), s(x.f, 548) = 0x4000; }, 112},
      {"kind 2's defender, step 5: a plain reaction", [](X& x) { as_defender(2, 5)(x), s(x.f, 548) = 0x4000; }, 74},
      {"kind 8's defender, step 21", [](X& x) { as_defender(8, 21)(x), s(x.f, 548) = 0x4000; }, 113},
      {"kind 8's defender, step 28", [](X& x) { as_defender(8, 28)(x), s(x.f, 548) = 0x4000; }, 112},
      {"kind 8's defender, step 29", [](X& x) { as_defender(8, 29)(x), s(x.f, 548) = 0x4000; }, 74},
      {"kind 1's first fighter", [](X& x) {
         // The slots are swapped against as_defender: fighter 0 is now the first fighter, so the
         // event's rows do not apply and 0x4000 gives its usual 74.
         x.event(kEventKind, 1), x.event(kEventSlots, 0), x.event(kEventSlots + 4, 1), x.event(kEventStep, 1);
         s(x.f, 548) = 0x4000;
       }, 74},
      {"0x10000", [](X& x) { s(x.f, 548) = 0x10000; }, 79},
      {"0x10000 from behind", [](X& x) { s(x.f, 548) = 0x10000, s(x.f, 560) = 0x4000; }, 78},
      {"0x8000", [](X& x) { s(x.f, 548) = 0x8000; }, 77},
      {"0x8000 from behind", [](X& x) { s(x.f, 548) = 0x8000, s(x.f, 560) = 0x4000; }, 76},
      {"0x2000", [](X& x) { s(x.f, 548) = 0x2000; }, 83},
      {"0x1000", [](X& x) { s(x.f, 548) = 0x1000; }, 82},
      {"0x800", [](X& x) { s(x.f, 548) = 0x800; }, 72},
      {"0x4000", [](X& x) { s(x.f, 548) = 0x4000; }, 74},
      {"0x80000", [](X& x) { s(x.f, 548) = 0x80000; }, 81},
      {"0x40000", [](X& x) { s(x.f, 548) = 0x40000; }, 80},
      {"0x20000", [](X& x) { s(x.f, 548) = 0x20000; }, 73},
      {"none, standing, strength 0x20", [](X& x) { s(x.f, 548) = 0x20; }, 66},
      {"none, standing, strength 0x8", [](X& x) { s(x.f, 548) = 0x8; }, 64},
      {"none, standing, strength 0x10", [](X& x) { s(x.f, 548) = 0x10; }, 65},
      {"none, standing, strength 0x28", [](X& x) { s(x.f, 548) = 0x28; }, 65},
      {"none, crouching, strength 0x20", [](X& x) { s(x.f, 548) = 0x20, s(x.f, 532) = 0x2; }, 68},
      {"none, crouching, strength 0x8", [](X& x) { s(x.f, 548) = 0x8, s(x.f, 532) = 0x4; }, 67},
      {"airborne in a combo: 73", [](X& x) { s(x.f, 548) = 0x4000, s(x.f, 540) = 0x4, x.f.combo_taken[0] = 1; }, 73,
       reaction_548(0x20000)},
      {"+532 0x10 in a combo: 73", [](X& x) { s(x.f, 548) = 0x8, s(x.f, 532) = 0x10, x.f.combo_taken[0] = 2; }, 73},
      {"airborne in a combo with +544 0x800", [](X& x) {
         // In the air during a combo a hit normally turns into 73. Bit 0x800 of +544 switches that
         // off, so the hit's own 74 comes through.
         s(x.f, 548) = 0x4000, s(x.f, 540) = 0x4, x.f.combo_taken[0] = 1, s(x.f, 544) = 0x800;
       }, 74},
      {"airborne, no combo", [](X& x) { s(x.f, 548) = 0x4000, s(x.f, 540) = 0x4; }, 74},
      {"guarded hits keep theirs in a combo", [](X& x) {
         // A guarded hit is exempt from the combo rule: the result is the guarded action 41, not
         // 73.
         s(x.f, 548) = 0x200, s(x.f, 540) = 0x4, x.f.combo_taken[0] = 1, x.f.guarded_action = 41;
       }, 41},
      {"+548 0x100: no reaction", [](X& x) { s(x.f, 548) = 0x100 | 0x4000; }, -1,
       [](const X& x) { EXPECT_EQ(x.f.committed_action, 7); }},
      {"not hit", [](X& x) { s(x.f, 564) = 0, s(x.f, 548) = 0x4000; }, -1},
  });
}

TEST(Reactions, TheWordsAReactionChanges) {
  RunChainCases(symbols::sym_ChrSelectReaction, hit, {
      {"the common bits", [](X& x) {
         s(x.f, 548) = 0x4000;
         // Both bits belong to the state before the hit and must be gone afterwards, with 0x2 set
         // in their place.
         s(x.f, 540) = 0x1 | 0x800;
         s(x.f, 560) = 0x8 | 0x20 | 0x40 | 0x200000;
         s(x.f, 552) = 0x2000000;
       }, 74, [](const X& x) {
         // The mask picks the four bits this case is about, so other bits in the word do not
         // affect the check.
         EXPECT_EQ(s(x.f, 540) & (0x1 | 0x200 | 0x800 | 0x2), 0x2u);
         // Bit 0x8 of +560 is a landing and 0x10 the note that it happened without a hit. The next
         // case sets 0x200 in +540, a hit of this frame, and then the note is not made.
         EXPECT_EQ(s(x.f, 560), 0x10u) << "landed without a hit, then the frame's bits cleared";
         // The hit bit is used up, so the same hit cannot cause a second reaction.
         EXPECT_EQ(s(x.f, 564) & 0x20, 0u);
         EXPECT_EQ(s(x.f, 556) & 0x20, 0x20u);
         EXPECT_EQ(x.f.committed_action, -1);
       }},
      {"a hit of this frame: no landed mark", [](X& x) { s(x.f, 548) = 0x4000, s(x.f, 540) = 0x200, s(x.f, 560) = 0x8; },
       74, [](const X& x) { EXPECT_EQ(s(x.f, 560), 0u); }},
      {"guard stun: the first guarded hit marks", [](X& x) { s(x.f, 548) = 0x200 | 0x20, x.f.guarded_action = 41; }, 41,
       [](const X& x) { EXPECT_EQ(s(x.f, 544) & 0x200, 0x200u); }},
      {"guard stun: the second sets 10", [](X& x) {
         // Bit 0x200 of +544 is the mark left by a first guarded hit of strength 0x20. With it
         // already there, this hit counts as the second.
         s(x.f, 548) = 0x200 | 0x20, s(x.f, 544) = 0x200, x.f.guarded_action = 41;
       }, 41, [](const X& x) {
         EXPECT_EQ(s(x.f, 544) & 0x200, 0u);
         // The second guarded hit sets the stun to 10 and removes the mark, so the count starts
         // over.
         EXPECT_EQ(x.f.guard_stun, 10);
       }},
      {"guard stun: another hit clears the mark", [](X& x) { s(x.f, 548) = 0x4000, s(x.f, 544) = 0x200; }, 74,
       [](const X& x) { EXPECT_EQ(s(x.f, 544) & 0x200, 0u); }},
  });
}

TEST(Reactions, TheKnockOutsEntry) {
  // Bit 0x2000 of the state flags is clear here, which makes the first call the entry. The entry
  // sets that bit whether or not a reaction follows, and it reacts only with +548 0x100, the bit
  // that blocks a reaction in table N. Later calls need something new in +540: 0x800 gives 81, and
  // 0x200 lets the hit's own kind decide, 0x8000 giving 77. Without either, +548 0x100 alone no
  // longer counts.
  RunChainCases(symbols::sym_ChrSelectReaction, [](X& x) { x.f.state_flags = kFighterKnockedOut; }, {
      {"the first time with +548 0x100", [](X& x) { s(x.f, 548) = 0x100 | 0x4000; }, 74,
       [](const X& x) { EXPECT_EQ(x.f.state_flags & 0x2000, 0x2000u); }},
      {"the first time without a hit", [](X& x) { s(x.f, 548) = 0x4000; }, -1,
       [](const X& x) { EXPECT_EQ(x.f.state_flags & 0x2000, 0x2000u); }},
      {"later: only +540 0x800", [](X& x) { x.f.state_flags |= 0x2000, s(x.f, 548) = 0x100, s(x.f, 540) = 0x800; }, 81},
      {"later: a fresh hit", [](X& x) { x.f.state_flags |= 0x2000, s(x.f, 540) = 0x200, s(x.f, 548) = 0x8000; }, 77},
      {"later: nothing new", [](X& x) { x.f.state_flags |= 0x2000, s(x.f, 548) = 0x100; }, -1},
  });
}

TEST(Reactions, StandUps) {
  RunChainCases(symbols::sym_ChrSelectStandUp, [](X& x) {
    // Bit 0x800 of +540 means the fighter is down. The last case leaves it out and gets no
    // stand-up.
    s(x.f, 540) = 0x800 | 0x1;
    // Bit 0x1 of +532 stands for lying face up. With it, +548 decides between 32, 33 and 34;
    // without it, the result is 34.
    s(x.f, 532) = 0x1;
    x.f.committed_action = 7;
  }, {
      {"face up", [](X&) {}, 32, [](const X& x) {
         // The down bit and 0x1 are cleared and 0x2 is set, the same change a reaction makes.
         EXPECT_EQ(s(x.f, 540) & 0x803, 0x2u);
         EXPECT_EQ(x.f.committed_action, -1);
       }},
      {"+548 0x10", [](X& x) { s(x.f, 548) = 0x10; }, 33},
      {"+548 0x30", [](X& x) { s(x.f, 548) = 0x30; }, 34},
      {"+548 0x20", [](X& x) { s(x.f, 548) = 0x20; }, 34},
      {"+532 0x1 clear", [](X& x) { s(x.f, 532) = 0; }, 34},
      {"airborne", [](X& x) { s(x.f, 540) |= 0x4; }, 39},
      {"a roll out", [](X& x) {
         x.g.call(symbols::sym_stage_start, {});  // the task ring its notice goes out on
         // The bit is added, not assigned, because the down bit from the shared setup is still
         // needed.
         s(x.f, 540) |= 0x40000000;
         // The player number is the value sent with the notice; 1 differs from a zero word, so the
         // check shows it was written.
         x.f.player = 1;
       }, 37, [](X& x) {
         EXPECT_EQ(x.g.guest().load(symbols::sym_GameSysWork + kTaskMessage), 15u);
         EXPECT_EQ(x.g.guest().load(symbols::sym_GameSysWork + kTaskMessage + 4), 1u);
         // The roll out returns 37 and queues 38 as the move to follow.
         EXPECT_EQ(x.f.buffered_move, 38);
         // Unlike the other stand-ups, the roll out leaves the committed action alone.
         EXPECT_EQ(x.f.committed_action, 7);
         // The request is used up, so one request gives one roll.
         EXPECT_EQ(s(x.f, 540) & 0x40000000, 0u);
       }},
      {"not down", [](X& x) { s(x.f, 540) = 0x1; }, -1, [](const X& x) { EXPECT_EQ(x.f.committed_action, 7); }},
  });
}

// Airborne after a hit, no preset, no recovery lock.
void falling(X& x) {
  s(x.f, 540) = 0x4;
  // 0x100000 is the part that says the fighter is in a hit. The case "not in a hit" keeps only 0x8
  // and gets no recovery.
  s(x.f, 532) = 0x100008;
}

TEST(Reactions, AirRecoveries) {
  // Bit 0x80000 of +556 records that the preset was looked at and gave nothing. From then on the
  // preset is ignored, but a press still works.
  auto no_preset_mark = [](const X& x) { EXPECT_EQ(s(x.f, 556) & 0x80000, 0x80000u); };
  // Presets 1, 2 and 3 give 48, 49 and 50, while each press tried here gives 48. The preset is
  // asked first, so preset 2 with a press gives 49. The blocking cases use preset 3, which would
  // give 50 if the block failed.
  RunChainCases(symbols::sym_ChrSelectAirRecovery, falling, {
      {"a press", [](X& x) { x.f.input.long_latch = 0x10, s(x.f, 540) |= 0x10; }, 48, [no_preset_mark](const X& x) {
         no_preset_mark(x);
         EXPECT_EQ(s(x.f, 540) & 0x10, 0u);
       }},
      {"no press", [](X&) {}, -1, no_preset_mark},
      {"a press of 0x80", [](X& x) { x.f.input.long_latch = 0x80; }, 48},
      {"preset 1", [](X& x) { x.f.team_presets[1] = 1; }, 48},
      {"preset 2 wins over a press", [](X& x) { x.f.team_presets[1] = 2, x.f.input.long_latch = 0x10; }, 49},
      {"preset 3", [](X& x) { x.f.team_presets[1] = 3; }, 50,
       [](const X& x) { EXPECT_EQ(s(x.f, 556) & 0x80000, 0u); }},
      {"a preset after the mark is ignored", [](X& x) { x.f.team_presets[1] = 3, s(x.f, 556) = 0x80000; }, -1},
      {"a press after the mark", [](X& x) { s(x.f, 556) = 0x80000, x.f.input.long_latch = 0x40; }, 48},
      {"the recovery lock", [](X& x) { x.f.team_presets[1] = 3, x.f.recovery_lock = 1; }, -1},
      {"knocked out", [](X& x) { x.f.team_presets[1] = 3, x.f.state_flags = kFighterKnockedOut; }, -1},
      {"the round stopped", [](X& x) { x.f.team_presets[1] = 3, x.battle(kRoundFlags, 0x400); }, -1},
      {"not in a hit", [](X& x) { x.f.team_presets[1] = 3, s(x.f, 532) = 0x8; }, -1},
      {"+552 0x4000000", [](X& x) { x.f.team_presets[1] = 3, s(x.f, 552) = 0x4000000; }, -1},
      {"status flag B 0x4000", [](X& x) {
         // The status slot needs a kind as well as the flag; the flag word alone would describe an
         // empty slot.
         x.f.team_presets[1] = 3, x.f.status_slots[0].kind = 2, x.f.status_slots[0].flags_b = 0x4000;
       }, -1},
      {"on the ground", [](X& x) { x.f.team_presets[1] = 3, s(x.f, 540) = 0; }, -1},
  });
}

TEST(Reactions, PresetFourDrawsTheChoice) {
  // Both lists are indexed by the draw, 0 to 3. A draw of 0 means no recovery: -1 in the air, and
  // on the ground the landing action, which is set to 0 below.
  const int32_t air[] = {-1, 48, 49, 50}, ground[] = {0, 51, 52, 53};
  for (u32 seed = 1; seed < 40; seed += 3) {
    SCOPED_TRACE(seed);
    // Each half gets a new guest, so that flags and draws from the air recovery cannot reach the
    // landing.
    ChainGuest a;
    falling(a);
    a.f.team_presets[1] = 4;
    // The expected draw is worked out from the seed before the selector runs, so the test compares
    // with the generator itself and not with fixed results.
    const int32_t draw = a.draw_from(seed, 0, 4);
    EXPECT_EQ(a.run(symbols::sym_ChrSelectAirRecovery), air[draw]);
    ChainGuest b;
    // A landing, 0x8 in +560, and being in a hit, 0x100000 in +532, are both needed before the
    // ground preset is used.
    s(b.f, 560) = 0x8;
    s(b.f, 532) = 0x100000;
    b.f.landing_action = 0;
    b.f.team_presets[2] = 4;
    const int32_t ground_draw = b.draw_from(seed, 0, 4);
    EXPECT_EQ(b.run(symbols::sym_ChrSelectLanding), ground[ground_draw]);
    // A draw of 0 is treated like having no preset and leaves the ground mark 0x100000 in +556;
    // the other draws leave it clear.
    EXPECT_EQ(s(b.f, 556) & 0x100000, ground_draw == 0 ? 0x100000u : 0u);
  }
}

TEST(Reactions, Landings) {
  // A landing without a hit gives 13 unless a landing action is set; -2 keeps the current action.
  // In a hit, a landing action of 0 or more opens the recoveries 51, 52 and 53. A press is asked
  // before the preset here, the reverse of the air recovery: 0x20 with preset 3 gives 52, not 53.
  // A recovery that is blocked falls back to the landing action.
  RunChainCases(symbols::sym_ChrSelectLanding, [](X& x) {
    s(x.f, 560) = 0x8 | 0x2 | 0x20 | 0x40 | 0x200000;
    s(x.f, 540) = 0x1 | 0x10;
    s(x.f, 552) = 0x80000000;
  }, {
      {"a plain landing", [](X&) {}, 13, [](const X& x) {
         // Every bit from the setup is cleared, and only the note of a landing without a hit
         // remains.
         EXPECT_EQ(s(x.f, 560), 0x10u);
         EXPECT_EQ(s(x.f, 540), 0x2u);
         EXPECT_EQ(s(x.f, 552), 0u);
         EXPECT_EQ(s(x.f, 556), 0u);
       }},
      {"keep the action", [](X& x) { x.f.landing_action = -2; }, -1},
      {"a landing action", [](X& x) { x.f.landing_action = 60; }, 60},
      {"the landing lock", [](X& x) { x.f.landing_lock = 1, s(x.f, 560) &= ~0x200000u; }, 13,
       [](const X& x) { EXPECT_EQ(s(x.f, 556) & 0x80, 0x80u); }},
      {"the landing lock after an air jump", [](X& x) {
         // Bit 0x40 of +540 is the air jump. With it, the landing lock no longer sets 0x80 in
         // +556, though the action is still 13.
         x.f.landing_lock = 1, s(x.f, 540) |= 0x40, s(x.f, 560) &= ~0x200000u;
       }, 13,
       [](const X& x) { EXPECT_EQ(s(x.f, 556) & 0x80, 0u); }},
      {"the round stopped", [](X& x) { x.battle(kRoundFlags, 0x400); }, -1, [](const X& x) {
         // With the round stopped, the landing bits 0x8 and 0x2 are used up, but the throw bits
         // 0x20 and 0x40 are left for the throw outcome to read.
         EXPECT_EQ(s(x.f, 560) & 0x60, 0x60u) << "the throw bits stay";
         EXPECT_EQ(s(x.f, 560) & 0xA, 0u);
       }},
      {"the round stopped, knocked out", [](X& x) { x.battle(kRoundFlags, 0x400), x.f.state_flags = kFighterKnockedOut; },
       13},
      {"not landed", [](X& x) { s(x.f, 560) = 0; }, -1},
      {"+528 0x400000", [](X& x) { x.f.state_flags = 0x400000; }, -1},
      {"+544 0x8", [](X& x) { s(x.f, 544) = 0x8; }, -1},
      {"a hit landing, a press of 0x20", [](X& x) {
         s(x.f, 532) = 0x100000, x.f.landing_action = 0, x.f.input.long_latch = 0x20, x.f.team_presets[2] = 3;
       }, 52},
      {"a press of 0x40", [](X& x) { s(x.f, 532) = 0x100000, x.f.landing_action = 0, x.f.input.long_latch = 0x40; }, 53},
      {"a press of 0x80", [](X& x) { s(x.f, 532) = 0x100000, x.f.landing_action = 0, x.f.input.long_latch = 0x80; }, 51},
      {"preset 2", [](X& x) { s(x.f, 532) = 0x100000, x.f.landing_action = 0, x.f.team_presets[2] = 2; }, 52},
      {"no preset: the landing action", [](X& x) { s(x.f, 532) = 0x100000, x.f.landing_action = 70; }, 70,
       [](const X& x) { EXPECT_EQ(s(x.f, 556) & 0x100000, 0x100000u); }},
      {"a negative landing action: no recovery", [](X& x) {
         // Preset 2 would give 52, but a negative landing action rules out recoveries and the
         // plain landing 13 is used.
         s(x.f, 532) = 0x100000, x.f.landing_action = -1, x.f.team_presets[2] = 2;
       }, 13},
      {"the recovery lock", [](X& x) {
         s(x.f, 532) = 0x100000, x.f.landing_action = 0, x.f.team_presets[2] = 2, x.f.recovery_lock = 1;
       }, 0},
      {"a battle record without recoveries", [](X& x) {
         s(x.f, 532) = 0x100000, x.f.landing_action = 0, x.f.team_presets[2] = 2;
         // The battle record is read through a guest address, so one is placed in the input area,
         // 0x400 bytes in. Bit 0x800000 of its word at offset 32 turns the recoveries off.
         x.f.battle_record = GuestCall::kInput + 0x400;
         x.g.guest().store(GuestCall::kInput + 0x400 + 32, 0x800000);
       }, 0},
  });
}

TEST(Reactions, ThrowOutcomesAndFalls) {
  RunChainCases(symbols::sym_ChrTakeThrowOutcome, [](X& x) {
    s(x.f, 540) = 0x1 | 0x4 | 0x8 | 0x200 | 0x800;
    // The two actions differ, so the result shows which side was taken: 0x20 in +560 is the
    // thrower and gives the connect action, 0x40 is the thrown fighter and gives the linked one.
    x.f.connect_action = 99;
    x.f.linked_action = 98;
  }, {
      {"the thrower", [](X& x) { s(x.f, 560) = 0x20 | 0x2 | 0x8; }, 99, [](const X& x) {
         // No landing note appears although 0x8 was set, because the setup has the hit bit 0x200
         // in +540. The third case leaves that bit out and gets 0x10.
         EXPECT_EQ(s(x.f, 560), 0u);
         EXPECT_EQ(s(x.f, 540), 0x2u);
         EXPECT_EQ(x.f.committed_action, -1);
       }},
      {"the thrower keeps airborne with +560 0x100", [](X& x) { s(x.f, 560) = 0x20 | 0x100; }, 99,
       [](const X& x) {
         EXPECT_EQ(s(x.f, 560), 0u);
         // 0x6 is the usual 0x2 plus the airborne bit 0x4, which 0x100 in +560 protects.
         EXPECT_EQ(s(x.f, 540), 0x6u);
       }},
      {"a landing without a hit marks it", [](X& x) { s(x.f, 560) = 0x20 | 0x8, s(x.f, 540) = 0x1; }, 99,
       [](const X& x) { EXPECT_EQ(s(x.f, 560), 0x10u); }},
      {"the thrown fighter", [](X& x) { s(x.f, 560) = 0x40; }, 98, [](const X& x) { EXPECT_EQ(s(x.f, 560), 0u); }},
      {"a connect action of -1 drops the throw", [](X& x) { x.f.connect_action = -1, s(x.f, 560) = 0x20 | 0x100 | 0x8; },
       -1, [](const X& x) {
         // Only the throw's own bits 0x20 and 0x100 are removed. The landing bit stays, so the
         // landing can still be handled.
         EXPECT_EQ(s(x.f, 560), 0x8u);
         // A dropped throw changes nothing in +540; this is the setup's value in full.
         EXPECT_EQ(s(x.f, 540), 0x1u | 0x4 | 0x8 | 0x200 | 0x800);
       }},
      {"no throw", [](X&) {}, -1},
  });
  RunChainCases(symbols::sym_ChrSelectFallOff, [](X& x) {
    // Bit 0x2 of +560 is the ground dropping away. The case "no drop" sets only 0x8 and gets no
    // fall.
    s(x.f, 560) = 0x2 | 0x8 | 0x20 | 0x40;
    // The hit bit 0x200 is set on purpose: it keeps the landing in +560 from leaving its 0x10
    // note.
    s(x.f, 540) = 0x1 | 0x200 | 0x800;
  }, {
      {"the ground dropped away", [](X&) {}, 12, [](const X& x) {
         EXPECT_EQ(s(x.f, 560), 0u) << "a hit this frame: no landed mark";
         EXPECT_EQ(s(x.f, 540), 0x2u);
       }},
      {"downed by a hit", [](X& x) { s(x.f, 548) = 0x200000; }, 12,
       [](const X& x) { EXPECT_EQ(s(x.f, 556), 0x20u); }},
      {"the round stopped", [](X& x) { x.battle(kRoundFlags, 0x400); }, -1},
      {"guarding", [](X& x) { s(x.f, 532) = 0x2000; }, -1},
      {"guarding in a hit", [](X& x) { s(x.f, 532) = 0x2000 | 0x100000; }, 12},
      {"in action 48", [](X& x) { x.f.action = 48; }, -1},
      {"in action 51", [](X& x) { x.f.action = 51; }, -1},
      {"no drop", [](X& x) { s(x.f, 560) = 0x8; }, -1},
  });
}

}  // namespace
}  // namespace fighters_test
