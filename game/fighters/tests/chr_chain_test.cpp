// The selection chain's own handlers case by case: the escape out of a hit and its price, the
// buffered movement, the partner's hand-over, the hold event, the re-entry of a running command,
// the refresh of the free state, and the chain's order with the command history.
#include <gtest/gtest.h>

#include "chain_guest.h"

namespace fighters_test {
namespace {


// A fighter hit this frame with the escape button latched, full life and gauge 1.
void escaping(X& x) {
  // Either this bit or +540 0x200 marks the fighter as hit. Both are set, so the case for not
  // being hit has to clear both, and another case clears only this one.
  s(x.f, 532) = 0x100000;
  // These four bits are set so that the first case can show the escape clearing them.
  s(x.f, 560) = 0x2 | 0x8 | 0x20 | 0x40;
  // Bit 0x1 also serves the refusals: they expect it still set, while a successful escape replaces
  // these three bits with 0x2.
  s(x.f, 540) = 0x1 | 0x200 | 0x800;
  // Only the long latch counts; the same bit in pressed alone is refused.
  x.f.input.long_latch = 0x2000000;
  x.f.gauge = 1.0f;
  x.f.action = 64;
}

TEST(ChainEscape, StateByStateAndItsPrice) {
  // Builds a check for the total pending damage after the call, so an amount that was pending
  // beforehand is part of want.
  auto pending = [](int32_t want) { return [want](const X& x) { EXPECT_EQ(x.f.pending_damage, want); }; };
  // A refusal must cost nothing and leave the free bit alone; the answer -1 by itself would not
  // show that.
  auto untouched = [](const X& x) {
    EXPECT_EQ(x.f.pending_damage, 0);
    EXPECT_EQ(s(x.f, 540) & 0x1, 0x1u);
  };
  // Maximum life is 1000 from the fixture. With 800 damage and 150 pending, 50 health is left, so
  // the cost of 110 is cut to 49 and the pending total becomes 199, leaving 1. With 250 or 400
  // pending nothing is left to take and the total stays as it was. For the air recovery,
  // motion_frame counts in 256ths: 511 is still the second frame and 512 begins the third.
  RunChainCases(symbols::sym_ChrSelectEscape, escaping, {
      {"hit, full life: 11 % of the maximum", [](X&) {}, 54, [](const X& x) {
         // 11 % of 1000. The boost case pays 15 %, which is 150.
         EXPECT_EQ(x.f.pending_damage, 110);
         // The mask takes in both the old bits and 0x2, so one comparison shows that 0x1, 0x200
         // and 0x800 went and the busy bit came.
         EXPECT_EQ(s(x.f, 540) & (0x1 | 0x200 | 0x800 | 0x2), 0x2u);
         EXPECT_EQ(s(x.f, 560) & (0x2 | 0x8 | 0x20 | 0x40), 0u);
       }},
      {"no escape button", [](X& x) { x.f.input.long_latch = 0; }, -1, untouched},
      {"pressed but not latched", [](X& x) { x.f.input.long_latch = 0, x.f.input.pressed = 0x2000000; }, -1, untouched},
      {"character 69", [](X& x) { x.f.character = 69; }, -1, untouched},
      {"character 77", [](X& x) { x.f.character = 77; }, -1, untouched},
      {"character 79", [](X& x) { x.f.character = 79; }, -1, untouched},
      {"character 78 may", [](X& x) { x.f.character = 78; }, 54, pending(110)},
      {"12 % life with 0.75 gauge", [](X& x) { x.f.damage = 880, x.f.gauge = 0.75f; }, 54, pending(110)},
      {"12 % life with 0.74 gauge", [](X& x) { x.f.damage = 880, x.f.gauge = 0.74f; }, -1, untouched},
      {"11 % life is not above 0.11", [](X& x) { x.f.damage = 890; }, -1, untouched},
      {"boost: 15 % of the maximum, boost time +120", [](X& x) { x.f.boost_active = 1, x.f.boost_timer = 7; }, 54,
       [](const X& x) {
         EXPECT_EQ(x.f.pending_damage, 150);
         // The 120 is added to the time left, 7, and does not replace it.
         EXPECT_EQ(x.f.boost_timer, 127);
       }},
      {"boost needs no gauge", [](X& x) { x.f.boost_active = 1, x.f.gauge = 0.0f, x.f.damage = 800; }, 54, pending(150)},
      {"boost at 15 % life", [](X& x) { x.f.boost_active = 1, x.f.damage = 850; }, -1, untouched},
      {"the cost cut to leave 1 health", [](X& x) { x.f.damage = 800, x.f.pending_damage = 150; }, 54, pending(150 + 49)},
      {"pending damage alone at the maximum: cost 0", [](X& x) { x.f.damage = 800, x.f.pending_damage = 250; }, 54,
       pending(250)},
      {"pending damage beyond the maximum: cost 0", [](X& x) { x.f.damage = 800, x.f.pending_damage = 400; }, 54,
       pending(400)},
      {"not hit", [](X& x) { s(x.f, 532) = 0, s(x.f, 540) = 0x1; }, -1, untouched},
      {"hit by +540 0x200", [](X& x) { s(x.f, 532) = 0; }, 54, pending(110)},
      {"air recovery, second frame", [](X& x) { s(x.f, 532) = 0, s(x.f, 540) = 0x1, x.f.action = 49, x.f.motion_frame = 511; },
       54, pending(110)},
      {"air recovery, third frame", [](X& x) { s(x.f, 532) = 0, s(x.f, 540) = 0x1, x.f.action = 49, x.f.motion_frame = 512; },
       -1, untouched},
      {"already escaping", [](X& x) { x.f.action = 54; }, -1, untouched},
      {"knocked out", [](X& x) { x.f.state_flags |= 0x1000; }, -1, untouched},
      {"tag team side", [](X& x) { x.battle(kSideFlags, 0x4); }, -1, untouched},
      {"+532 0x8000", [](X& x) { s(x.f, 532) |= 0x8000; }, -1, untouched},
      {"+532 0x1000000", [](X& x) { s(x.f, 532) |= 0x1000000; }, -1, untouched},
      {"+532 0x200000", [](X& x) { s(x.f, 532) |= 0x200000; }, -1, untouched},
      {"+552 0x40000", [](X& x) { s(x.f, 552) |= 0x40000; }, -1, untouched},
      {"+560 0x4000", [](X& x) { s(x.f, 560) |= 0x4000; }, -1, untouched},
      {"a two-fighter event", [](X& x) { x.event(kEventKind, 1); }, -1, untouched},
      {"revival", [](X& x) { s(x.f, 564) |= 0x100000; }, -1, untouched},
      {"in action 37", [](X& x) { x.f.action = 37; }, -1, untouched},
      {"a buffered 38", [](X& x) { x.f.buffered_move = 38; }, -1, untouched},
      {"in action 395", [](X& x) { x.f.action = 395; }, -1, untouched},
      {"after 395 while guarded", [](X& x) { x.f.previous_action = 395, s(x.f, 548) = 0x200; }, -1, untouched},
      {"after 395 unguarded", [](X& x) { x.f.previous_action = 395; }, 54, pending(110)},
  });
}

TEST(ChainBufferedMove, TakenDroppedOrKept) {
  // Dropping and waiting both answer -1, so only the buffer tells them apart: a dropped move
  // leaves -1 behind, a waiting one keeps its number. A taken move is answered once and leaves -1
  // too.
  auto buffer = [](int32_t want) { return [want](const X& x) { EXPECT_EQ(x.f.buffered_move, want); }; };
  // The moves follow different rules. 38 is dropped by +532 0x8 or 0x200000, while 6 is dropped by
  // a hit (0x100000) or a guard (0x2000). Actions 5 and 7 and +532 0x400 keep 6 in the buffer
  // although the fighter is free.
  RunChainCases(symbols::sym_ChrTakeBufferedMove, [](X&) {}, {
      {"38 while airborne is dropped", [](X& x) { x.f.buffered_move = 38, s(x.f, 532) = 0x8, s(x.f, 540) = 1; }, -1, buffer(-1)},
      {"38 while +532 0x200000 is dropped", [](X& x) { x.f.buffered_move = 38, s(x.f, 532) = 0x200000; }, -1, buffer(-1)},
      {"38 free is taken", [](X& x) { x.f.buffered_move = 38, s(x.f, 540) = 1; }, 38, buffer(-1)},
      {"38 waits while not free", [](X& x) { x.f.buffered_move = 38; }, -1, buffer(38)},
      {"6 in a hit is dropped", [](X& x) { x.f.buffered_move = 6, s(x.f, 532) = 0x100000, s(x.f, 540) = 1; }, -1, buffer(-1)},
      {"6 guarding is dropped", [](X& x) { x.f.buffered_move = 6, s(x.f, 532) = 0x2000, s(x.f, 540) = 1; }, -1, buffer(-1)},
      {"6 survives in action 5", [](X& x) { x.f.buffered_move = 6, x.f.action = 5, s(x.f, 540) = 1; }, -1, buffer(6)},
      {"6 survives in action 7", [](X& x) { x.f.buffered_move = 6, x.f.action = 7, s(x.f, 540) = 1; }, -1, buffer(6)},
      {"6 survives +532 0x400", [](X& x) { x.f.buffered_move = 6, s(x.f, 532) = 0x400, s(x.f, 540) = 1; }, -1, buffer(6)},
      {"6 free is taken", [](X& x) { x.f.buffered_move = 6, s(x.f, 540) = 1; }, 6, buffer(-1)},
      {"5 free is taken", [](X& x) { x.f.buffered_move = 5, s(x.f, 540) = 1; }, 5, buffer(-1)},
      {"7 not free waits", [](X& x) { x.f.buffered_move = 7; }, -1, buffer(7)},
      {"another value is left", [](X& x) { x.f.buffered_move = 4, s(x.f, 540) = 1; }, -1, buffer(4)},
  });
}

// Fighter 0 waits in 388 with fighter 1 as its partner (character 3), damaged and placed.
void waiting_in(X& x) {
  // The step works only from this action; from action 0 it answers -1 and leaves the partner's
  // link alone. 388 is also the answer that means keep waiting.
  x.f.action = 388;
  x.f.partner = x.g.partner();
  // Fighter 0 starts off the field, so a takeover can be seen moving this flag from it to the
  // partner.
  x.f.state_flags = kFighterOffField;
  // The number must not be 0: a partner of character 0 is treated like no partner and the step
  // answers -1.
  x.p.character = 3;
  // The value differs from fighter 0's own damage of 0, so a copy shows, and so does its absence
  // when the step keeps waiting.
  x.p.damage = 321;
  x.p.position[0] = 1.5f, x.p.position[1] = 0.25f, x.p.position[2] = -2.0f;
}

TEST(ChainSwitchIn, ThePartnersLinkWordDecides) {
  // The link word is a message from the partner. 1 hands over the fight, and 0x100000 plus a
  // number names an action; both are used up and reset to 0. The values 0, 2 and -5 keep the
  // fighter in 388 and stay as they are.
  RunChainCases(symbols::sym_ChrSwitchInStep, waiting_in, {
      {"link 1: the fighter takes over", [](X& x) { x.p.tag_link = 1; }, 387, [](const X& x) {
         EXPECT_EQ(x.f.damage, 321);
         EXPECT_EQ(x.f.position[0], 1.5f);
         EXPECT_EQ(x.f.position[1], 0.25f);
         EXPECT_EQ(x.f.position[2], -2.0f);
         EXPECT_EQ(s(x.f, 552) & 0x400, 0x400u);
         EXPECT_EQ(x.f.state_flags & kFighterOffField, 0u);
         EXPECT_EQ(x.p.state_flags & kFighterOffField, kFighterOffField);
         EXPECT_EQ(x.p.tag_link, 0);
       }},
      {"link 0: keep waiting", [](X& x) { x.p.tag_link = 0; }, 388, [](const X& x) { EXPECT_EQ(x.f.damage, 0); }},
      {"link 2: keep waiting", [](X& x) { x.p.tag_link = 2; }, 388, [](const X& x) { EXPECT_EQ(x.p.tag_link, 2); }},
      {"a negative link: keep waiting", [](X& x) { x.p.tag_link = -5; }, 388, [](const X& x) { EXPECT_EQ(x.p.tag_link, -5); }},
      {"0x100000 + 7: action 7", [](X& x) { x.p.tag_link = 0x100007; }, 7, [](const X& x) {
         // 0x100007 without its 0x100000 mark is 7, the action answered. The link is used up, but
         // no damage is copied, so this is not a takeover.
         EXPECT_EQ(x.p.tag_link, 0);
         EXPECT_EQ(x.f.damage, 0);
       }},
      {"0x100000: action 0", [](X& x) { x.p.tag_link = 0x100000; }, 0, [](const X&) {}},
      {"not waiting", [](X& x) { x.f.action = 0, x.p.tag_link = 1; }, -1, [](const X& x) { EXPECT_EQ(x.p.tag_link, 1); }},
      {"a partner of character 0", [](X& x) { x.p.character = 0, x.p.tag_link = 1; }, -1, [](const X&) {}},
      {"no partner", [](X& x) { x.f.partner = 0, x.p.tag_link = 1; }, -1, [](const X&) {}},
      {"side flag B", [](X& x) { x.battle(kSideFlags, 0x4), x.p.tag_link = 1; }, -1, [](const X&) {}},
  });
}

TEST(ChainHoldEvent, StaysInTheHoldAndMarksThePress) {
  ChainGuest x;
  x.event(kEventKind, 7);
  // The two slots name players 0 and 1, the numbers the fixture gives fighters 0 and 1. Fighter 0
  // is therefore the event's first fighter, whose press sets bit 0x1.
  x.event(kEventSlots, 0);
  x.event(kEventSlots + 4, 1);
  x.f.action = x.p.action = 512;
  EXPECT_EQ(x.run(symbols::sym_ChrEventHoldStep), 512);
  EXPECT_EQ(x.event_word(kEventHoldInput), 0u) << "no press";
  x.f.input.pressed = 0x10;
  EXPECT_EQ(x.run(symbols::sym_ChrEventHoldStep), 512);
  EXPECT_EQ(x.event_word(kEventHoldInput), 1u) << "the first fighter";
  x.p.input.pressed = 0x2000000;
  // This call is made on fighter 1. Nothing clears the word in between, so it goes from 1 to 3:
  // bit 0x1 stays and bit 0x2 is new.
  EXPECT_EQ(x.run(symbols::sym_ChrEventHoldStep, true), 512);
  EXPECT_EQ(x.event_word(kEventHoldInput), 3u) << "any other fighter";
  x.f.input.pressed = 0x4000000;  // outside the buttons
  // The word still holds 3 from the earlier presses, so it is cleared first; otherwise a press
  // that is rightly ignored could not be told from one that was marked.
  x.event(kEventHoldInput, 0);
  EXPECT_EQ(x.run(symbols::sym_ChrEventHoldStep), 512);
  EXPECT_EQ(x.event_word(kEventHoldInput), 0u);
  x.f.action = 0;
  EXPECT_EQ(x.run(symbols::sym_ChrEventHoldStep), -1) << "not in the hold";
  x.f.action = 512;
  x.event(kEventKind, 1);
  EXPECT_EQ(x.run(symbols::sym_ChrEventHoldStep), -1) << "another event";
}

// A grounded fighter in guard stun whose matched command (action 77) is an escape command.
void reentering(X& x) {
  s(x.f, 532) = 0x100000;
  // With 0 here the handler refuses, since the command can restart only while the stun lasts.
  x.f.guard_stun = 3;
  x.f.matched_action = 77;
  // Bit 0x1000 is what lets the command through in this state: with 0x10 alone its tests refuse
  // and the answer is -1.
  x.f.matched_flags = 0x10 | 0x1000;
  // A nonzero count makes the outcome visible: a started command resets it to 0 and a refused one
  // leaves 5.
  x.f.matched_frames = 5;
}

TEST(ChainCommandReentry, ARunningCommandRestartsItself) {
  RunChainCases(symbols::sym_ChrSelectCommandReentry, reentering, {
      {"guard stun", [](X&) {}, 77, [](const X& x) {
         EXPECT_EQ(x.f.matched_frames, 0) << "the command started";
         // The low two bits of +540 are free (0x1) and busy (0x2); starting the command must leave
         // the fighter busy and not free.
         EXPECT_EQ(s(x.f, 540) & 0x3, 0x2u);
       }},
      {"guard stun over", [](X& x) { x.f.guard_stun = 0; }, -1, [](const X& x) { EXPECT_EQ(x.f.matched_frames, 5); }},
      {"launched", [](X& x) { s(x.f, 532) |= 0x200000; }, -1, [](const X&) {}},
      {"guarding with guard-stun frames", [](X& x) { s(x.f, 532) = 0x20000, x.f.guard_stun_frames = 2; }, 77,
       [](const X&) {}},
      {"guarding without them", [](X& x) { s(x.f, 532) = 0x20000, x.f.guard_stun = 0; }, -1, [](const X&) {}},
      {"the command's tests refuse", [](X& x) { x.f.matched_flags = 0x10; }, -1, [](const X&) {}},
  });
}

TEST(ChainFreeState, TheRefreshBeforeTheChain) {
  auto free_ = [](const X& x) {
    EXPECT_EQ(s(x.f, 540) & 0x3, 0x1u);
    EXPECT_EQ(s(x.f, 552) & 0x200, 0u);
    EXPECT_EQ(s(x.f, 556) & 0x80, 0u);
    EXPECT_EQ(s(x.f, 560) & 0x400, 0u);
    EXPECT_EQ(s(x.f, 564) & 0x40, 0u);
  };
  auto not_free = [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x1, 0u); };
  // The fighter starts busy, with the bits the refresh has to clear already set, so the zeros
  // checked later come from the refresh and not from an empty fixture. Action 5 is neither a stand
  // nor a jump, which have rules of their own.
  const auto base = [](X& x) {
    s(x.f, 540) = 0x2 | 0x80 | 0x400 | 0x2000000 | 0xC00000;
    s(x.f, 552) = 0x200;
    s(x.f, 556) = 0x800000 | 0x20 | 0x80;
    s(x.f, 560) = 0x10 | 0x400;
    s(x.f, 564) = 0x40;
    x.f.action = 5;
  };
  // The cases pass kNoAnswer, so the return value is not compared and only the fighters' words
  // count.
  RunChainCases(symbols::sym_ChrRefreshFreeState, base, {
      {"a plain fighter becomes free", [](X&) {}, kNoAnswer, [free_](const X& x) {
         free_(x);
         EXPECT_EQ(s(x.f, 540) & (0x80 | 0x400 | 0x2000000 | 0xC00000), 0u);
         EXPECT_EQ(s(x.f, 556) & (0x800000 | 0x20), 0u);
         EXPECT_EQ(s(x.f, 560) & 0x10, 0u);
         // The seed is not fixed here, so only the bound can be checked: the draw over 0 and 2
         // gives 0 or 1.
         EXPECT_LE(x.f.coin_flip, 1);
       }},
      {"in a hit: not free, +540 0x2000000 kept", [](X& x) { s(x.f, 532) = 0x100000; }, kNoAnswer, [not_free](const X& x) {
         not_free(x);
         EXPECT_EQ(s(x.f, 540) & 0x2000000, 0x2000000u);
       }},
      {"+540 0x200 keeps 0x2000000", [](X& x) { s(x.f, 540) |= 0x200; }, kNoAnswer,
       [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x2000000, 0x2000000u); }},
      {"+552 0x10000000", [](X& x) { s(x.f, 552) |= 0x10000000; }, kNoAnswer, not_free},
      {"status flag B 0x800", [](X& x) { x.f.status_slots[0].kind = 3, x.f.status_slots[0].flags_b = 0x800; }, kNoAnswer, not_free},
      {"knocked out", [](X& x) { x.f.state_flags |= kFighterKnockedOut; }, kNoAnswer,
       [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0x3, 0x2u) << "busy stays"; }},
      {"in a jump the air bits stay", [](X& x) { x.f.action = 9; }, kNoAnswer,
       [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0xC00000, 0xC00000u); }},
      {"airborne over a hit opponent keeps them", [](X& x) {
         // Three things together keep the air bits 0xC00000: this airborne bit, a target, and the
         // target's own hit bit. The next case leaves out only the last and the bits go.
         s(x.f, 532) = 0x8;
         x.f.target = x.g.partner();
         s(x.p, 532) = 0x100000;
       }, kNoAnswer, [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0xC00000, 0xC00000u); }},
      {"airborne over a free opponent loses them", [](X& x) {
         s(x.f, 532) = 0x8;
         x.f.target = x.g.partner();
       }, kNoAnswer, [](const X& x) { EXPECT_EQ(s(x.f, 540) & 0xC00000, 0u); }},
      {"standing: the history is filled", [](X& x) {
         x.f.action = 0;
         for (int32_t& h : x.f.command_history) h = 5;
       }, kNoAnswer, [](const X& x) { for (int32_t h : x.f.command_history) EXPECT_EQ(h, -1); }},
      {"standing in a combo keeps it", [](X& x) {
         // In a combo the history survives the refresh, unlike in the plain stand above, where it
         // is filled with -1. The case after this adds +540 0x100000, which has it filled despite
         // the combo.
         x.f.action = 8;
         x.f.combo_hits = 2;
         for (int32_t& h : x.f.command_history) h = 5;
       }, kNoAnswer, [](const X& x) { EXPECT_EQ(x.f.command_history[23], 5); }},
      {"in a combo with +540 0x100000 it is filled", [](X& x) {
         x.f.action = 8;
         x.f.combo_hits = 2;
         s(x.f, 540) |= 0x100000;
         for (int32_t& h : x.f.command_history) h = 5;
       }, kNoAnswer, [](const X& x) { EXPECT_EQ(x.f.command_history[0], -1); }},
  });
}

TEST(ChainFreeState, TheCoinFlipIsTheFramesDraw) {
  ChainGuest x;
  // A draw has only two outcomes, so a single seed could match by chance; several make that less
  // likely.
  for (u32 seed : {1u, 77u, 0x12345678u, 0xDEADBEEFu}) {
    // draw_from puts the seed back after its draw, so the refresh starts from the same seed and
    // must arrive at the same number.
    const int32_t want = x.draw_from(seed, 0, 2);
    x.run(symbols::sym_ChrRefreshFreeState);
    EXPECT_EQ(x.f.coin_flip, want) << seed;
  }
}

// The chain: a fighter with a connected throw, a buffered move and a standing stick.
TEST(ChainOrder, EarlierHandlersWinAndCommandsFillTheHistory) {
  // One fighter goes through the calls in turn, and run reads it back after each, so whatever a
  // handler uses up is gone for the next call. That is how 99, 6 and 0 come out one after another.
  ChainGuest x;
  s(x.f, 540) = 0x1;
  // The throw needs this bit as well as connect_action.
  s(x.f, 560) = 0x20;
  x.f.connect_action = 99;
  x.f.buffered_move = 6;
  EXPECT_EQ(x.run(symbols::sym_ChrSelectAction), 99) << "the throw before the buffered move";
  // The buffered move is untouched, so the chain stopped at the throw and did not go on to use up
  // later choices.
  EXPECT_EQ(x.f.buffered_move, 6);
  EXPECT_EQ(x.run(symbols::sym_ChrSelectAction), 6) << "then the buffered move";
  EXPECT_EQ(x.run(symbols::sym_ChrSelectAction), 0) << "then the stick: no direction";
  EXPECT_EQ(x.f.command_history[0], -1);

  // A matched ground command: the decision answers it, and it goes onto the history.
  x.f.action = 16;
  // The history starts empty but for 44 at the front, so a push can be seen: 120 takes entry 0 and
  // 44 moves to entry 1. Action 16 matters too, because in a stand such as action 0 the free-state
  // refresh fills the history with -1.
  for (int32_t& h : x.f.command_history) h = -1;
  x.f.command_history[0] = 44;
  x.f.matched_action = 120;
  x.f.matched_flags = 0x10;
  EXPECT_EQ(x.run(symbols::sym_ChrSelectAction), 120);
  EXPECT_EQ(x.f.command_history[0], 120);
  EXPECT_EQ(x.f.command_history[1], 44);
  x.f.action = 16;
  x.f.matched_action = 121;
  // The added bit 0x4000000 keeps the command out of the history. It is still answered, as 121,
  // but entry 0 stays at 120.
  x.f.matched_flags = 0x10 | 0x4000000;
  EXPECT_EQ(x.run(symbols::sym_ChrSelectAction), 121);
  EXPECT_EQ(x.f.command_history[0], 120) << "a command kept out of the history";
}

TEST(ChainOrder, TheMotionClockRunsUnlessStopped) {
  ChainGuest x;
  // The clock counts in 256ths of a frame, so one call at the normal rate takes it from 256 to
  // 512, while action_frames counts whole frames, 3 to 4, and action_time gains a sixtieth of a
  // second.
  x.f.motion_frame = 256;
  x.f.action_frames = 3;
  x.run(symbols::sym_ChrSelectAction);
  EXPECT_EQ(x.f.motion_frame, 512) << "one frame at the normal rate";
  EXPECT_EQ(x.f.action_frames, 4);
  EXPECT_FLOAT_EQ(x.f.action_time, 1.0f / 60.0f);
  // During hit stop the chain is still called, but neither the motion clock nor the frame count
  // may move.
  x.f.hit_stop = 2;
  x.run(symbols::sym_ChrSelectAction);
  EXPECT_EQ(x.f.motion_frame, 512) << "stopped";
  EXPECT_EQ(x.f.action_frames, 4);
}

}  // namespace
}  // namespace fighters_test
