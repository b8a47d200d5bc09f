// The fighters' side of the two-fighter events, step by step: kind 1's intro recording the
// presses and its replay into attacks, the log limits (60 in kind 2, 90 in kind 1), the attack
// families that ready the finisher and its darkening, kind 2's start, pause and end count, kind
// 8's defender, and kind 9's team attack from the leader's exit to the end.
#include <gtest/gtest.h>

#include "chain_guest.h"
#include "kelprun/hle.h"
#include "support/clock_at_zero.h"

namespace fighters_test {
namespace {

// Byte offsets into the event block. The press log runs from 48 to 288, which is 240 bytes or 60
// words, so a 61st press would land on the intro's frame count. The saved targets take two words,
// at 36 and 40.
constexpr u32 kPendingKind = 8, kPendingSlots = 20, kNextStep = 32, kSavedTargets = 36, kLogPosition = 44,
              kPressLog = 48, kIntroFrames = 288, kReplayed = 292, kStepTimer = 296, kEndCounter = 300;

// Fighters 0 and 1 in slots 0 and 1, and a third (fighter 0's partner) in slot 2.
struct Event : ChainGuest {
  Event() {
    g.call(symbols::sym_col_start, {0x10000, 0, 0});
    test_support::register_clock_at_zero(g.guest().guest().runtime());
    g.call(symbols::sym_input_start, {});  // the maths tables the facing turns by
    g.call(symbols::sym_stage_start, {});  // the task ring the darkening's notice goes out on
    third_at = symbols::sym_fighters_arena;
    t = f;
    t.player = 2;
    t.slot = 2;
    for (u32 slot = 0; slot < 3; ++slot) {
      g.guest().store(symbols::sym_ObjectSlotTable + 8 * slot, 1);
      g.guest().store(symbols::sym_ObjectSlotTable + 8 * slot + 4, slot == 2 ? third_at : g.fighter() + slot * sizeof(FighterObject));
    }
  }
  // Sets the next step along with the current one, because frame() copies the next step over the
  // current after each call. A handler that stays in its step would otherwise be thrown to an old
  // value.
  void start(u32 kind, u32 step) {
    event(kEventKind, kind);
    event(kEventSlots, 0);
    event(kEventSlots + 4, 1);
    event(kEventStep, step);
    event(kNextStep, step);
  }
  // Writes only the words given. A zero word ends the replay, so the entry after the last press
  // has to be zero already.
  void log(const std::vector<u32>& presses) {
    for (size_t i = 0; i < presses.size(); ++i) event(kPressLog + 4 * static_cast<u32>(i), presses[i]);
  }
  // One frame of the handler for the fighter at `who` (0, 1 or 2); the driver then takes the
  // next step.
  int32_t frame(u32 function, int who) {
    // All three copies go out and come back, so edits a test makes to f, p or t count from the
    // next call, and one fighter's call can change the others.
    g.write(f);
    g.write(p, g.partner());
    g.write(t, third_at);
    const u32 at = who == 0 ? g.fighter() : who == 1 ? g.partner() : third_at;
    const int32_t answer = static_cast<int32_t>(g.call(function, {at}));
    f = g.read();
    p = g.read(g.partner());
    t = g.read(third_at);
    event(kEventStep, event_word(kNextStep));
    return answer;
  }
  int32_t step() { return static_cast<int32_t>(event_word(kEventStep)); }
  u32 third_at;
  FighterObject t{};
};

int32_t rush(Event& x, int who = 0) { return x.frame(symbols::sym_ChrSelectEventStep, who); }

TEST(PairEvents, KindOneIntroRecordsThePressesThenTheReplayAttacks) {
  Event x;
  x.start(1, 1);
  x.event(kNextStep, 1);
  // Calls 1 to 69 stay in step 1 and the 70th ends the intro. Pressed and held bits are joined
  // into one entry, 0x40 with 0x2 giving 0x42, and frames without a press add nothing, so the
  // position is 2 after 69 calls.
  for (int c = 1; c < 70; ++c) {
    x.f.input.pressed = c == 10 ? 0x40 : c == 20 ? 0x80 : 0;
    x.f.input.held = c == 10 ? 0x2 : 0;
    ASSERT_EQ(rush(x), -1) << c;
    ASSERT_EQ(x.step(), 1);
  }
  EXPECT_EQ(x.event_word(kLogPosition), 2u);
  EXPECT_EQ(x.event_word(kPressLog), 0x42u);
  EXPECT_EQ(x.event_word(kPressLog + 4), 0x80u);
  EXPECT_EQ(rush(x), -1) << "frame 70";
  EXPECT_EQ(x.step(), 3);
  EXPECT_EQ(x.event_word(kLogPosition), 0u) << "the replay reads from the start";
  EXPECT_EQ(x.event_word(kIntroFrames), 70u);

  // Replay: button A up, then a neutral B, then the end of the log.
  EXPECT_EQ(rush(x, 1), 112) << "the defender holds";
  x.p.action = 112;
  EXPECT_EQ(rush(x, 1), -1);
  EXPECT_EQ(rush(x), 164);
  EXPECT_EQ(x.f.last_family, 9);
  EXPECT_EQ(x.step(), 4);
  x.f.action = 164;
  EXPECT_EQ(rush(x), -1) << "waits while the attack runs";
  x.f.action = 0;
  EXPECT_EQ(rush(x), 0);
  EXPECT_EQ(x.step(), 3);
  EXPECT_EQ(rush(x), 144) << "a neutral B: the default";
  EXPECT_EQ(x.f.last_family, 0);
  EXPECT_EQ(x.f.rush_list, 2);
  // One count for the first attack, two for the frames spent in step 4, one for the second attack
  // and ten more for its neutral lookup make 14. The defender's two calls add none.
  EXPECT_EQ(x.event_word(kReplayed), 1u + 2u + 1u + 10u);
  x.f.action = 0;
  rush(x);
  x.f.speed_x = 1.0f, x.f.speed_y_change = -0.1f;
  EXPECT_EQ(rush(x), 179) << "entry 0: the finisher";
  EXPECT_EQ(x.f.speed_x, 0.0f);
  EXPECT_EQ(x.f.speed_y_change, 0.0f);
  EXPECT_EQ(x.step(), 5);
  EXPECT_EQ(rush(x), -1);
  EXPECT_EQ(x.step(), 6);
  x.f.action = 179;
  EXPECT_EQ(rush(x), -1) << "the finisher runs";
  x.f.action = 0;
  EXPECT_EQ(rush(x), 0);
  EXPECT_EQ(x.step(), 9);
  x.event(kSavedTargets, x.third_at);
  EXPECT_EQ(rush(x), -1);
  EXPECT_EQ(x.step(), 0) << "the end";
  EXPECT_EQ(x.f.target, x.third_at) << "the saved opponent back";
}

// Wireless play: the console that does not control the attacker waits for its press log; when
// none comes after 130 tries it replays an empty log, not the stale words the block held.
TEST(PairEvents, AMissingPressLogReplaysAnEmptyOne) {
  Event x;
  std::vector<u32> waits;
  constexpr u32 kDelayThread = 0xCEADEB47;
  // The delay is replaced by a function that records its argument and returns 0. It holds a
  // reference to waits, which must therefore outlive the calls made on x.
  kelprun::register_hle(x.g.guest().guest().runtime(), "ThreadManForUser", kDelayThread,
                        [&waits](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          waits.push_back(ctx.gpr(kelprun::AllegrexContext::kA0));
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  x.battle(kGameMode, 7);
  x.g.call(symbols::sym_AdhocSetLinkKind, {2});
  x.start(1, 1);
  x.event(kIntroFrames, 69);
  // Stale presses that would start action 163 if replayed. The 179 below shows that the cleared
  // log was read instead.
  x.log(std::vector<u32>(60, 0x41));
  x.f.player = 1;  // another console's fighter, steered by its pad
  EXPECT_EQ(rush(x), -1);
  EXPECT_EQ(waits, std::vector<u32>(130, 1000)) << "130 waits of 1000 microseconds";
  EXPECT_EQ(x.step(), 3);
  for (u32 i = 0; i < 60; ++i) ASSERT_EQ(x.event_word(kPressLog + 4 * i), 0u) << i;
  EXPECT_EQ(rush(x), 179) << "the finisher at once";

  Event own;
  own.battle(kGameMode, 7);
  own.g.call(symbols::sym_AdhocSetLinkKind, {2});
  own.start(1, 1);
  own.event(kIntroFrames, 69);
  own.log({0x41});
  EXPECT_EQ(rush(own), -1);
  EXPECT_EQ(rush(own), 163) << "the attacker's own console keeps its log";
}

TEST(PairEvents, WirelessIntroHoldsAFighterOutOfItsIntroAction) {
  struct Row {
    u32 kind;
    int32_t action, answer;
    bool held;
  };
  // Kind 1 accepts action 178 or standing in 0, and kind 2 accepts 180. In the other rows the
  // answer is 0 and the fighter is held: landing_action becomes -2, the vertical speed is cleared
  // and bit 0x8 of status 560 goes.
  const Row rows[] = {{1, 5, 0, true}, {1, 178, -1, false}, {1, 0, -1, false}, {2, 178, 0, true}, {2, 180, -1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.action);
    Event x;
    x.battle(kGameMode, 7);
    x.g.call(symbols::sym_AdhocSetLinkKind, {2});
    x.start(r.kind, 1);
    x.f.action = r.action;
    x.f.speed_y = 0.3f, x.f.speed_y_change = -0.01f, x.f.landing_action = 13;
    s(x.f, 560) = 0x8;
    s(x.f, 532) = 0x8;  // in kind 1 the pair's stop then leaves the attacker's vertical speed
    x.f.position[1] = 0.5f;
    x.f.motion_frame = 2 * 256;
    EXPECT_EQ(rush(x), r.answer);
    EXPECT_EQ(x.f.landing_action, r.held ? -2 : 13);
    EXPECT_EQ(x.f.speed_y, r.held || r.kind == 2 ? 0.0f : 0.3f) << "kind 2's stop zeroes all of the attacker's speeds";
    EXPECT_EQ(s(x.f, 560), r.held ? 0u : 0x8u);
    EXPECT_EQ(x.f.position[1], r.kind == 1 && r.action == 0 ? 0.0f : 0.5f) << "a standing fighter on the ground";
  }
}

TEST(PairEvents, TheDirectedAttacksAndTheirFamilies) {
  struct Row {
    u32 entry;
    int32_t action, family;
  };
  // The low four bits are the direction, 0x40 and 0x80 the button. Two directions at once settle
  // on one: 0x43 acts as 0x42 and 0x8C as 0x84. Families 0 to 4 belong to 0x80 and 5 to 9 to 0x40,
  // with the neutral presses at 0 and 5.
  const Row rows[] = {{0x42, 164, 9}, {0x41, 163, 8}, {0x44, 160, 7}, {0x48, 161, 6}, {0x82, 148, 4},
                      {0x81, 147, 3}, {0x84, 146, 2}, {0x88, 145, 1}, {0x43, 164, 9}, {0x8C, 146, 2},
                      {0x40, 160, 5}, {0x80, 144, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.entry);
    Event x;
    x.start(1, 3);
    x.log({r.entry});
    if ((r.entry & 0xF) != 0) x.f.rush_variant = 3, x.f.rush_list = 1;
    EXPECT_EQ(rush(x), r.action);
    EXPECT_EQ(x.f.last_family, r.family);
    if ((r.entry & 0xF) != 0) EXPECT_EQ(x.f.rush_variant | x.f.rush_list, 0);
  }
}

// The attacks replayed before the finisher from a full log of `entry`, each attack ending at once.
int count_attacks(u32 kind, u32 entry, int32_t* finisher) {
  Event x;
  x.start(kind, 3);
  x.log(std::vector<u32>(60, entry));
  int attacks = 0;
  for (int frame = 0; frame < 400; ++frame) {
    // The step is read before the call because the call moves it on. Going from 3 to 4 is an
    // attack, while arriving at 5 is the finisher and is not counted.
    const int32_t before = x.step(), a = rush(x);
    if (x.step() == 5) {
      *finisher = a;
      return attacks;
    }
    if (before == 3 && x.step() == 4) ++attacks;
    // The answer is never taken as the fighter's action, so step 4 sees 0 at once and lasts one
    // frame. A directed attack therefore costs two counts, one in each step.
    x.f.action = 0;
  }
  return -1;
}

// The limit ends these replays, not the log of 60 entries. Two counts an attack give 60 / 2 = 30
// and 90 / 2 = 45. At 12 a press, seven attacks make 84, still under 90, so an eighth starts and
// takes the count to 96.
TEST(PairEvents, TheReplayLimits) {
  int32_t finisher = 0;
  EXPECT_EQ(count_attacks(2, 0x81, &finisher), 30) << "60 counts in kind 2, each attack with its wait frame";
  EXPECT_EQ(finisher, 182);
  EXPECT_EQ(count_attacks(1, 0x81, &finisher), 45) << "90 in kind 1";
  EXPECT_EQ(finisher, 179);
  EXPECT_EQ(count_attacks(1, 0x80, &finisher), 8) << "neutral lookups count 10 more: 12 a press";
}

TEST(PairEvents, AnEmptyLogEndsInTheFinisherAtOnce) {
  Event x;
  x.start(2, 3);
  EXPECT_EQ(rush(x), 182);
  EXPECT_EQ(x.step(), 5);
}

TEST(PairEvents, FamiliesReadyTheFinisherAndItDarkens) {
  struct Row {
    const char* name;
    u32 kind;
    int32_t character, families;
    bool ready;
  };
  const Row rows[] = {{"five families", 1, 5, 5, true},  {"four families", 1, 5, 4, false},
                      {"four in kind 2", 2, 5, 4, true}, {"four for character 79", 1, 79, 4, true},
                      {"three in kind 2", 2, 5, 3, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Event x;
    x.start(r.kind, 6);
    x.f.character = r.character;
    // Even indices with counts from 1 up show that the number of families matters, not how often
    // they were used: four families make 1 + 2 + 3 + 4 = 10 uses and are still not enough in kind
    // 1.
    for (int i = 0; i < r.families; ++i) x.f.family_uses[2 * i] = 1 + i;
    // A marker value: the 0 expected when the finisher is not ready shows that the call wrote the
    // timer.
    x.f.darken_timer = -999;
    x.f.action = 179;
    s(x.f, 532) = 0x2000;
    x.event(kStepTimer, 50);
    rush(x);
    EXPECT_EQ(x.f.darkened, r.ready ? 1 : 0);
    EXPECT_EQ(x.f.darken_timer, r.ready ? 10 : 0);
  }
  Event x;
  x.start(1, 6);
  for (int i = 0; i < 5; ++i) x.f.family_uses[i] = 1;
  x.f.darken_timer = -999;
  x.f.attack_set.flags_b = 0x8;
  x.f.action = 179;
  x.event(kStepTimer, 50);
  rush(x);
  EXPECT_EQ(x.f.darkened, 1);
  EXPECT_EQ(x.f.darken_timer, 0) << "an attack with flag 0x8 does not darken";
}

TEST(PairEvents, FamiliesCountOnTheOwnerAndResetOnTheTeam) {
  Event x;
  // The companion's own last_family of 7 is ignored. Its call counts family 3 for its owner, and
  // the owner's own call counts it again, which makes 2.
  x.t.state_flags = kFighterCompanion;
  x.t.owner = x.g.fighter();
  x.f.last_family = 3;
  x.t.last_family = 7;
  x.frame(symbols::sym_ChrRushCountFamily, 2);
  x.frame(symbols::sym_ChrRushCountFamily, 0);
  EXPECT_EQ(x.f.family_uses[3], 2) << "a companion counts its owner's family";
  EXPECT_EQ(x.t.family_uses[7], 0);
  x.f.last_family = 10;
  x.frame(symbols::sym_ChrRushCountFamily, 0);
  EXPECT_EQ(x.f.family_uses[3], 2) << "family 10 is none";
  x.f.darken_timer = 5, x.f.darkened = 1;
  x.frame(symbols::sym_ChrRushResetFamilies, 0);
  EXPECT_EQ(x.f.family_uses[3], 0);
  EXPECT_EQ(x.f.last_family, -1);
  EXPECT_EQ(x.f.darken_timer | x.f.darkened, 0);
}

TEST(PairEvents, KindTwoStartsPausesAndCountsItsEnd) {
  Event x;
  // With no event running, the start takes the pending one over and clears the pending kind. The
  // function takes no fighter, so the test writes and reads the pair itself instead of going
  // through frame().
  x.event(kEventKind, 0);
  x.event(kPendingKind, 2);
  x.event(kPendingSlots, 0);
  x.event(kPendingSlots + 4, 1);
  x.f.target = x.third_at;
  x.g.write(x.f);
  x.g.write(x.p, x.g.partner());
  EXPECT_EQ(x.g.call(symbols::sym_ChrStartPairEvent, {}), 1u);
  x.f = x.g.read();
  x.p = x.g.read(x.g.partner());
  EXPECT_EQ(x.event_word(kEventKind), 2u);
  EXPECT_EQ(x.step(), 1);
  EXPECT_EQ(x.event_word(kPendingKind), 0u);
  EXPECT_EQ(x.event_word(kSavedTargets), x.third_at);
  EXPECT_EQ(x.f.target, x.g.partner());
  EXPECT_EQ(x.p.target, x.g.fighter());
  EXPECT_EQ(x.f.position[0], -0.64f);
  EXPECT_EQ(x.p.position[0], 0.0f);
  // The sideways and vertical speeds run out together: 0.256 / 0.008 = 32, so after 32 changes
  // both have reached zero and the fall begins.
  EXPECT_EQ(x.p.speed_x, -0.256f);
  EXPECT_EQ(x.p.speed_x_change, 0.008f);
  EXPECT_EQ(x.p.speed_y, 0.256f);
  EXPECT_EQ(x.p.speed_y_change, -0.008f);
  EXPECT_EQ(x.f.landing_action, -2);
  EXPECT_EQ(x.p.landing_action, -2);
  EXPECT_EQ(x.p.event_locks[0], 30);
  EXPECT_EQ(s(x.f, 552) & 0x400, 0x400u);

  // Step 2 waits for action 0; step 7 counts 45 frames.
  x.start(2, 2);
  x.f.action = 181;
  EXPECT_EQ(rush(x), -1);
  x.f.action = 0;
  EXPECT_EQ(rush(x), 0);
  EXPECT_EQ(x.step(), 3);
  x.start(2, 7);
  x.p.revival_hit_timer = 9;
  // Calls for the first fighter advance the counter, and the defender's calls between them do not.
  // After 43 counts the defender still has its marker of 9, after 44 it is cleared, and the 45th
  // count moves the event to step 9.
  for (int c = 1; c < 44; ++c) ASSERT_EQ(rush(x), 0) << c;
  EXPECT_EQ(rush(x, 1), -1);
  EXPECT_EQ(x.p.revival_hit_timer, 9) << "43 counts";
  EXPECT_EQ(rush(x), 0);
  EXPECT_EQ(rush(x, 1), -1);
  EXPECT_EQ(x.p.revival_hit_timer, 0) << "44 counts with the first fighter standing";
  EXPECT_EQ(rush(x), -1);
  EXPECT_EQ(x.step(), 9);
  EXPECT_EQ(x.event_word(kEndCounter), 45u);
  EXPECT_EQ(x.p.recovery_lock, 30) << "kind 2's defender at every step";
}

TEST(PairEvents, KindEightsDefenderHoldsUntilStep29) {
  // Step 29 ends the hold. The status bit covers a narrower span: it is set at 24 and 26, and
  // clear at 22 and from 28 on.
  for (u32 step : {22u, 24u, 26u, 28u, 29u, 30u}) {
    SCOPED_TRACE(step);
    Event x;
    x.f.partner = x.third_at;
    x.start(8, step);
    x.event(kNextStep, step);
    EXPECT_EQ(rush(x, 1), step < 29 ? 112 : -1);
    EXPECT_EQ(s(x.p, 556) & 0x20000000, step >= 24 && step <= 26 ? 0x20000000u : 0u);
  }
}

// The steps change hands. The leader takes 41 to 43 and leaves the field, the partner takes 44 to
// 46 and attacks, and the leader closes with 47 and 48. The defender's call at 44 sets its own
// timers and does not move the step.
TEST(PairEvents, KindNinesTeamAttack) {
  Event x;
  x.f.partner = x.third_at;
  x.t.partner = x.g.fighter();
  s(x.f, 564) = 0x2000;
  s(x.t, 564) = 0x4000;
  x.start(9, 41);
  // Stored by hand because the test enters at step 41; the last step gives these opponents back to
  // f and p.
  x.event(kSavedTargets, x.g.partner());
  x.event(kSavedTargets + 4, x.g.fighter());
  auto step9 = [&](int who) { return x.frame(symbols::sym_ChrSelectKind9Step, who); };
  EXPECT_EQ(step9(0), -1);
  EXPECT_EQ(x.step(), 42);
  EXPECT_EQ(s(x.f, 552) & 0x30000, 0x30000u);
  EXPECT_EQ(s(x.t, 552) & 0x30000, 0x30000u);
  EXPECT_EQ(x.f.event_locks[0], 10);
  EXPECT_EQ(x.t.event_locks[1], 10);
  EXPECT_EQ(step9(0), -1);
  EXPECT_EQ(x.step(), 43);
  x.f.action = 7;
  EXPECT_EQ(step9(0), -1) << "the leader's action runs";
  x.f.action = 0;
  EXPECT_EQ(step9(0), 384);
  EXPECT_EQ(x.step(), 44);
  EXPECT_EQ(x.f.state_flags & kFighterOffField, kFighterOffField);
  EXPECT_EQ(x.f.switch_posted, 1);
  EXPECT_EQ(x.event_word(kStepTimer), 60u);
  EXPECT_EQ(x.t.target, x.g.partner());
  EXPECT_EQ(x.p.target, x.third_at);
  EXPECT_EQ(s(x.p, 556) & 0x20000000, 0x20000000u);
  x.p.action = 5;  // the defender is not the one that takes the field
  EXPECT_EQ(step9(1), -1);
  EXPECT_EQ(x.step(), 44);
  EXPECT_EQ(x.p.revival_hit_timer, 30) << "the defender before step 48";
  EXPECT_EQ(x.p.recovery_lock, 10);
  x.t.action = 0;
  EXPECT_EQ(step9(2), -1);
  EXPECT_EQ(x.step(), 45) << "the partner stands on the field";
  EXPECT_EQ(step9(2), 192) << "the pair action";
  EXPECT_EQ(x.step(), 46);
  EXPECT_EQ(step9(2), 384);
  EXPECT_EQ(x.step(), 47);
  x.f.state_flags &= ~kFighterOffField;
  EXPECT_EQ(step9(0), -1);
  EXPECT_EQ(x.step(), 48);
  EXPECT_EQ(step9(0), -1);
  EXPECT_EQ(x.step(), 0);
  EXPECT_EQ(s(x.f, 564) & 0xE000, 0u);
  EXPECT_EQ(s(x.t, 564) & 0xE000, 0u);
  EXPECT_EQ(s(x.f, 552) & 0x30000, 0u);
  EXPECT_EQ(x.f.event_locks[0] | x.f.event_locks[1], 0);
  EXPECT_EQ(x.f.target, x.g.partner()) << "the saved opponents back";
  EXPECT_EQ(x.p.target, x.g.fighter());
}

TEST(PairEvents, TheChainAsksTheEventFirst) {
  Event x;
  x.start(1, 3);
  x.log({0x41});
  s(x.f, 560) = 0x20;  // a throw outcome would answer too
  x.f.connect_action = 99;
  // 163 is the attack for entry 0x41; 99 would mean that the throw outcome was asked first.
  EXPECT_EQ(x.frame(symbols::sym_ChrSelectAction, 0), 163);
}

}  // namespace
}  // namespace fighters_test
