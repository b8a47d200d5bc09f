// Grabs: the grab test's refusals and lowerings flag by flag, the link a grab makes between
// grabber and victim, and the pending grabs of one control pass.
#include <gtest/gtest.h>

#include "action_guest.h"

namespace fighters_test {
namespace {

// Drives the grab rules in three stages: whether a grab is allowed, what linking writes into
// grabber and victim, and how pending grabs are settled in a control pass. The allowance test
// describes both fighters by a small set of words, whose defaults give a free, grounded fighter,
// and lays them over the guest objects before each call. The other two tests clear the status
// words themselves and set the few bits that matter. Bit 0x20 of +560 marks a pending grab and
// 0x40 a held fighter, and the last two tests follow these bits from the request to the link.
struct Side {
  u32 s532 = 0, s536 = 0, s540 = 0x1, s552 = 0, s560 = 0, s568 = 0;
  int32_t action = 0, linked = 0, counter_a = 0, counter_b = 0;
  u32 flags_a = 0;  // a status slot's flag word A
};

// Writes every field, also those a case leaves at their default, so nothing a previous case set
// can decide the next one.
void put(FighterObject& f, const Side& s) {
  f.status[kFighterStatus532] = s.s532;
  f.status[1] = s.s536;
  f.status[kFighterStatus540] = s.s540;
  f.status[kFighterStatus552] = s.s552;
  f.status[kFighterStatus560] = s.s560;
  f.status[kFighterStatus568] = s.s568;
  f.action = s.action;
  f.linked_action = s.linked;
  // This is the +11208 counter of the case names, and event_locks[1] on the next line is the
  // +11236 one.
  f.guard_stun_frames = s.counter_a;
  f.event_locks[1] = s.counter_b;
  for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
  // Slot 0 is given a kind after all slots were emptied, so that its flag word belongs to a slot
  // in use.
  f.status_slots[0].kind = 2;
  f.status_slots[0].flags_a = s.flags_a;
}

TEST(ChrGrabs, TheGrabTestRefusesAndLowersFlagByFlag) {
  ActionGuest g;
  g.setup({});
  struct Case {
    const char* name;
    u32 wb, wc;
    Side a, t;
    u32 event_kind, event_step, want;
  };
  // Builds a description from the defaults plus the given change. Despite its name it serves for
  // the attacker as well.
  auto target = [](auto change) {
    Side s;
    change(s);
    return s;
  };
  const Side none;
  // Most refusals have a partner case in which one more bit lifts them: B 0x10 refuses a thrown
  // target, and 0x50, which adds 0x40, takes it. The event cases work by step: in event kind 1 a
  // target with +532 0x20000 is refused at step 4 and taken at step 5. B 0x2000000 lifts several
  // refusals at once, among them the step, the hold test and the rule for an attacker who is
  // already holding.
  const Case cases[] = {
      {"a plain grab takes a standing target", 0, 0, none, none, 0, 0, 1},
      {"C 0x40000: a target thrown off its feet", 0, 0x40000, none, target([](Side& s) { s.s552 = 0x80; }), 0, 0, 0},
      {"C 0x40000: a target already held", 0, 0x40000, none, target([](Side& s) { s.s552 = 0x40; }), 0, 0, 0},
      {"B 0x10: a thrown target", 0x10, 0, none, target([](Side& s) { s.s552 = 0x80; }), 0, 0, 0},
      {"B 0x10 with 0x40: a thrown target", 0x50, 0, none, target([](Side& s) { s.s552 = 0x80; }), 0, 0, 1},
      {"B 0x10: an attacking target", 0x10, 0, none, target([](Side& s) { s.s532 = 0x2000, s.action = 50; }), 0, 0, 0},
      {"B 0x10: an attacking target in action 176", 0x10, 0, none,
       target([](Side& s) { s.s532 = 0x2000, s.action = 176; }), 0, 0, 1},
      {"B 0x10: an attacking target, C 0x4000000", 0x10, 0x4000000, none,
       target([](Side& s) { s.s532 = 0x2000, s.action = 50; }), 0, 0, 1},
      {"B 0x10: an attacking target, the attacker +536 0x1", 0x10, 0, target([](Side& s) { s.s536 = 1; }),
       target([](Side& s) { s.s532 = 0x2000, s.action = 50; }), 0, 0, 1},
      {"status flag A 0x20000", 0, 0, none, target([](Side& s) { s.flags_a = 0x20000; }), 0, 0, 0},
      {"status flag A 0x40000", 0, 0, none, target([](Side& s) { s.flags_a = 0x40000; }), 0, 0, 0},
      {"status flag A 0x40000 with B 0x4", 0x4, 0, none, target([](Side& s) { s.flags_a = 0x40000; }), 0, 0, 1},
      {"without B 0x10: a held target", 0, 0, none, target([](Side& s) { s.s552 = 0x40; }), 0, 0, 0},
      {"the target's +11236 counter", 0, 0, none, target([](Side& s) { s.counter_b = 1; }), 0, 0, 0},
      {"the target's +11236 counter, C 0x80000", 0, 0x80000, none, target([](Side& s) { s.counter_b = 1; }), 0, 0, 1},
      {"the target's +568 0x4", 0, 0, none, target([](Side& s) { s.s568 = 0x4; }), 0, 0, 0},
      {"the target's +568 0x4, C 0x800000", 0, 0x800000, none, target([](Side& s) { s.s568 = 0x4; }), 0, 0, 1},
      {"a target in +532 0x20000 before the event step", 0, 0, none, target([](Side& s) { s.s532 = 0x20000; }), 1, 4, 0},
      {"a target in +532 0x20000 at the event step", 0, 0, none, target([](Side& s) { s.s532 = 0x20000; }), 1, 5, 1},
      {"B 0x10 in a rush before step 5", 0x10, 0, none, none, 2, 4, 0},
      {"B 0x10 in a kind-8 event at step 29", 0x10, 0, none, none, 8, 29, 1},
      {"a holding attacker, a target without 0x100000", 0, 0, target([](Side& s) { s.s560 = 0x200; }), none, 0, 0, 0},
      {"a holding attacker, a target with 0x100000", 0, 0, target([](Side& s) { s.s560 = 0x200; }),
       target([](Side& s) { s.s532 = 0x100000; }), 0, 0, 1},
      {"a holding attacker, B 0x2000000", 0x2000000, 0, target([](Side& s) { s.s560 = 0x200; }), none, 0, 0, 1},
      {"C 0x8: the attacker airborne", 0, 0x8, target([](Side& s) { s.s540 = 0x4; }), none, 0, 0, 0},
      {"C 0x10: the attacker grounded", 0, 0x10, none, none, 0, 0, 0},
      {"C 0x20: the target airborne", 0, 0x20, none, target([](Side& s) { s.s532 = 0x8; }), 0, 0, 0},
      {"C 0x40: the target grounded", 0, 0x40, none, none, 0, 0, 0},
      {"C 0x80: the attacker's linked action is the target's", 0, 0x80, target([](Side& s) { s.linked = 7; }),
       target([](Side& s) { s.action = 7; }), 0, 0, 0},
      {"C 0x200: a target in +532 0x20000 with +11208", 0x10, 0x200, none,
       target([](Side& s) { s.s532 = 0x20000, s.counter_a = 1; }), 0, 0, 0},
      {"the hold test: +532 0x400000", 0, 0, none, target([](Side& s) { s.s532 = 0x400000; }), 0, 0, 0},
      {"the hold test: +560 0x4000", 0, 0, none, target([](Side& s) { s.s560 = 0x4000; }), 0, 0, 0},
      {"the hold test waived by C 0x8000000", 0, 0x8000000, none, target([](Side& s) { s.s532 = 0x400000; }), 0, 0, 1},
      {"B 0x2000000 waives the event step and the hold test", 0x2000000, 0, none,
       target([](Side& s) { s.s532 = 0x20000 | 0x400000; }), 1, 0, 1},
  };
  // The routine gets the grabber's attack set as a guest address inside the fighter object, so the
  // B and C flags have to be written to the guest before the call.
  const u32 set = g.fighter() + 3268;
  for (const Case& c : cases) {
    FighterObject a = g.read(), t = g.read(g.partner());
    put(a, c.a);
    put(t, c.t);
    a.attack_set.flags_b = c.wb;
    a.attack_set.flags_c = c.wc;
    g.write(a);
    g.write(t, g.partner());
    // Kind and step are stored for each case, zeros included; otherwise an event of an earlier
    // case would still be running.
    g.guest().store(symbols::sym_GameEventBlock + 4, c.event_kind);
    g.guest().store(symbols::sym_GameEventBlock + 4 + 24, c.event_step);
    EXPECT_EQ(g.call(symbols::sym_ChrCheckGrab, {g.fighter(), g.partner(), set}), c.want) << c.name;
  }
}

TEST(ChrGrabs, ALinkTiesTheVictimToTheGrabber) {
  ActionGuest g;
  g.setup({});
  struct Case {
    const char* name;
    u32 grabber_c, victim_b, victim_state, victim_540, hold_capable;
    u32 want_grabber_560, want_victim_560, want_victim_552;
  };
  // A mutual hold needs C 0x2 on the grabber, B 0x8 on the victim and a victim's set that has not
  // ended. The grabber then has 0x480 in +560 and the victim 0xC0. An airborne victim gets 0x200
  // in +552 from a plain grab, but not from the mutual hold, where that word stays 0.
  const Case cases[] = {
      {"a plain grab of a grounded victim", 0, 0, 0, 0x1, 0, 0, 0x40, 0},
      {"an airborne victim is thrown off its feet", 0, 0, 0, 0x0, 0, 0, 0x40, 0x200},
      {"a throw hold", 0x2, 0, 0, 0x1, 0, 0x400, 0x40, 0},
      {"a mutual throw hold", 0x2, 0x8, 0, 0x0, 0, 0x400 | 0x80, 0x40 | 0x80, 0},
      {"no mutual hold once the victim's set ended", 0x2, 0x8, kHitSetEnded, 0x1, 0, 0x400, 0x40, 0},
      {"both hold-capable keep the victim's pending grab", 0, 0, 0, 0x1, 1, 0x20, 0x40 | 0x20, 0},
  };
  for (const Case& c : cases) {
    FighterObject grabber = g.read(), victim = g.read(g.partner());
    for (FighterObject* f : {&grabber, &victim}) {
      for (u32& w : f->status) w = 0;
      for (FighterStatusSlot& slot : f->status_slots) slot.kind = -1;
      // The stop counters start at 3 in both fighters, so that finding 0 later proves the link
      // cleared them.
      f->stop_counter = f->second_stop = f->hit_stop = f->pending_hit_stop[11] = 3;
      f->status[6] = c.hold_capable != 0 ? 0x2000 : 0;
      // When both can hold, both also start with a pending grab. The last case expects the
      // victim's to outlive the link.
      f->status[kFighterStatus560] = c.hold_capable != 0 ? 0x20 : 0;
    }
    // 0x400 is set beforehand so that a plain grab has to remove it, while a throw hold ends with
    // it set.
    grabber.status[kFighterStatus560] |= 0x400;
    // 61 is a marker that the link must copy into the victim's linked_action.
    grabber.linked_action = 61;
    grabber.attack_set.flags_c = c.grabber_c;
    victim.attack_set.flags_b = c.victim_b;
    victim.attack_set.state = c.victim_state;
    victim.status[kFighterStatus540] = c.victim_540;
    g.write(grabber);
    g.write(victim, g.partner());
    g.call(symbols::sym_ChrLinkGrab, {g.fighter(), g.partner()});
    grabber = g.read(), victim = g.read(g.partner());
    // The grabber's own pending mark is masked out of both sides, as the next test covers it. The
    // victim's word is compared whole, so an extra bit there fails.
    EXPECT_EQ(grabber.status[kFighterStatus560] & ~0x20u, c.want_grabber_560 & ~0x20u) << c.name;
    EXPECT_EQ(victim.status[kFighterStatus560], c.want_victim_560) << c.name;
    EXPECT_EQ(victim.status[kFighterStatus552], c.want_victim_552) << c.name;
    EXPECT_EQ(grabber.status[6] & 0x200, 0x200u) << c.name;
    EXPECT_EQ(victim.linked_action, 61) << c.name;
    EXPECT_EQ(victim.hold_link, g.fighter()) << c.name;
    EXPECT_EQ(victim.holder, g.fighter()) << c.name;
    for (const FighterObject* f : {&grabber, &victim}) {
      // The values are combined with OR, so the result is 0 only if every counter is 0.
      EXPECT_EQ(f->stop_counter | f->second_stop | f->hit_stop | f->pending_hit_stop[11], 0) << c.name;
    }
  }
}

// The control pass's grab step over two fighters on the team lists.
TEST(ChrGrabs, PendingGrabsLinkAloneAndDropTogether) {
  ActionGuest g;
  g.setup({});
  g.call(symbols::sym_col_start, {256u << 10, 0, 0});
  g.call(symbols::sym_ChrTablesInit, {});
  // The grab step needs both fighters on the team lists, one on each side, so the test stops here
  // if either cannot be linked.
  ASSERT_EQ(g.call(symbols::sym_ChrTeamLink, {g.fighter(), 0}), 1u);
  ASSERT_EQ(g.call(symbols::sym_ChrTeamLink, {g.partner(), 1}), 1u);
  struct Case {
    const char* name;
    u32 first_560, second_560, first_540;
    bool linked, first_pending, second_pending;
  };
  // Just the first case ends in a link. When both want to grab, neither wins, and a grabber who is
  // held or has +540 0x200 loses its request although the other fighter asked for nothing.
  const Case cases[] = {
      {"one pending grab links (the grabber's mark stays)", 0x20, 0, 0x1, true, true, false},
      {"two pending grabs are both dropped", 0x20, 0x20, 0x1, false, false, false},
      {"a grabber that is itself held drops its grab", 0x20 | 0x40, 0, 0x1, false, false, false},
      {"a grabber in +540 0x200 drops its grab", 0x20, 0, 0x201, false, false, false},
      {"no pending grab: nothing", 0, 0, 0x1, false, false, false},
  };
  for (const Case& c : cases) {
    FighterObject first = g.read(), second = g.read(g.partner());
    for (FighterObject* f : {&first, &second}) {
      for (u32& w : f->status) w = 0;
      // A link made in the first case would otherwise still be there and pass for one made by a
      // later case.
      f->hold_link = f->holder = 0;
    }
    first.status[kFighterStatus560] = c.first_560;
    first.status[kFighterStatus540] = c.first_540;
    first.grab_link = g.partner();
    second.status[kFighterStatus560] = c.second_560;
    second.grab_link = g.fighter();
    g.write(first);
    g.write(second, g.partner());
    // One call for the first fighter settles both sides: in the second case the partner's pending
    // mark is gone too.
    g.call(symbols::sym_ChrUpdateGrabLink, {g.fighter()});
    first = g.read(), second = g.read(g.partner());
    EXPECT_EQ(second.holder == g.fighter(), c.linked) << c.name;
    EXPECT_EQ((first.status[kFighterStatus560] & 0x20) != 0, c.first_pending) << c.name;
    EXPECT_EQ((second.status[kFighterStatus560] & 0x20) != 0, c.second_pending) << c.name;
    // A dropped grab also forgets its target. The case without a request is left out, since
    // nothing is dropped there.
    if (!c.linked && c.first_560 != 0) EXPECT_EQ(first.grab_link, 0u) << c.name;
  }
}

}  // namespace
}  // namespace fighters_test
