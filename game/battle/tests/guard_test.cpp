// The guard test over guard modes, attack heights, guard and crouch input, the defender's
// guard states, the attack's guard flags, the automatic guard and four players, against a
// model written from the rules; the guard states; the automatic guard's goal event.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kGuardRecovery = 11172;

struct GuardCase {
  int32_t mode, height;
  u32 held, s532, flags_b, attach;
  int32_t recovery;
  bool four;
};

// The rules, first that applies; the defender stands (no air bits), no status or timed flags.
bool guard_model(const GuardCase& c) {
  if (c.mode == 6) return true;
  if (c.mode == 7) return false;
  if (c.flags_b & 0x80) return false;
  // These two state bits decide by height and stand above the mode 8 refusal: 0x40000 with height
  // 0 guards even in mode 8, while 0x80000 with height 0 matches nothing here and falls through.
  if (((c.s532 & 0x40000) && (c.height == 0 || c.height == 1)) || ((c.s532 & 0x80000) && c.height == 2)) return true;
  if (c.mode == 8) return false;
  const bool guard = (c.held & 0x4) || (c.four && (c.held & 0x2000000));
  if (!(c.s532 & 0x20000)) {
    // 0x112F holds the state bits that still let the defender guard: 0x1 lies inside the mask and
    // goes on, 0x200 lies outside and refuses whatever is held.
    if (c.s532 & ~0x112Fu) return false;
    // Flag 0x100 skips only the guards that need no input; a held guard bit still counts at the
    // return below.
    if (!(c.flags_b & 0x100)) {
      if (c.attach & 0x10) return true;
      if ((c.mode == 4 && c.recovery > 0) || c.mode == 1) return true;
    }
    return guard;
  }
  // In this branch the attach bit is tested before flag 0x100, so the flag cannot cancel it, and
  // mode 4 guards without any recovery left.
  if (c.attach & 0x10) return true;
  if (!(c.flags_b & 0x100) && (c.mode == 4 || c.mode == 1)) return true;
  const bool crouch = (c.held & 0x2) != 0;
  // The guard input plays no part here: height 2 needs the crouch bit, height 1 needs it clear,
  // height 0 passes either way and height 3 never passes.
  if (c.height == 2) return crouch;
  if (c.height == 1) return !crouch;
  return c.height == 0;
}

struct Guard {
  BattleGuest g;
  u32 d, s = BattleGuest::kScratch;
  Guard() {
    d = g.add(0, 0);
    for (u32 i = 0; i < 804; i += 4) g.store(s + i, 0);
  }
  bool guarded() { return g.call(symbols::sym_BtlIsGuarded, {d, s}) != 0; }
  // Writes every field that guard_model reads, so one Guard can run the whole grid with nothing
  // left over from the previous case.
  void apply(const GuardCase& c) {
    g.store(d + kGuardMode, static_cast<u32>(c.mode));
    g.store(s + kHeight, static_cast<u32>(c.height));
    g.store(d + kHeldInput, c.held);
    g.store(d + k532, c.s532);
    g.store(s + kFlagsB, c.flags_b);
    g.store(d + kAttachFlags, c.attach);
    g.store(d + kGuardRecovery, static_cast<u32>(c.recovery));
    g.store(g.battle(0), c.four ? 0x80000000u : 0u);
  }
};

TEST(Guard, GridAgainstTheRules) {
  Guard t;
  int checked = 0, guarded = 0;
  for (int32_t mode : {0, 1, 4, 6, 7, 8})
    for (int32_t height : {0, 1, 2, 3})
      for (u32 held : {0u, 0x2u, 0x4u, 0x6u, 0x2000000u})
        for (u32 s532 : {0u, 0x20000u, 0x40000u, 0x80000u, 0x20000u | 0x80000u, 0x1u, 0x200u})
          for (u32 flags_b : {0u, 0x100u, 0x80u})
            for (u32 attach : {0u, 0x10u})
              for (int32_t recovery : {0, 5})
                for (bool four : {false, true}) {
                  const GuardCase c{mode, height, held, s532, flags_b, attach, recovery, four};
                  t.apply(c);
                  const bool want = guard_model(c);
                  // Stops at the first mismatch among the 20160 cases, since one wrong rule would
                  // otherwise repeat its message through much of the grid.
                  ASSERT_EQ(t.guarded(), want) << "mode " << mode << " height " << height << " held " << held
                                               << " +532 " << s532 << " flags B " << flags_b << " attach "
                                               << attach << " recovery " << recovery << " four " << four;
                  ++checked;
                  guarded += want;
                }
  EXPECT_EQ(checked, 6 * 4 * 5 * 7 * 3 * 2 * 2 * 2);
  // Keeps the grid balanced: of 20160 cases, more than 4032 and fewer than 16128 must be guarded,
  // so inputs that nearly all give the same answer fail the test.
  EXPECT_GT(guarded, checked / 5);
  EXPECT_LT(guarded, checked * 4 / 5);
}

TEST(Guard, ReactionKindElevenStatusAndTimedStatesAndTheAir) {
  struct Case {
    const char* name;
    u32 s540, s532, timed;
    int32_t ground, air;
    bool want;
  };
  const Case cases[] = {
      {"ground kind 11 guards", 0, 0, 0, 11, 0, true},
      {"air kind 11 guards in the air", 0x4, 0, 0, 0, 11, true},
      {"the ground kind does not count in the air", 0, 0x8, 0, 11, 0, false},
      {"no-guard timed state", 0, 0x20000, 0x40000, 0, 0, false},
      {"kind 11 before the timed state", 0, 0, 0x40000, 11, 0, true},
  };
  // Each case gets a new Guard, as only some fields are stored. State 0x20000 at height 0 guards
  // by the model, so in the fourth case the timed bit is what refuses.
  for (const Case& c : cases) {
    Guard t;
    t.g.store(t.d + k540, c.s540);
    t.g.store(t.d + k532, c.s532);
    t.g.store(t.d + 11648, c.timed);
    t.g.store(t.s + kGround, static_cast<u32>(c.ground));
    t.g.store(t.s + kAir, static_cast<u32>(c.air));
    EXPECT_EQ(t.guarded(), c.want) << c.name;
  }
}

TEST(Guard, GuardStatesAndTheAutomaticGuardsGoal) {
  struct State {
    u32 s532, s552;
    bool can;
  };
  // State 0x20000 outweighs both the 0x200 bit and bit 0x100 of the second word; without it,
  // either of them refuses.
  for (const State& c : {State{0x20000 | 0x200, 0x100, true}, State{0x112F, 0, true}, State{0x1000 | 0x200, 0, false},
                         State{0x1, 0x100, false}, State{0, 0x10000000, false}, State{0, 0x80, true}}) {
    Guard t;
    t.g.store(t.d + k532, c.s532);
    t.g.store(t.d + k552, c.s552);
    EXPECT_EQ(t.g.call(symbols::sym_ChrCanGuardState, {t.d}) != 0, c.can) << c.s532 << " " << c.s552;
  }
  struct Goal {
    u32 held, s532;
    bool four;
    u32 goal;
  };
  // The attach bit guards in all five cases, but the word becomes 10 only when the player was not
  // already guarding. The four-player bit counts as guarding outside state 0x20000 and not inside
  // it, hence 10 in the fourth case.
  for (const Goal& c : {Goal{0, 0, false, 10}, Goal{0x4, 0, false, 0}, Goal{0x2000000, 0, true, 0},
                        Goal{0x2000000, 0x20000, true, 10}, Goal{0x4, 0x20000, false, 0}}) {
    Guard t;
    t.g.store(t.d + kAttachFlags, 0x10);
    t.g.store(t.d + kHeldInput, c.held);
    t.g.store(t.d + k532, c.s532);
    t.g.store(t.g.battle(0), c.four ? 0x80000000u : 0u);
    t.g.store(symbols::sym_GoalEventWord, 0);
    EXPECT_TRUE(t.guarded());
    EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), c.goal) << c.held << " " << c.s532;
  }
}

}  // namespace
}  // namespace battle_test
