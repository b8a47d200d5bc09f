// Boost mode as the fighters' queries answer it: the fighter's (its owner's) boost word, and
// the event block's override word that holds every fighter in boost.
#include <gtest/gtest.h>

#include <bit>

#include "fighters_guest.h"
#include "guest_fighter_area.h"

namespace fighters_test {
namespace {

// Runs the guest's boost, status slot and timed state routines on fighters laid out by hand at raw
// byte offsets. The boost test rewrites its inputs for each table row, while the later tests drive
// two fighters on opposing teams through a sequence. Steps in those sequences build on the slots
// and timers left by earlier ones, so reordering them changes the expected values.
constexpr u32 kState = 528, kBoostActive = 680, kOwnerWord = 11356, kOverride = 368;

TEST(ChrStatus, TheOverrideWordHoldsEveryFighterInBoost) {
  FightersGuest g;
  for (u32 w = 0; w < 0x6000; w += 4) g.store(kFighter + w, 0);
  // The owner stays in boost for the whole table, so the rows without an owner also show that its
  // boost does not reach an unlinked fighter.
  g.store(kOwner + kBoostActive, 1);
  const u32 override_word = symbols::sym_GameEventBlock + kOverride;
  struct Case {
    const char* name;
    u32 fighter, boost, owner, override_value, want;
  };
  // The boost word counts at 1 but not at 2, while the override works at 1 and at 5. A null
  // fighter answers 0 before either matters.
  const Case cases[] = {{"no boost", kFighter, 0, 0, 0, 0},
                        {"boost word 1", kFighter, 1, 0, 0, 1},
                        {"boost word 2 is not boost", kFighter, 2, 0, 0, 0},
                        {"a companion in its owner's boost", kFighter, 0, kOwner, 0, 1},
                        {"the override word", kFighter, 0, 0, 1, 1},
                        {"the override word for a companion", kFighter, 0, kOwner, 5, 1},
                        {"no fighter, even with the override", 0, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    g.store(kFighter + kBoostActive, c.boost);
    g.store(kFighter + kOwnerWord, c.owner);
    // The owner link and state bit 0x8 are set together to make a companion, and both are cleared
    // again for rows without an owner.
    g.store(kFighter + kState, c.owner != 0 ? 0x8u : 0u);
    g.store(override_word, c.override_value);
    EXPECT_EQ(g.call(symbols::sym_ChrInBoostMode, {c.fighter}), c.want) << c.name;
  }
}

}  // namespace
}  // namespace fighters_test

namespace fighters_test {
namespace {

constexpr u32 kSlots = 740, kSlotBytes = 84, kTimed = 11644;
// The second object starts 0x3000 = 12288 bytes on, beyond the 11712 bytes cleared for the first.
constexpr u32 kA = GuestCall::kInput + 0x40000, kB = kA + 0x3000;

// Two registered fighters: kA keeps player 0 and team 0 from the clear, kB gets 1 and 1. Linking
// and registering come after the clear, which would wipe anything they store in the objects.
struct StatusSlots {
  FightersGuest g;
  explicit StatusSlots(u32 round_flags = 0) {
    g.call(symbols::sym_col_start, {0x20000, 0, 0});
    g.call(symbols::sym_stage_start, {});
    g.call(symbols::sym_ChrTablesInit, {});
    for (u32 f : {kA, kB}) {
      for (u32 w = 0; w < 11712; w += 4) g.store(f + w, 0);
      for (u32 s = 0; s < 6; ++s) g.store(f + kSlots + kSlotBytes * s + 4, ~0u);
    }
    g.store(kB + 4, 1);
    g.store(kB + 12, 1);
    // The team word has to be in place by now, because it is read back here as the link's
    // argument.
    for (u32 f : {kA, kB}) {
      g.call(symbols::sym_ChrTeamLink, {f, g.load(f + 12)});
      g.call(symbols::sym_ChrSlotRegister, {f});
    }
    g.store(symbols::sym_GameBattle + 32, round_flags);
  }
  // The last argument is a byte offset in the slot, not a word index: 4 is the kind, 8 the timer.
  u32 slot(u32 f, u32 i, u32 word) { return g.load(f + kSlots + kSlotBytes * i + word); }
  // Entries are 8 bytes, frames first and flags at +4; entry 4 has its frames at 11644 + 32 =
  // 11676.
  u32 frames(u32 f, u32 entry) { return g.load(f + kTimed + 8 * entry); }
};

TEST(ChrStatusSlots, SixSlotsTimersAndEndConditions) {
  StatusSlots s;
  for (u32 i = 0; i < 6; ++i) EXPECT_NE(s.g.call(symbols::sym_ChrStatusAdd, {kA, 3 + i, 0, 0}), 0u);
  EXPECT_EQ(s.g.call(symbols::sym_ChrStatusAdd, {kA, 20, 0, 0}), 0u) << "a seventh slot";
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(s.slot(kA, i, 4), 3 + i);
  s.g.call(symbols::sym_ChrStatusReset, {kA, 0});
  EXPECT_EQ(s.slot(kA, 0, 4), 0u) << "the base slot";
  for (u32 i = 1; i < 6; ++i) EXPECT_EQ(s.slot(kA, i, 4), ~0u);
  // The reset left the base slot in slot 0, so this one lands in slot 1, where the checks below
  // look.
  const u32 slot = s.g.call(symbols::sym_ChrStatusAdd, {kA, 9, 0, 0});
  s.g.store(slot, 0x1);             // ends with the round
  s.g.store(slot + 8, ~0u);         // timer -1: never runs out
  for (int i = 0; i < 5; ++i) s.g.call(symbols::sym_ChrStatusExpire, {kA});
  EXPECT_EQ(s.slot(kA, 1, 4), 9u);
  s.g.store(symbols::sym_GameBattle + 32, 0x20000);
  // The same call that left the slot alone five times ends it now; only the round flags have
  // changed.
  s.g.call(symbols::sym_ChrStatusExpire, {kA});
  EXPECT_EQ(s.slot(kA, 1, 4), ~0u) << "flag 0x1 ends it when the round flags get 0x20000";
  // A timer runs out (the fighter has no motion record: the expiry skips it).
  s.g.store(symbols::sym_GameBattle + 32, 0);
  // Reuses slot 1, freed just above. The timer goes 2, 1, and the call that uses up the last frame
  // also frees the slot.
  const u32 timed = s.g.call(symbols::sym_ChrStatusAdd, {kA, 9, 0, 0});
  s.g.store(timed + 8, 2);
  s.g.call(symbols::sym_ChrStatusExpire, {kA});
  EXPECT_EQ(s.slot(kA, 1, 8), 1u);
  s.g.call(symbols::sym_ChrStatusExpire, {kA});
  EXPECT_EQ(s.slot(kA, 1, 4), ~0u);
  // The base slot of game mode 1 gains gauge 6 times and the entry's word.
  s.g.store(symbols::sym_GameBattle + 12, 1);
  // Goes in before the reset that reads it. The base slot's flags then hold this 0x40 together
  // with 0x1, so 0x41.
  s.g.store(symbols::sym_GamePlayerEntries + 4, 0x40);
  s.g.call(symbols::sym_ChrStatusReset, {kA, 0});
  EXPECT_EQ(s.slot(kA, 0, 16), 0x41u);
  EXPECT_EQ(std::bit_cast<float>(s.slot(kA, 0, 36)), 6.0f);
}

TEST(ChrStatusSlots, DrainAndStack) {
  StatusSlots s;
  const u32 drain = s.g.call(symbols::sym_ChrStatusAdd, {kA, 15, 0, 0});
  s.g.store(drain + 8, 10);
  s.g.store(drain + 68, bits(1.5f));
  // The amount is scaled by the factor at +68: 3 x 1.5 = 4.5 takes 4 whole frames, so 10 becomes
  // 6. Later 4 x 1.5 = 6 takes the rest and frees the slot.
  s.g.call(symbols::sym_ChrStatusDrain, {kA, 3});
  EXPECT_EQ(s.slot(kA, 0, 8), 6u);
  s.g.call(symbols::sym_ChrStatusDrain, {kA, 0});
  EXPECT_EQ(s.slot(kA, 0, 8), 6u);
  s.g.call(symbols::sym_ChrStatusDrain, {kA, 4});
  EXPECT_EQ(s.slot(kA, 0, 4), ~0u);
  s.g.call(symbols::sym_ChrStatusAdd, {kA, 7, 0, 0});
  // Any nonzero value would do; it shows that adding to the stack sets this word back to 0.
  s.g.store(kA + 11164, 5);
  s.g.call(symbols::sym_ChrStatusAddStack, {kA, 11});
  EXPECT_EQ(s.slot(kA, 0, 52), 11u);
  EXPECT_EQ(s.g.load(kA + 11164), 0u);
  // 11 + 1 reaches 12, and the slot is freed instead of keeping the full count.
  s.g.call(symbols::sym_ChrStatusAddStack, {kA, 1});
  EXPECT_EQ(s.slot(kA, 0, 4), ~0u) << "cleared at 12";
}

TEST(ChrTimedStates, SetExtendRemoveAndTheVelocity) {
  StatusSlots s(0x1);  // the round runs: velocities are scaled
  s.g.store(kB + 1340, bits(2.0f));
  // Target -3 reaches the other team, and the state goes into entry 0 because the applier is
  // player 0. The velocity word rises from 2.0 to 3.0 for as long as it lasts.
  EXPECT_EQ(s.g.call(symbols::sym_ChrApplyTimedState, {kA, static_cast<u32>(-3), 0x8, 30, 0}), 1u);
  EXPECT_EQ(s.frames(kB, 0), 30u) << "entry of the applier's player";
  EXPECT_EQ(s.g.real(kB + 1340), 3.0f);
  EXPECT_EQ(s.frames(kA, 0), 0u) << "the applier's own team is not a target of -3";
  for (int i = 0; i < 30; ++i) s.g.call(symbols::sym_ChrTickTimedStates, {kB});
  EXPECT_EQ(s.frames(kB, 0), 0u);
  EXPECT_EQ(s.g.real(kB + 1340), 2.0f) << "the factor is taken back at the end";
  // Extending a state that never expires: by 0 frames 1200, by 1 frame -99 that counts down.
  s.g.store(kA + kTimed + 8 * 4, static_cast<u32>(-100));
  s.g.call(symbols::sym_ChrApplyTimedState, {kA, static_cast<u32>(-4), 0x1, 0, 1});
  EXPECT_EQ(s.frames(kA, 4), 1200u);
  // The extension above replaced the -100, so it is stored again: -100 + 1 = -99 no longer counts
  // as endless.
  s.g.store(kA + kTimed + 8 * 4, static_cast<u32>(-100));
  s.g.call(symbols::sym_ChrApplyTimedState, {kA, static_cast<u32>(-4), 0x1, 1, 1});
  EXPECT_EQ(s.frames(kA, 4), static_cast<u32>(-99));
  s.g.call(symbols::sym_ChrTickTimedStates, {kA});
  EXPECT_EQ(s.frames(kA, 4), 0u) << "-99 counts down and ends the state";
  EXPECT_EQ(s.g.load(kA + kTimed + 8 * 4 + 4), 0u);
  // A companion applier gives nothing; entries outside 0-4 are left alone.
  s.g.store(kA + 528, 0x8);
  EXPECT_EQ(s.g.call(symbols::sym_ChrApplyTimedState, {kA, 1, 0x1, 5, 0}), 0u);
  // Makes kA an ordinary fighter again after the companion check.
  s.g.store(kA + 528, 0);
  // A marker that clearing entries 5 and -3 must leave in place.
  s.g.store(kB + kTimed, 7);
  s.g.call(symbols::sym_ChrClearTimedStates, {kB, 5});
  s.g.call(symbols::sym_ChrClearTimedStates, {kB, static_cast<u32>(-3)});
  EXPECT_EQ(s.frames(kB, 0), 7u);
  // Entry 5 would lie just past the table, at 11644 + 40, so the answer is 0 and not the word
  // stored there.
  EXPECT_EQ(s.g.call(symbols::sym_ChrGetTimedStateFrames, {kB, 5}), 0u);
  // Unlike -3, the argument -2 is accepted, and entry 0 is cleared with it.
  s.g.call(symbols::sym_ChrClearTimedStates, {kB, static_cast<u32>(-2)});
  EXPECT_EQ(s.frames(kB, 0), 0u);
}

}  // namespace
}  // namespace fighters_test
