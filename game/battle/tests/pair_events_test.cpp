// The two-fighter event driver: starts from marked fighters, step changes and their ends, the
// others' hold and stop, the pair's speed and stop, the clash and its balance, the event
// cameras, and a peer console's event start.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "attach_field.h"
#include "support/clock_at_zero.h"

namespace battle_test {
namespace {

// The event state (after the two rule bytes).
enum : u32 { kKind = 0, kPendingKind = 4, kSlotA = 8, kSlotB = 12, kPendingA = 16, kPendingB = 20, kEventStep = 24,
             kNextStep = 28, kSavedTargets = 32, kIntroFrames = 284, kReplayed = 288, kStepTimer = 292,
             // kSavedStops begins an array of words indexed by slot, so slot 3's saved stop is at
             // 300 + 12 and slot 6's at 300 + 24.
             kEndCounter = 296, kSavedStops = 300 };
// Fighter fields.
enum : u32 { kModel = 88, kMotion = 92, kSpeeds = 1340, kGuardedAction = 1544, kEventTimer = 11232 };
// Camera fields.
enum : u32 { kCamFlags = 0, kCamElevation = 572, kCamSwing = 1172, kCamDistance = 1376 };
constexpr u32 kCameraWord = 4656;

// Four objects: A (slot 0, player 0) and B (slot 1) of the attachment field, A's partner P
// (slot 2) and a bystander C (slot 3); a battle camera in mode 3 when asked for.
struct Events : AttachField {
  u32 p, c;
  u32 cam = BattleGuest::kScratch + 0x20000;
  Events() {
    p = g.add(2, 0);
    c = g.add(3, 2);
    g.store(a + kPartner, p);
  }
  u32 ev(u32 field) { return symbols::sym_GameEventBlock + 4 + field; }
  int32_t event(u32 field) { return g.sload(ev(field)); }
  void set_event(u32 field, int32_t v) { g.store(ev(field), static_cast<u32>(v)); }
  // Puts an event in progress without going through a pending start. With step equal to next the
  // driver has no step change to make; with different values the next frame() carries the change
  // out.
  void running(int32_t kind, int32_t step, int32_t next) {
    set_event(kKind, kind);
    set_event(kSlotA, 0);
    set_event(kSlotB, 1);
    set_event(kEventStep, step);
    set_event(kNextStep, next);
  }
  // Until this is called the battle points at no camera, though the memory at cam can still be
  // written and read; the refusal test relies on that.
  void use_camera(u32 mode) {
    g.store(g.battle(kCameraWord), cam);
    g.store(cam + kCamMode, mode);
  }
  void frame() { g.call(symbols::sym_BtlEventFrame, {}); }
  // The sine table's address.
  u32 use_sine() {
    test_support::register_clock_at_zero(g.guest().runtime());
    return g.call(symbols::sym_battle_math_start, {});
  }
  bool held(u32 f) { return (g.load(f + k552) & 0x2) != 0; }
};

TEST(PairEvents, AMarkedFighterStartsThePendingEventOnceAndEveryMarkIsCleared) {
  struct Case {
    const char* name;
    int32_t pending, kind, step;
  };
  for (const Case& k : {Case{"team attack", 9, 9, 41}, Case{"rush", 1, 1, 1}, Case{"rush of two", 8, 8, 21},
                        Case{"no such event", 3, 0, 0}, Case{"none pending", 0, 0, 0}}) {
    Events t;
    t.set_event(kPendingKind, k.pending);
    t.set_event(kPendingA, 0);
    t.set_event(kPendingB, 1);
    t.set_event(kReplayed, 7);
    // The marks sit on the second fighter and on a bystander, not on slot 0: who is marked does
    // not decide the pair, which comes from the pending slots 0 and 1. Two marks still give one
    // start.
    t.g.store(t.d + k548, 0x80);
    t.g.store(t.c + k548, 0x80 | 0x4);
    t.frame();
    EXPECT_EQ(t.event(kKind), k.kind) << k.name;
    EXPECT_EQ(t.event(kEventStep), k.step) << k.name;
    EXPECT_EQ(t.event(kNextStep), k.step) << k.name;
    EXPECT_EQ(t.g.load(t.d + k548), 0u) << k.name;
    EXPECT_EQ(t.g.load(t.c + k548), 0x4u) << k.name << ": only the mark goes";
    EXPECT_EQ(t.event(kPendingKind), 0) << k.name;
    // A start leaves the pending slots at 0, while a pending kind that starts nothing, 3 or 0
    // here, leaves them at -1.
    const int32_t none = k.kind == 0 ? -1 : 0;
    EXPECT_EQ(t.event(kPendingA), none) << k.name;
    EXPECT_EQ(t.event(kPendingB), none) << k.name;
    if (k.kind == 0) continue;
    EXPECT_EQ(t.event(kSlotA), 0) << k.name;
    EXPECT_EQ(t.event(kSlotB), 1) << k.name;
    EXPECT_EQ(t.event(kReplayed), 0) << k.name;
    EXPECT_EQ(t.g.load(t.a + kTarget), t.d) << k.name << ": the pair face each other";
    EXPECT_EQ(t.g.load(t.d + kTarget), t.a) << k.name;
  }
}

TEST(PairEvents, TheFrameStepRunsTheDriver) {
  Events t;
  t.set_event(kPendingKind, 9);
  t.set_event(kPendingA, 0);
  t.set_event(kPendingB, 1);
  t.g.store(t.a + k548, 0x80);
  // frame() calls the driver directly; here it has to be reached through the whole frame step, so
  // this fails if that step stops calling it.
  t.g.call(symbols::sym_BtlFrameStep, {});
  EXPECT_EQ(t.event(kKind), 9);
  EXPECT_EQ(t.g.load(t.a + k548), 0u);
}

TEST(PairEvents, ARushHoldsAndStopsTheOthers) {
  Events t;
  t.set_event(kPendingKind, 1);
  t.set_event(kPendingA, 0);
  t.set_event(kPendingB, 1);
  t.g.store(t.a + k548, 0x80);
  t.g.store(t.c + kStopA, 4);
  t.frame();
  ASSERT_EQ(t.event(kKind), 1);
  // Hold and stop are separate. P is spared the hold but is stopped like the bystander, and the
  // pair gets neither.
  for (u32 f : {t.a, t.d, t.p}) EXPECT_FALSE(t.held(f)) << "the pair and A's partner move on";
  EXPECT_TRUE(t.held(t.c));
  EXPECT_EQ(t.g.load(t.c + k544) & 0x80, 0x80u);
  for (u32 f : {t.p, t.c}) EXPECT_EQ(t.g.load(f + kStopAPending), 0x10000u);
  for (u32 f : {t.a, t.d}) EXPECT_EQ(t.g.load(f + kStopAPending), 0u);
  EXPECT_EQ(t.event(kSavedStops + 12), 3) << "the bystander's running stop, less this frame";
}

TEST(PairEvents, TheHoldSparesThePartnerOutsideTheClashAndCompanionsOfThePair) {
  struct Case {
    const char* name;
    int32_t kind;
    u32 owner_of_x, removed;  // companion X: 0 A, 1 the bystander C, 2 none
    bool partner_held, x_held;
  };
  for (const Case& k : {Case{"rush, A's companion", 1, 0, 0, false, false},
                        Case{"rush, A's companion out of play", 1, 0, 0x80, false, true},
                        Case{"rush, C's companion", 1, 1, 0, false, true},
                        Case{"rush, no owner", 1, 2, 0, false, true},
                        Case{"clash, A's companion", 7, 0, 0, true, true}}) {
    Events t;
    const u32 x = t.g.add(4, 0), w = t.g.add(5, 2);
    t.g.store(x + kState, 0x8 | k.removed);
    const u32 owners[] = {t.a, t.c, 0};
    // X itself is added the same way each time; what changes its hold is the owner, state 0x80 and
    // the kind of event. Even A's companion is held in a clash.
    t.g.store(x + kOwner, owners[k.owner_of_x]);
    // This object is held before the event, without the 0x80 in +544 that marks a hold as the
    // event's. The release goes by that mark, so the object must still be held at the end.
    t.g.store(w + k552, 0x2);
    t.running(k.kind, 1, 1);
    EXPECT_EQ(t.g.call(symbols::sym_BtlFreezeOthers, {}), 1u);
    EXPECT_EQ(t.held(t.p), k.partner_held) << k.name;
    EXPECT_EQ(t.held(x), k.x_held) << k.name;
    EXPECT_TRUE(t.held(t.c)) << k.name;
    EXPECT_FALSE(t.held(t.a) || t.held(t.d)) << k.name;
    EXPECT_EQ(t.g.load(w + k544), 0u) << k.name << ": held already, not the event's";
    EXPECT_EQ(t.g.call(symbols::sym_BtlUnfreezeAll, {}), 1u);
    for (u32 f : {t.p, x, t.c}) {
      EXPECT_FALSE(t.held(f)) << k.name;
      EXPECT_EQ(t.g.load(f + k544), 0u) << k.name;
    }
    EXPECT_TRUE(t.held(w)) << k.name << ": another hold stays";
  }
}

TEST(PairEvents, OthersStopsAreSavedByKindAndGivenBack) {
  struct Case {
    const char* name;
    int32_t kind, slot_b;
    bool event_object_stopped, any_stopped;
  };
  for (const Case& k : {Case{"rush", 1, 1, false, true}, Case{"clash", 7, 1, true, true},
                        Case{"no second slot", 1, -1, false, false}}) {
    Events t;
    // Each object covers one rule: once has a stop about to run out, exempt carries +564 0x800,
    // and bound is character 88 owned by A, which is stopped in the clash but not in the rush.
    const u32 once = t.g.add(4, 2), exempt = t.g.add(5, 2), bound = t.g.add(6, 0);
    t.g.store(t.p + kStopAPending, 6);
    t.g.store(t.c + kStopA, 4);
    t.g.store(once + kStopA, 1);
    t.g.store(exempt + k564, 0x800);
    t.g.store(exempt + kStopA, 9);
    t.g.store(bound + kCharacter, 88);
    t.g.store(bound + kOwner, t.a);
    t.g.store(bound + kStopA, 5);
    t.running(k.kind, 1, 1);
    t.set_event(kSlotB, k.slot_b);
    t.g.call(symbols::sym_BtlStopOthers, {0x10000});
    // A pending stop is saved whole, so P's 6 stays 6. A running one is saved less the current
    // frame: C's 4 becomes 3 and the 1 of once becomes 0.
    const int32_t saved[] = {6, 3, 0};
    const u32 others[] = {t.p, t.c, once};
    for (u32 i = 0; i < 3; ++i) {
      EXPECT_EQ(t.event(kSavedStops + 4 * (i + 2)), k.any_stopped ? saved[i] : 0) << k.name << " " << i;
      EXPECT_EQ(t.g.load(others[i] + kStopAPending), k.any_stopped ? 0x10000u : i == 0 ? 6u : 0u) << k.name << " " << i;
    }
    EXPECT_EQ(t.g.load(exempt + kStopAPending), 0u) << k.name;
    EXPECT_EQ(t.g.load(bound + kStopAPending), k.event_object_stopped ? 0x10000u : 0u) << k.name;
    EXPECT_EQ(t.event(kSavedStops + 24), k.event_object_stopped ? 4 : 0) << k.name;
    if (!k.any_stopped) continue;
    t.g.call(symbols::sym_BtlResumeOthers, {});
    // The saved value comes back as a pending stop while the running one is cleared, so the
    // 0x10000 given by the event does not outlast it.
    for (u32 i = 0; i < 3; ++i) {
      EXPECT_EQ(t.g.load(others[i] + kStopA), 0u) << k.name << " " << i;
      EXPECT_EQ(t.g.sload(others[i] + kStopAPending), saved[i]) << k.name << " " << i;
    }
    EXPECT_EQ(t.g.load(exempt + kStopA), 9u) << k.name << ": the exempt object keeps running its own stop";
  }
}

TEST(PairEvents, StepChangesMarkTheListedStepsAndNextStepZeroEnds) {
  struct Case {
    int32_t kind, step, next;
    bool marked, ends, stops_cleared;
  };
  // These changes set the step timer to 0x10000: 42 to 43 and 45 to 46 in kind 9, 5 to 6 in kinds
  // 1 and 2, 24 to 25 and 29 to 30 in kind 8. The other changes listed here clear it.
  for (const Case& k : {Case{9, 42, 43, true, false, false}, Case{9, 45, 46, true, false, false},
                        Case{9, 43, 44, false, false, false}, Case{9, 48, 0, false, true, false},
                        Case{1, 5, 6, true, false, false}, Case{2, 5, 6, true, false, false},
                        Case{8, 24, 25, true, false, false}, Case{8, 29, 30, true, false, false},
                        Case{8, 25, 26, false, false, false}, Case{1, 9, 0, false, true, true},
                        Case{8, 32, 0, false, true, true}}) {
    Events t;
    t.running(k.kind, k.step, k.next);
    // The values are non-zero so that each reset shows. The 7 is a saved stop of slot 3, which the
    // end of kinds 1 and 8 clears and the end of kind 9 leaves.
    t.set_event(kIntroFrames, 5);
    t.set_event(kEndCounter, 5);
    t.set_event(kStepTimer, 9);
    t.set_event(kSavedStops + 12, 7);
    t.frame();
    const std::string name = std::to_string(k.kind) + ": " + std::to_string(k.step) + " to " + std::to_string(k.next);
    EXPECT_EQ(t.event(kEventStep), k.next) << name;
    EXPECT_EQ(t.event(kIntroFrames), 0) << name;
    EXPECT_EQ(t.event(kEndCounter), 0) << name;
    EXPECT_EQ(t.event(kStepTimer), k.marked ? 0x10000 : 0) << name;
    EXPECT_EQ(t.event(kKind), k.ends ? 0 : k.kind) << name;
    EXPECT_EQ(t.event(kSlotA), k.ends ? -1 : 0) << name;
    EXPECT_EQ(t.event(kSlotB), k.ends ? -1 : 1) << name;
    EXPECT_EQ(t.event(kSavedStops + 12), k.stops_cleared ? 0 : 7) << name;
  }
  Events t;
  t.running(1, 3, 3);
  t.set_event(kIntroFrames, 5);
  t.frame();
  EXPECT_EQ(t.event(kIntroFrames), 5) << "no change of step, no step";
}

TEST(PairEvents, KindTwoIsPlacedForItsFinish) {
  for (bool side : {false, true}) {
    Events t;
    t.running(2, 6, 7);
    if (side) t.g.store(t.a + k544, 0x40);
    for (u32 f : {t.a, t.d}) {
      // Positions start at 0.5, 1.5 and 2.5 and speeds at 3, so that the height of 1.5 can be seen
      // to stay and the zeros checked below to have been written.
      for (u32 i = 0; i < 3; ++i) t.g.storef(f + kPosition + 4 * i, 0.5f + i);
      for (u32 i = 0; i < 4; ++i) t.g.storef(f + kSpeeds + 4 * i, 3.0f);
    }
    t.frame();
    EXPECT_EQ(t.event(kEventStep), 7);
    EXPECT_EQ(t.event(kKind), 2);
    // Of the values checked here, A's x alone depends on its +544 0x40: it is 0.64 with the bit
    // and -0.64 without. B goes to 0 either way, and the speeds are the same for both sides.
    EXPECT_EQ(t.g.real(t.a + kPosition), side ? 0.64f : -0.64f);
    EXPECT_EQ(t.g.real(t.a + kPosition + 4), 1.5f) << "the height stays";
    EXPECT_EQ(t.g.real(t.a + kPosition + 8), 0.0f);
    EXPECT_EQ(t.g.real(t.d + kPosition), 0.0f);
    EXPECT_EQ(t.g.real(t.d + kPosition + 8), 0.0f);
    const float a_speeds[] = {0.0f, 0.0f, 0.0f, -0.024f}, b_speeds[] = {-0.384f, 0.0f, -0.256f, 0.0f};
    for (u32 i = 0; i < 4; ++i) {
      EXPECT_EQ(t.g.real(t.a + kSpeeds + 4 * i), a_speeds[i]) << i;
      EXPECT_EQ(t.g.real(t.d + kSpeeds + 4 * i), b_speeds[i]) << i;
    }
    EXPECT_EQ(t.g.load(t.d + kRevivalTimer), 0x10000u);
    for (u32 f : {t.a, t.d}) EXPECT_EQ(t.g.load(f + k552) & 0x400, 0x400u);
  }
}

TEST(PairEvents, ThePairStopsByKind) {
  // Words +1340 .. +1376 (ten) and +1400 (index 10).
  struct Case {
    const char* name;
    int32_t kind;
    u32 a532;
    float b_x, b_y;
    u32 a_kept, b_kept;  // bit i: word i keeps its value
  };
  // Bits 2, 3 and 10 stand for words 2, 3 and 10, which makes the mask 0x40C. A keeps these words
  // in the kind 8 case with 0x8 set in +532; in kind 2 the same bit does not save them.
  constexpr u32 kVertical = 0x4 | 0x8 | 0x400;  // +1348, +1352, +1400
  for (const Case& k : {Case{"rush", 1, 0, 1.0f, 1.0f, 0, 0}, Case{"rush, A in the air", 8, 0x8, 1.0f, 1.0f, kVertical, 0},
                        Case{"kind 2, B flying back and up", 2, 0x8, -1.0f, 1.0f, 0, 0x1 | 0x2 | 0x4 | 0x8},
                        Case{"kind 2, B forward and down", 2, 0, 1.0f, -1.0f, 0, 0}}) {
    Events t;
    t.running(k.kind, 1, 1);
    t.g.store(t.a + k532, k.a532);
    for (u32 f : {t.a, t.d}) {
      for (u32 i = 0; i < 11; ++i) t.g.storef(f + (i < 10 ? kSpeeds + 4 * i : kCarried), 0.5f + i);
    }
    // These overwrite words 0 and 2, which decide for B in kind 2: with -1 and 1 its first four
    // words stay, with 1 and -1 all eleven go.
    t.g.storef(t.d + kSpeeds, k.b_x);
    t.g.storef(t.d + kSpeeds + 8, k.b_y);
    t.g.call(symbols::sym_BtlEventStopPair, {});
    for (u32 i = 0; i < 11; ++i) {
      const u32 at = i < 10 ? kSpeeds + 4 * i : kCarried;
      const float b_was = i == 0 ? k.b_x : i == 2 ? k.b_y : 0.5f + i;
      EXPECT_EQ(t.g.real(t.a + at), (k.a_kept >> i & 1) != 0 ? 0.5f + i : 0.0f) << k.name << " A " << i;
      EXPECT_EQ(t.g.real(t.d + at), (k.b_kept >> i & 1) != 0 ? b_was : 0.0f) << k.name << " B " << i;
    }
  }
}

TEST(PairEvents, ThePairAndTheTagPartnerTakeTheMotionSpeed) {
  for (int32_t kind : {1, 8}) {
    Events t;
    // The control fighter stands outside the event. Its record is given the slowed value first and
    // then passed through the game's own routine, so that want is the game's exact float and no
    // tolerance is needed.
    const u32 control = t.g.add(4, 2);
    const u32 fs[] = {t.a, t.d, t.p, t.c, control};
    for (u32 i = 0; i < 5; ++i) {
      const u32 record = BattleGuest::kScratch + 0x100 * i;
      t.g.store(fs[i] + kMotion, record);
      t.g.storef(record + 12, 1.0f / 60.0f);
      t.g.store(fs[i] + kParamSet, 0);
    }
    t.g.storef(BattleGuest::kScratch + 0x400 + 12, 0.1f * (1.0f / 60.0f));
    t.g.call(symbols::sym_BtlApplyMotionSpeed, {control});
    const float want = t.g.real(BattleGuest::kScratch + 0x400 + 12);
    t.running(kind, 1, 1);
    t.g.call(symbols::sym_event_motion_speed_bits, {bits(0.1f)});
    for (u32 i = 0; i < 4; ++i) {
      // A and B take the speed in both kinds, the partner P only in kind 8, and the bystander in
      // neither.
      const bool takes = i < 2 || (i == 2 && kind == 8);
      EXPECT_EQ(t.g.real(BattleGuest::kScratch + 0x100 * i + 12), takes ? want : 1.0f / 60.0f) << kind << " " << i;
      if (!takes) continue;
      EXPECT_EQ(t.g.load(fs[i] + kTimeStep), t.g.call(symbols::sym_motion_rate_bits, {fs[i]})) << kind << " " << i;
    }
    t.set_event(kSlotB, 7);
    t.g.call(symbols::sym_event_motion_speed_bits, {bits(1.0f)});
    EXPECT_EQ(t.g.real(BattleGuest::kScratch + 12), want) << "an empty slot: nothing";
  }
}

// The clash decided after 125 ticks: by the presses' balance unless one side alone has the
// clash material; a loser whose character refuses defeat leaves no winner.
TEST(PairEvents, TheClashIsDecidedByBalanceMaterialsAndTheLoserFlag) {
  struct Case {
    const char* name;
    int ups, downs;
    bool a_material, b_material, loser_refuses;
    float loser_gauge;
    int winner;  // 0 A, 1 B, -1 none
    int32_t balance;
  };
  // The balance is A's presses less B's, so 30 and 20 give 10. Material on one side alone
  // overrides it with 100 or -100, even against 40 presses; on both sides it cancels out, and 3
  // against 1 gives 2.
  for (const Case& k : {Case{"A presses more", 30, 20, false, false, false, 0.5f, 0, 10},
                        Case{"B presses more", 5, 20, false, false, false, 2.0f, 1, -15},
                        Case{"even", 10, 10, false, false, false, 1.0f, -1, 0},
                        Case{"A's material", 0, 40, true, false, false, 1.0f, 0, 100},
                        Case{"B's material", 40, 0, false, true, false, 1.0f, 1, -100},
                        Case{"both materials", 3, 1, true, true, false, 0.25f, 0, 2},
                        Case{"the loser refuses", 9, 1, false, false, true, 1.0f, -1, 8}}) {
    Events t;
    t.use_camera(13);
    t.use_sine();
    t.define(10, 0x40000, 0x800000);
    if (k.a_material) t.equip(0, 0, 10);
    if (k.b_material) t.equip(1, 0, 10);
    const u32 fs[] = {t.a, t.d};
    // With no winner this picks B. That is the fighter the refusing case needs, since A leads it
    // by 8, and in the even case it only sets a gauge that must not move.
    const u32 loser = k.winner == 1 ? t.a : t.d;
    t.g.storef(loser + kGauge, k.loser_gauge);
    if (k.loser_refuses) t.g.store(symbols::sym_CharInfoTable + 108 * t.g.load(loser + kCharacter) + 24, 0x40);
    t.running(7, 0, 0);
    t.set_event(kSavedStops + 12, 7);
    for (int tick = 1; tick <= 125; ++tick) {
      // Bit 0x1 is A's press and 0x2 is B's. With 30 and 20, both press in ticks 1 to 20 and
      // cancel out, then A alone adds 1 in each of ticks 21 to 30.
      t.set_event(kClashInput, (tick <= k.ups ? 0x1 : 0) | (tick <= k.downs ? 0x2 : 0));
      t.g.call(symbols::sym_BtlClashStep, {});
      // One tick before the limit the clash must still be running; without this check a decision
      // that came too early could pass unnoticed.
      if (tick == 124) {
        ASSERT_EQ(t.event(kKind), 7) << k.name;
      }
    }
    EXPECT_EQ(t.event(kClashBalance), k.balance) << k.name;
    EXPECT_EQ(t.event(kClashInput), 0) << k.name;
    EXPECT_EQ(t.event(kKind), 0) << k.name;
    EXPECT_EQ(t.event(kSlotA), -1) << k.name;
    EXPECT_EQ(t.event(kSavedStops + 12), 0) << k.name;
    EXPECT_EQ(t.g.load(t.g.battle(kSideFlags)) & 0x80, 0x80u) << k.name;
    EXPECT_EQ(t.g.load(t.cam + kCamMode), 4u) << k.name << ": the front camera";
    for (int i = 0; i < 2; ++i) {
      const int32_t want = k.winner < 0 ? 513 : i == k.winner ? 514 : 515;
      EXPECT_EQ(t.g.sload(fs[i] + kRequested), want) << k.name << " " << i;
      EXPECT_EQ(t.g.load(fs[i] + kState) & 0x400, 0x400u) << k.name << " " << i;
    }
    // The winner gains what the loser gives up, at most 0.75: a loser's gauge of 2 moves 0.75, one
    // of 0.25 moves 0.25.
    const float g = k.winner < 0 ? 0.0f : std::min(k.loser_gauge, 0.75f);
    if (k.winner >= 0) {
      EXPECT_EQ(t.g.real(fs[k.winner] + kPendingGauge), g) << k.name;
      EXPECT_EQ(t.g.real(loser + kPendingGauge), -g) << k.name;
    } else {
      for (u32 f : fs) EXPECT_EQ(t.g.real(f + kPendingGauge), 0.0f) << k.name;
    }
  }
}

TEST(PairEvents, TheClashWaitsForBothFighters) {
  Events t;
  t.running(7, 0, 0);
  t.set_event(kSlotB, 6);
  // Slot 6 is empty. Starting from 124, the first call reaches 125, where a full pair would be
  // decided; here the count goes on past it and the event stays.
  t.set_event(kClashTicks, 124);
  for (int32_t tick = 125; tick <= 127; ++tick) {
    t.g.call(symbols::sym_BtlClashStep, {});
    EXPECT_EQ(t.event(kKind), 7) << tick;
    EXPECT_EQ(t.event(kClashTicks), tick);
  }
}

// The swing: 1,092 units a tick (the other way round when A has the camera side), wrapped
// past a full turn, the elevation from the sine table's cosine.
TEST(PairEvents, TheClashSwingsTheCameraFromItsEleventhTick) {
  struct Case {
    const char* name;
    u32 a544;
    int32_t start, after;
  };
  // A sum is wrapped only beyond a full turn: -65000 - 1092 is -66092 and becomes -556, while
  // -64444 - 1092 lands on -65536 exactly and is kept.
  for (const Case& k : {Case{"plain", 0, 0, -1092}, Case{"camera side", 0x40, 0, 1092},
                        Case{"past a turn down", 0, -65000, -65000 - 1092 + 65536},
                        Case{"past a turn up", 0x40, 65000, 65000 + 1092 - 65536},
                        Case{"at a turn", 0, -64444, -65536}}) {
    Events t;
    const u32 sine = t.use_sine();
    t.use_camera(13);
    t.g.store(t.a + k544, k.a544);
    t.g.store(t.cam + kCamSwing, static_cast<u32>(k.start));
    t.running(7, 0, 0);
    t.set_event(kClashTicks, 9);
    t.g.call(symbols::sym_BtlClashStep, {});
    EXPECT_EQ(t.g.sload(t.cam + kCamSwing), k.start) << k.name << ": tick 10 holds still";
    t.g.call(symbols::sym_BtlClashStep, {});
    EXPECT_EQ(t.g.sload(t.cam + kCamSwing), k.after) << k.name;
    EXPECT_EQ(t.g.real(t.cam + kCamDistance), 1.5f) << k.name;
    EXPECT_EQ(t.g.load(t.cam + kCamFlags) & 0x200000, 0x200000u) << k.name;
    // The table is indexed from 0 to 16383 for the 65536 units of a turn, hence the rounded
    // division by 4; 4096 entries further on is a quarter turn, which gives the cosine. The mask
    // brings negative angles back into range: -65536 gives -16384 + 4096, which masks to 4096, the
    // entry that angle 0 uses.
    const float cosine = t.g.real(sine + 4 * ((((k.after + 2) >> 2) + 4096) & 0x3FFF));
    // For a cosine of 1 this is 182.044 * 5 * 2, cut to 1820, plus 0x4444, which makes 19296.
    const int32_t elevation = static_cast<int32_t>(182.044f * (cosine * 10.0f - 5.0f) * 2.0f) + 0x4444;
    EXPECT_EQ(t.g.sload(t.cam + kCamElevation), elevation) << k.name;
  }
}

TEST(PairEvents, TheCamerasRefuseCharacters77And79AndMissingParts) {
  struct Case {
    const char* name;
    u32 a_character, b_character;
    int32_t slot_b;
    bool camera;
  };
  const u32 cameras[] = {symbols::sym_BtlEventCamFront, symbols::sym_BtlEventCamSwing, symbols::sym_BtlEventCamSide};
  for (const Case& k : {Case{"A is 77", 77, 2, 1, true}, Case{"B is 79", 1, 79, 1, true},
                        Case{"no second fighter", 1, 2, 8, true}, Case{"no camera", 1, 2, 1, false}}) {
    for (u32 camera : cameras) {
      Events t;
      if (k.camera) t.use_camera(3);
      // The front and side cameras clear the swing and the pair's 0x40 when they accept, so
      // finding 123 and 0x40 intact shows that a refusal comes before any write to them.
      t.g.store(t.cam + kCamSwing, 123);
      t.g.store(t.a + kCharacter, k.a_character);
      t.g.store(t.d + kCharacter, k.b_character);
      t.g.store(t.d + k544, 0x40);
      t.running(1, 1, 1);
      t.set_event(kSlotB, k.slot_b);
      EXPECT_EQ(t.g.call(camera, {}), 0u) << k.name;
      EXPECT_EQ(t.g.load(t.cam + kCamMode), k.camera ? 3u : 0u) << k.name;
      EXPECT_EQ(t.g.load(t.cam + kCamSwing), 123u) << k.name;
      EXPECT_EQ(t.g.load(t.d + k544), 0x40u) << k.name;
    }
  }
}

TEST(PairEvents, TheFrontAndSideCameras) {
  for (u32 mode : {13u, 4u}) {
    Events t;
    t.use_camera(mode);
    t.g.store(t.cam + kCamSwing, 123);
    // 0x40 goes from the bystander as well as from the pair, and the 0x1 beside it stays.
    for (u32 f : {t.a, t.d, t.c}) t.g.store(f + k544, 0x40 | 0x1);
    t.running(1, 1, 1);
    EXPECT_EQ(t.g.call(symbols::sym_BtlEventCamFront, {}), 1u);
    EXPECT_EQ(t.g.load(t.cam + kCamMode), 4u);
    EXPECT_EQ(t.g.load(t.cam + kCamFlags) & 0x20000, 0u) << mode << ": set for the switch only";
    EXPECT_EQ(t.g.load(t.cam + kCamSwing), mode == 4 ? 123u : 0u) << mode << ": no switch in mode 4";
    for (u32 f : {t.a, t.d, t.c}) EXPECT_EQ(t.g.load(f + k544), 0x1u) << mode;
  }
  // A's state 0x200000 decides where 0x40 ends up: with it A gains the bit, without it neither of
  // the pair has it. B loses its own in both cases.
  for (u32 mirrored : {0u, 0x200000u}) {
    Events t;
    t.use_camera(3);
    t.g.store(t.cam + kCamSwing, 123);
    t.g.store(t.a + kState, mirrored);
    t.g.store(t.d + k544, 0x40);
    t.running(7, 0, 0);
    EXPECT_EQ(t.g.call(symbols::sym_BtlEventCamSide, {}), 1u);
    EXPECT_EQ(t.g.load(t.cam + kCamMode), 13u);
    EXPECT_EQ(t.g.load(t.cam + kCamFlags) & 0x30000, 0x30000u) << "sub-mode 2 snaps always; the side view once";
    EXPECT_EQ(t.g.load(t.cam + kCamSwing), 0u);
    EXPECT_EQ(t.g.load(t.a + k544), mirrored != 0 ? 0x40u : 0u);
    EXPECT_EQ(t.g.load(t.d + k544), 0u);
  }
}

// A peer console's event start: slots outside 0-11 or empty ones drop the message.
TEST(PairEvents, APeersEventStartIsTakenOnlyForFilledSlots) {
  struct Case {
    const char* name;
    int8_t first, second;
    bool taken;
  };
  for (const Case& k : {Case{"both filled", 0, 1, true}, Case{"first past the table", 12, 1, false},
                        Case{"second negative", 0, -1, false}, Case{"second far out", 0, 100, false},
                        Case{"second empty", 0, 9, false}}) {
    Events t;
    t.use_sine();  // the kind-2 start turns the pair to face each other
    const u32 record = BattleGuest::kScratch;
    // Byte 0 is the event kind and bytes 1 and 2 are the slots, the rest zero. The slots are
    // signed: -1 is stored as 0xFF and has to be refused as a negative slot.
    const int8_t words[12] = {2, k.first, k.second};
    for (u32 i = 0; i < 12; ++i) t.store8(record + i, static_cast<kelprun::u8>(words[i]));
    for (u32 f : {t.a, t.d}) {
      // Each field gets a value that an accepted start must change: state 0x404 comes back as 0x4,
      // the requested 77 as -1 and the synced byte as 0.
      t.g.store(f + kState, 0x400 | 0x4);
      t.g.store(f + kRequested, 77);
      t.store8(f + kNetSynced, 1);
    }
    // On acceptance 0x200 goes, the start mark 0x80 comes and 0x4 stays, giving 0x84. A dropped
    // message leaves 0x204, so the slots have to be checked before this word is written.
    t.g.store(t.d + k548, 0x200 | 0x4);
    t.g.store(t.a + kGuardedAction, 72);
    EXPECT_EQ(t.g.call(symbols::sym_BtlTakePeerEvent, {record}), k.taken ? 1u : 0u) << k.name;
    EXPECT_EQ(t.event(kPendingKind), k.taken ? 2 : 0) << k.name;
    EXPECT_EQ(t.g.load(t.d + k548), k.taken ? 0x84u : 0x204u) << k.name;
    if (!k.taken) {
      EXPECT_EQ(t.g.sload(t.a + kRequested), 77) << k.name;
      continue;
    }
    EXPECT_EQ(t.event(kPendingA), 0);
    EXPECT_EQ(t.event(kPendingB), 1);
    EXPECT_EQ(t.g.load(t.a + kHitLink), t.d);
    EXPECT_EQ(t.g.load(t.d + kHoldLink), t.a);
    EXPECT_EQ(t.g.sload(t.a + kGuardedAction), -1);
    EXPECT_EQ(t.g.load(t.d + k540) & 0x200, 0x200u);
    for (u32 f : {t.a, t.d}) {
      EXPECT_EQ(t.g.load(f + kEventTimer), 30u);
      EXPECT_EQ(t.g.load(f + kState), 0x4u);
      EXPECT_EQ(t.g.sload(f + kRequested), -1);
      EXPECT_EQ(t.load8(f + kNetSynced), 0u);
    }
    t.frame();
    EXPECT_EQ(t.event(kKind), 2) << "the marked fighter starts it at the next frame";
  }
}

}  // namespace
}  // namespace battle_test
