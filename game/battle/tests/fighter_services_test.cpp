// The fighter services the scripts call: the combat-state reset, the settle query, the stage
// tint, the play bits and the notification points, the life set and scaled, and the rounds score formula.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Calls the fighter services inside the guest and checks the words they leave behind. Each test
// builds its own BattleGuest, adds fighters, writes their fields by offset, calls a routine by
// symbol and reads the same offsets back, so no state passes between tests. Within a test the
// writes pile up, and the order of stores and calls is part of each expectation.
TEST(FighterServices, CombatResetClearsStopsCombosAndMovement) {
  BattleGuest g;
  const u32 imposer = g.add(0, 0), f = g.add(1, 1);
  const u32 cleared[] = {kStopA, kStopAPending, kStopADelay, kStopB, kStopBPending, kStopBDelay, kHitStop, kImposed,
                         1276, 11152, 11156, 11160, 11168, 1340, 1412, k548, 1284, 1296};
  for (u32 w : cleared) g.store(f + w, 7);
  g.store(f + kPendingHitStop + 8, 5);
  // The reset masks bits rather than zeroing the word: 0x200020C goes and the neighbouring 0x1 has
  // to survive. The next store does the same with 0x1A against 0x4.
  g.store(f + k540, 0x200020C | 0x1);
  g.store(f + k560, 0x1A | 0x4);
  g.store(imposer + kHitStopFlags, 1);
  g.call(symbols::sym_ChrResetCombatState, {f});
  for (u32 w : cleared) EXPECT_EQ(g.load(f + w), 0u) << "+" << w;
  EXPECT_EQ(g.load(f + kPendingHitStop + 8), 5u) << "an earlier slot still imposes its hit-stop";
  EXPECT_EQ(g.load(f + k532), 1u);
  EXPECT_EQ(g.load(f + k540), 0x1u);
  EXPECT_EQ(g.load(f + k560), 0x4u);
  EXPECT_EQ(g.sload(f + 1532), -1);
  g.store(imposer + kHitStopFlags, 0);
  // Only the imposer's flag has changed since the first call, so the pending word dropping from 5
  // to 0 is due to that flag alone.
  g.call(symbols::sym_ChrResetCombatState, {f});
  EXPECT_EQ(g.load(f + kPendingHitStop + 8), 0u);
}

TEST(FighterServices, SettledWhenTheFinishersRestAndNoBeatenFighterFlies) {
  BattleGuest g;
  const u32 a = g.add(0, 0), b = g.add(1, 1);
  g.store(g.battle(60), 1);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {0}), 1u) << "no side has its rounds";
  g.store(a + 11312, 1);
  g.store(a + kAction, 40);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {0}), 0u) << "a fighter still moving";
  g.store(a + kAction, 130);
  g.store(b + k540, 0x1);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {0}), 1u);
  g.store(b + k556, 0x40);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {0}), 0u) << "+556 0x40 waits";
  g.store(b + kState, 0x1000);
  // Bit 0x40 of +556 is still set from the step before, so this answer of 1 shows that query 1 is
  // not held up by it here.
  g.store(b + k532, 0x200000);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {1}), 1u) << "the beaten one is launched";
  g.store(b + k532, 0);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {2}), 0u);
  EXPECT_EQ(g.call(symbols::sym_BtlFightersSettled, {5}), 1u);
}

TEST(FighterServices, StageTintGoesToOneFighterOrToAll) {
  BattleGuest g;
  const u32 a = g.add(0, 0), b = g.add(1, 1), stage = BattleGuest::kScratch;
  g.call(symbols::sym_ChrTakeStageTint, {a});
  EXPECT_EQ(g.load(a + 11040), 0u) << "no stage loaded";
  g.store(stage + 180, 0x80A0C0FFu);
  g.store(g.battle(52), stage);
  g.call(symbols::sym_ChrTakeStageTint, {a});
  EXPECT_EQ(g.load(a + 11040), 0x80A0C0FFu);
  EXPECT_EQ(g.load(b + 11040), 0u);
  // A null fighter means every fighter, which is how b gets the tint that the call naming a left
  // at 0.
  g.call(symbols::sym_ChrTakeStageTint, {0});
  EXPECT_EQ(g.load(b + 11040), 0x80A0C0FFu);
  g.store(g.battle(260), 9);
  EXPECT_EQ(g.call(symbols::sym_BtlSideStateWord, {0}), 9u);
  EXPECT_EQ(g.call(symbols::sym_BtlSideStateWord, {1}), 0u);
}

TEST(FighterServices, PlayBitsAndTheNotificationPoints) {
  BattleGuest g;
  const u32 f = g.add(0, 0), holder = g.add(1, 1);
  g.call(symbols::sym_ChrUpdatePlayBits, {f});
  EXPECT_EQ(g.load(f + k544), 0u) << "round flag 0x1 clear";
  g.store(g.battle(32), 0x1);
  g.call(symbols::sym_ChrUpdatePlayBits, {f});
  EXPECT_EQ(g.load(f + k544), 1u);
  g.store(f + kState, 0x80000);
  g.store(f + k532, 0x2000000);
  g.store(f + 11388, holder);
  g.store(holder + k532, 0x8000);
  EXPECT_EQ(g.call(symbols::sym_ChrUpdatePlayBits, {f}), 1u);
  // The word goes from 1 to 2, not to 3: the bits are rebuilt on each call, not added to the old
  // ones.
  EXPECT_EQ(g.load(f + k544), 2u) << "input off, held by a holder";
  EXPECT_EQ(g.call(symbols::sym_ChrCommitNotify, {f, 1, 2, 3}), 1u);
}

TEST(FighterServices, LifeSetAndScaledKeepTheirRanges) {
  BattleGuest g;
  const u32 f = g.add(0, 0), set = BattleGuest::kScratch;
  g.store(set, 1000);
  g.store(set + 28, 0);
  g.call(symbols::sym_ChrVitalsInit, {f, set});
  g.store(f + kFloor, 100);
  // Damage is stored, not life. With a maximum of 1500, life 1450 would be damage 50, which the
  // floor raises to 100; life -5 would be 1505, which is capped at 1500.
  g.call(symbols::sym_ChrSetLife, {f, 1450});
  EXPECT_EQ(g.sload(f + kDamage), 100) << "not below the floor";
  g.call(symbols::sym_ChrSetLife, {f, static_cast<u32>(-5)});
  EXPECT_EQ(g.sload(f + kDamage), 1500) << "not above the maximum";
  g.call(symbols::sym_ChrSetLife, {f, 750});
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_scale_max_life_bits, {f, bits(2.0f)})), 1500);
  EXPECT_EQ(g.sload(f + kMaxLife), 3000) << "half the life left, of twice the maximum";
  // The share of life left is kept again: half of the new maximum of 400 is 200.
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrSetMaxLife, {f, 400})), 200);
}

TEST(FighterServices, RoundsScoreFormula) {
  BattleGuest g;
  const u32 rounds = symbols::sym_GamePlayerEntries + 4 * 440 + 16;  // 0x08A40A6C
  g.store(rounds, 2);
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaE, {3}), 97500u);
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaE, {500}), 0u);
}

}  // namespace
}  // namespace battle_test
