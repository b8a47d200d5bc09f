// The attachments: table loading, custom ranks, channel sums and their sentinels, triggers
// with their costs, slot timers, hit properties and drains.
#include <gtest/gtest.h>

#include <vector>

#include "attach_field.h"

namespace battle_test {
namespace {

using Field = AttachField;

// Levels 1 to 6 map to 6 - level (1 gives 5, 6 gives 0) and -1 to -6 map to 5 - level (-1 gives 6,
// -6 gives 11). Level 0 and anything past 6 either way have no index. The later tests rely on
// this: level 1 reads entry 5 of a channel's row and level 2 reads entry 4.
TEST(Attach, LevelIndexesAndTheValueTableBounds) {
  Field t;
  const int32_t want[] = {-1, 11, 10, 9, 8, 7, 6, -1, 5, 4, 3, 2, 1, 0, -1};  // levels -7 .. 7
  for (int32_t level = -7; level <= 7; ++level)
    EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_AttachLevelIndex, {static_cast<u32>(level)})), want[level + 7])
        << level;
  // The table's last cell: 19 channels of 12 entries, so 18 and 11 are the highest valid pair. The
  // loop after it steps just outside on each side and expects 0.
  t.value(18, 11, -7);
  EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_AttachLevelValue, {18, 11})), -7);
  for (auto [channel, index] : {std::pair<u32, u32>{19, 0}, {0, 12}, {0xFFFFFFFFu, 0}, {0, 0xFFFFFFFFu}})
    EXPECT_EQ(t.g.call(symbols::sym_AttachLevelValue, {channel, index}), 0u) << channel << " " << index;
}

TEST(Attach, LoadersRefuseShortSourcesAndKeepTheMaterialsPad) {
  Field t;
  const u32 src = BattleGuest::kScratch;
  // Each 16-bit word holds its own position plus 1, so a value read back tells which cell it was
  // copied to.
  for (u32 i = 0; i < 456; i += 2) t.store16(src + i, i / 2 + 1);
  // The table takes 19 x 12 x 2 = 456 bytes; a source one byte short is refused whole.
  EXPECT_EQ(t.g.call(symbols::sym_AttachLoadValueTable, {src, 455}), 0u);
  EXPECT_EQ(t.g.call(symbols::sym_AttachLevelValue, {3, 4}), 0u) << "nothing copied";
  EXPECT_EQ(t.g.call(symbols::sym_AttachLoadValueTable, {src, 456}), 1u);
  EXPECT_EQ(t.g.call(symbols::sym_AttachLevelValue, {3, 4}), 12u * 3 + 4 + 1) << "row after row";

  const u32 materials = 449 * kMaterialBytes;
  // Each word holds its own byte offset: after the load, material 7's target has to read 7 x 76 +
  // 72 = 604.
  for (u32 i = 0; i < materials; i += 4) t.g.store(src + i, i);
  // Placed in the destination before the load, so it survives only if the loader leaves these two
  // bytes of each material alone.
  t.store16(Field::material(7) + 70, 0xABCD);
  EXPECT_EQ(t.g.call(symbols::sym_AttachLoadMaterials, {src, materials - 1}), 0u);
  EXPECT_EQ(t.g.load(Field::material(7) + kMaterialTarget), 0u);
  EXPECT_EQ(t.g.call(symbols::sym_AttachLoadMaterials, {src, materials}), 1u);
  EXPECT_EQ(t.g.load(Field::material(7) + kMaterialTarget), 7 * kMaterialBytes + kMaterialTarget);
  EXPECT_EQ(t.g.load(Field::material(448) + kEffect), 448 * kMaterialBytes + kEffect);
  EXPECT_EQ(t.load16(Field::material(7) + 70), 0xABCDu) << "bytes 70-71 are not copied";
}

// A custom set's rank byte (+44) follows the points of its materials: 24 gives rank 0, and the
// tested edges below it are 19, 14, 10 and 5. Fewer than 5 points give rank 5.
TEST(Attach, CustomRanksByPointsStyleGroupsAndRefusedMaterials) {
  Field t;
  const u32 custom = symbols::sym_AttachCustomSets;  // set 474
  const struct {
    int32_t points;
    u32 rank;
  } ranks[] = {{24, 0}, {23, 1}, {19, 1}, {18, 2}, {14, 2}, {13, 3}, {10, 3}, {9, 4}, {5, 4}, {4, 5}, {-3, 5}};
  for (const auto& c : ranks) {
    // Points are a signed byte: -3 is stored as 0xFD and has to give rank 5, where 253 would give
    // rank 0.
    t.store8(Field::material(432) + kPoints, static_cast<u32>(c.points));
    t.g.call(symbols::sym_AttachCustomSetStyle, {474, 0x1});
    EXPECT_EQ(t.load8(custom + 44), c.rank) << c.points;
  }
  // Material 432 goes back to 0 points, so that the ranks below come from 447 (10 points, rank 3)
  // and 446 (20 points, rank 1) alone.
  t.store8(Field::material(432) + kPoints, 0);
  t.store8(Field::material(447) + kPoints, 10);
  t.store8(Field::material(446) + kPoints, 20);
  for (auto [style, rank] : {std::pair<u32, u32>{0x4000, 3}, {0x8000, 1}, {0xC000, 3}}) {
    t.g.call(symbols::sym_AttachCustomSetStyle, {474, style});
    EXPECT_EQ(t.load8(custom + 44), rank) << std::hex << style << ": 0x4000 takes 447, the first set bit wins";
  }
  t.g.call(symbols::sym_AttachCustomSetStyle, {474, 0});
  t.store8(Field::material(5) + kPoints, 6);
  // 449 is one past the last material, 448; 0xFFFF and 0x8000 are negative as signed 16 bits.
  for (u32 refused : {449u, 0xFFFFu, 0x8000u}) {
    t.g.call(symbols::sym_AttachCustomSetMaterial, {474, refused, 0});
    EXPECT_EQ(t.load16(custom), 0u) << refused;
  }
  // The low 16 bits of 0x10005 are 5, and slot -1 asks for the first empty one.
  t.g.call(symbols::sym_AttachCustomSetMaterial, {474, 0x10005, 0xFFFFFFFFu});
  EXPECT_EQ(t.load16(custom), 5u) << "taken as signed 16 bits, into the first empty slot";
  EXPECT_EQ(t.load8(custom + 44), 4u) << "6 points";
  EXPECT_EQ(t.g.call(symbols::sym_AttachCustomGet, {477}), 0u);
}

// The result is the change to the value, not the new value: the table entry is a percentage, and
// the change is limited so that value plus change doesn't cross zero. -150 on 100 would be -150
// and stops at -100, while 40 on -50 gives -20 in full.
TEST(Attach, ScaleByChannelStopsTheValueAtZero) {
  Field t;
  t.define(1, 0, 0);
  // Level 1 makes channel 5 read entry 5, the cell the cases below write.
  t.level(1, 5, 1);
  t.equip(0, 0, 1);
  const struct {
    int16_t entry;
    float value, want;
  } cases[] = {{-150, 100.0f, -100.0f}, {-150, 200.0f, -200.0f}, {50, 100.0f, 50.0f},
               {-150, -100.0f, 100.0f}, {40, -50.0f, -20.0f},   {-50, 10.0f, -5.0f}};
  for (const auto& c : cases) {
    t.value(5, 5, c.entry);
    EXPECT_FLOAT_EQ(t.scale(t.a, 5, c.value), c.want) << c.entry << " " << c.value;
  }
  t.value(5, 5, 30);
  EXPECT_FLOAT_EQ(t.scale(t.d, 5, 100.0f), 0.0f) << "aimed at its owner only";
  // Target 1 reaches the owner and 2 the other team, so the same material now serves d and no
  // longer a.
  t.g.store(Field::material(1) + kMaterialTarget, 2);
  EXPECT_FLOAT_EQ(t.scale(t.d, 5, 100.0f), 30.0f) << "aimed at the opponents";
  EXPECT_FLOAT_EQ(t.scale(t.a, 5, 100.0f), 0.0f);
  // With 0x4000 in the target the material is passed over for channel 5 and answers channel 55
  // instead, out of channel 5's level and value: 30 percent of 100.
  t.g.store(Field::material(1) + kMaterialTarget, 0x4001);
  EXPECT_FLOAT_EQ(t.scale(t.a, 5, 100.0f), 0.0f) << "variant materials serve 55 only";
  EXPECT_FLOAT_EQ(t.scale(t.a, 55, 100.0f), 30.0f);
  t.g.store(Field::material(1) + kEffect, 0x1000000);
  EXPECT_FLOAT_EQ(t.scale(t.a, 55, 100.0f), 0.0f) << "on-hit materials are not summed";
}

// 12345 and -12345 are markers, not amounts, and channels differ in how they settle two of them.
// Slot 0 gives 12345 and slot 1 gives -12345 on all three channels; slot 2 gives 12345 again on
// channel 15 only.
TEST(Attach, SentinelsTakeTheSumInTheChannelsOrder) {
  Field t;
  for (u32 channel : {15u, 17u, 2u}) {
    t.value(channel, 5, 12345);
    t.value(channel, 4, -12345);
  }
  t.define(1, 0, 0);
  t.define(2, 0, 0);
  t.define(3, 0, 0);
  for (u32 channel : {15u, 17u, 2u}) {
    t.level(1, channel, 1);
    t.level(2, channel, 2);
  }
  t.level(3, 15, 1);
  for (u32 j = 0; j < 3; ++j) t.equip(0, j, j + 1);
  EXPECT_FLOAT_EQ(t.sum(t.a, 17), 12345.0f) << "12345 met first stays";
  EXPECT_FLOAT_EQ(t.sum(t.a, 15), -12345.0f) << "-12345 wins and a later 12345 leaves it";
  EXPECT_FLOAT_EQ(t.sum(t.a, 2), -12345.0f);
  EXPECT_FLOAT_EQ(t.scale(t.a, 15, 5.0f), -12345.0f) << "the marker comes back unchanged";
  // -12345 percent of 100 is far past zero, so the limit leaves -100.
  EXPECT_FLOAT_EQ(t.scale(t.a, 2, 100.0f), -100.0f) << "channel 2 scales its marker as a number, stopping at zero";
  t.g.store(Field::slot(0, 1) + kSlotState, 0);
  EXPECT_FLOAT_EQ(t.sum(t.a, 17), 12345.0f);
  // With slots 0 and 1 idle, only material 3 in slot 2 is left to answer channel 15.
  t.g.store(Field::slot(0, 0) + kSlotState, 0);
  EXPECT_FLOAT_EQ(t.sum(t.a, 15), 12345.0f) << "only active slots count";
}

// Kind 0 gives the bonus to maximum life, kind 1 the starting damage and kind 2 the plain sum of
// channel 0. The slot is equipped in state 0, so the numbers show that this material counts
// without being active.
TEST(Attach, StatusLifeBonusAndStartingDamageKeepTheirLimits) {
  Field t;
  t.define(50, 0, 0x1000000);  // a lasting status material, equipped but not active
  t.level(50, 0, 1);
  t.equip(0, 0, 50, 0);
  auto life = [&](u32 kind) { return std::bit_cast<float>(t.g.call(symbols::sym_status_life_bits, {t.a, kind})); };
  const struct {
    int16_t entry;
    float want;
  } bonuses[] = {{250, 2000.0f}, {30, 300.0f}, {-120, -999.0f}, {-50, -500.0f}};
  for (const auto& c : bonuses) {
    t.value(0, 5, c.entry);
    EXPECT_FLOAT_EQ(life(0), c.want) << c.entry;
  }
  EXPECT_FLOAT_EQ(life(2), -50.0f) << "the raw sum";
  const struct {
    int8_t level;
    float want;
  } starts[] = {{-10, 100.0f}, {5, 0.0f}, {-120, 999.0f}};
  for (const auto& c : starts) {
    t.level(50, 1, c.level);
    EXPECT_FLOAT_EQ(life(1), c.want) << int{c.level};
  }
  t.g.store(t.a + kMaxLife, 0);
  // Without the status condition the idle slot no longer counts, so both results are 0.
  t.g.store(Field::material(50) + kConditions, 0);
  EXPECT_FLOAT_EQ(life(0), 0.0f) << "no maximum yet and no bonus: nothing";
  EXPECT_FLOAT_EQ(life(1), 0.0f);
}

// AttachTriggerCheck answers 0 for no match, 1 when a material fires and 2 when the match was a
// once-only material already spent. The cost is added to the pending damage, and a material whose
// cost would defeat its owner is passed over.
TEST(Attach, TriggersPayTheirCostsAndOnceOnlyAnswersTwo) {
  Field t;
  t.define(10, 0x2000, 0x800000);
  // The cost is 50 life for each level, so level 2 costs 100.
  t.level(10, 1, 2);  // 100 life
  // The same trigger bit with the once-only bit 0x800000 added. It has no level, so it fires
  // without a cost.
  t.define(11, 0x802000, 0x800000);
  t.equip(0, 0, 10);
  t.equip(0, 1, 11);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 1u);
  EXPECT_EQ(t.g.sload(t.a + kPending), 100) << "the first material pays";
  EXPECT_EQ(t.trigger(t.a, t.d, 0x4), 0u) << "no shared trigger bit";
  t.g.store(t.a + kPending, 0);
  // 950 of 1000 life gone leaves 50, less than material 10's cost of 100.
  t.g.store(t.a + kDamage, 950);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 1u) << "the cost would defeat: the next material fires";
  EXPECT_EQ(t.g.sload(t.a + kPending), 0);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 2u) << "spent once-only material";
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 2u);
  // The slot timers run only with this rule flag set.
  t.g.store(t.g.battle(32), 1);
  t.g.call(symbols::sym_AttachTickSlots, {});
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 1u) << "the timers clear the spent mark of a fighter not being hit";
  t.g.store(t.a + kDamage, 0);
  t.g.store(t.a + kPending, 0);
  t.g.store(Field::material(10) + kEffect, 0x4);
  t.level(10, 1, 1);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x4), 1u);
  EXPECT_EQ(t.g.sload(t.a + kPending), 50) << "gauge-scaled cost at gauge 0: 50 x byte 1";
  t.level(10, 1, 0);
  // Pending damage isn't reset after the cost of 50, so the least cost of 10 brings it to 60.
  EXPECT_EQ(t.trigger(t.a, t.d, 0x4), 1u);
  EXPECT_EQ(t.g.sload(t.a + kPending), 60) << "at least 10";
  t.g.storef(t.a + kGauge, 1.5f);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x4), 0u) << "a gauge of 1.5 does not fire";
}

// The count is compared before it is raised, so a limit of 1 allows two firings. The refused third
// call leaves the count at 2.
TEST(Attach, TriggersFireWhileTheUseCountIsWithinTheLimit) {
  Field t;
  t.define(12, 0x2000, 0x800000);
  t.store8(Field::material(12) + kLimit, 1);
  t.equip(0, 0, 12);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 1u) << "count 0";
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 1u) << "count 1 is still within a limit of 1";
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 0u) << "count 2";
  EXPECT_EQ(t.load16(Field::slot(0, 0) + kUses), 2u);
  t.store8(Field::material(12) + kChance, 0);
  // The count goes back to 0, so that only the chance can refuse the trigger.
  t.store16(Field::slot(0, 0) + kUses, 0);
  EXPECT_EQ(t.trigger(t.a, t.d, 0x2000), 0u) << "a chance of 0 never fires";
}

// Slot states as they appear here: 2 is armed, 4 active, 8 added for an active time of -1, and
// 0x40 held. A tick takes 2 from the timer, so a first delay of 2 ends in one tick and an active
// time of 4 in two.
TEST(Attach, SlotTimersActivateReArmAndReleaseHeldSlotsTogether) {
  Field t;
  t.g.store(t.g.battle(32), 1);
  const u32 m = t.define(20, 0, 0);
  t.store16(m + kFirstDelay, 2);
  t.store16(m + kActive, 4);
  t.store16(m + kRearm, 6);
  const u32 s = Field::slot(0, 0);
  auto tick = [&] { t.g.call(symbols::sym_AttachTickSlots, {}); };
  auto state = [&] { return t.g.load(s + kSlotState) & 0xFF; };
  struct Case {
    u32 limit;
    int16_t active;
    u32 after_active;  // state once the active time is over
  };
  // When the active time ends, limits 255 and 2 arm the slot again, while 254 and 1 leave it idle.
  // The re-arm time of 6 is loaded in both cases.
  for (const Case& c : {Case{255, 4, 2}, Case{254, 4, 0}, Case{2, 4, 2}, Case{1, 4, 0}}) {
    t.store8(m + kLimit, c.limit);
    t.g.call(symbols::sym_AttachSlotInit, {s, 20});
    EXPECT_EQ(state(), 2u);
    tick();
    EXPECT_EQ(state(), 4u) << c.limit;
    EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 4);
    tick();
    tick();
    EXPECT_EQ(state(), c.after_active) << "limit " << c.limit;
    EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 6);
  }
  // As signed 16 bits this is -1, an active time that doesn't run out: five more ticks change
  // nothing.
  t.store16(m + kActive, 0xFFFF);
  t.g.call(symbols::sym_AttachSlotInit, {s, 20});
  tick();
  EXPECT_EQ(state(), 4u | 8u) << "-1 stays active";
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(state(), 4u | 8u);
  // The chance is tested when the delay ends; a failure loads the re-arm time instead of the
  // active time.
  t.store8(m + kChance, 0);
  t.g.call(symbols::sym_AttachSlotInit, {s, 20});
  tick();
  EXPECT_EQ(state(), 2u) << "the chance failed: armed again";
  EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 6);
  EXPECT_GE(t.g.sload(Field::entry(0) + 308), 1) << "active frames counted";

  t.store8(m + kChance, 100);
  // Bit 0x20 of the target makes the slot start held: 0x40 on top of armed.
  t.g.store(m + kMaterialTarget, 0x21);
  const u32 s1 = Field::slot(0, 1);
  t.g.call(symbols::sym_AttachSlotInit, {s, 20});
  t.g.call(symbols::sym_AttachSlotInit, {s1, 20});
  EXPECT_EQ(state(), 0x42u);
  // Takes the hold off the second slot by hand, so the first is the only one waiting.
  t.g.store(s1 + kSlotState, 2);
  tick();
  EXPECT_EQ(state(), 0x42u) << "one held slot waits while another runs";
  t.g.store(s1 + kSlotState, 0x42);
  tick();
  EXPECT_EQ(state(), 2u) << "every held slot waiting: all released";
  EXPECT_EQ(t.g.load(s1 + kSlotState), 2u);
  t.g.store(t.g.battle(32), 0);
  tick();
  // Still the first delay of 2: the tick that released the slots took no time from them, and
  // without the rule flag this tick takes none either.
  EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 2) << "no ticks without rule flag 1";
}

// The round's tick is where the slot timers run in a battle; the camera-only tick leaves them.
TEST(Attach, TheRoundTickRunsTheSlotTimers) {
  Field t;
  t.g.store(t.g.battle(32), 1);
  t.g.store(t.g.battle(68), 0xFFFFFFFFu);
  const u32 m = t.define(20, 0, 0);
  t.store16(m + kFirstDelay, 4);
  t.store16(m + kActive, 10);
  const u32 s = Field::slot(0, 0);
  t.g.call(symbols::sym_AttachSlotInit, {s, 20});
  t.g.call(symbols::sym_BtlRoundTick, {1});
  // A round tick with k = 1 leaves the delay at 4; the two with k = 0 take it to 2 and then to 0,
  // where the slot turns active with its time of 10.
  EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 4) << "k = 1 runs no timer";
  t.g.call(symbols::sym_BtlRoundTick, {0});
  EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 2);
  t.g.call(symbols::sym_BtlRoundTick, {0});
  EXPECT_EQ(t.g.load(s + kSlotState) & 0xFF, 4u) << "active after two ticks";
  EXPECT_EQ(static_cast<int16_t>(t.load16(s + kTimer)), 10);
}

// The level on channel 5 picks the property bit that is added to the hit's flags; kind 6 adds
// none. The count of random draws matters as much as the result, since one draw more or less would
// shift every later random number of the battle.
TEST(Attach, HitPropertiesAddOneBitAndDrawOncePerActiveSlot) {
  const u32 want[] = {0x40000, 0x800, 0x80000, 0x20000, 0x4000, 0x8000, 0};
  for (u32 kind = 0; kind < 7; ++kind) {
    Field t;
    t.define(30, 0x400000, 0x10);
    t.level(30, 5, static_cast<int8_t>(kind));
    t.define(31, 0, 0x10);  // active, no property
    t.equip(0, 0, 30);
    // Material 31 has no property but still costs a draw in each slot that holds it, which makes
    // three with material 30.
    t.equip(0, 1, 31);
    t.equip(0, 2, 31);
    for (u32 seed : {7u, 0xC0FFEEu}) {
      t.g.store(symbols::sym_GameMath + kSeed, seed);
      // Finds the seed that follows three draws, then puts the start seed back; the call has to
      // end on that same seed.
      for (int i = 0; i < 3; ++i) t.g.call(symbols::sym_game_rand_range, {0, 100});
      const u32 after = t.g.load(symbols::sym_GameMath + kSeed);
      t.g.store(symbols::sym_GameMath + kSeed, seed);
      EXPECT_EQ(t.g.call(symbols::sym_AttachHitProperties, {t.a, t.d, 0, 1, 0}), 1u | want[kind]) << kind;
      EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), after) << "three draws";
    }
    EXPECT_EQ(t.g.load(t.a + k540), 0u) << "the mark is restored";
    // Without an opponent the flags come back as 0, not as the 1 passed in.
    EXPECT_EQ(t.g.call(symbols::sym_AttachHitProperties, {t.a, 0, 0, 1, 0}), 0u);
  }
}

// Each level on channel 5 is a tenth of the damage: level 5 of 100 damage is 50, level 10 is 100.
// Negative pending damage gives life back, so the drain shows as -50.
TEST(Attach, DrainsMoveLifeAndRecoilNeverDefeatsItsOwner) {
  Field t;
  t.define(40, 0x8, 0x10);
  t.level(40, 5, 5);  // half the damage back
  t.equip(0, 0, 40);
  EXPECT_EQ(t.g.call(symbols::sym_hit_drains_bits, {t.a, t.d, 0, bits(100.0f), 0}), 1u);
  EXPECT_EQ(t.g.sload(t.a + kPending), -50);
  EXPECT_EQ(t.g.sload(t.d + kPending), 0);
  t.g.store(t.a + kPending, 0);
  t.g.store(Field::material(40) + kEffect, 0x40);
  t.level(40, 5, 10);  // recoil of the whole damage
  t.g.call(symbols::sym_hit_drains_bits, {t.a, t.d, 0, bits(100.0f), 0});
  EXPECT_EQ(t.g.sload(t.a + kPending), 100);
  t.g.store(t.a + kPending, 0);
  // Only 50 life is left against a recoil of 100. The recoil is dropped whole, not cut down to
  // what the owner could survive.
  t.g.store(t.a + kDamage, 950);
  t.g.call(symbols::sym_hit_drains_bits, {t.a, t.d, 0, bits(100.0f), 0});
  EXPECT_EQ(t.g.sload(t.a + kPending), 0) << "the recoil that would defeat is dropped";
  EXPECT_EQ(t.g.load(t.a + k540), 0u);
}

// In a rule run of the drain rule (save word 8 is 8), a fighter with a kind-20 status slot adds
// the slot's word for the rule index (save word 6, from word 13 of the slot) in tenths to its
// own life drain; other modes, rules, fighters without the slot and an index past the slot add
// nothing.
TEST(Attach, TheDrainRuleAddsTheStatusSlotsWordToTheOwnLifeDrain) {
  constexpr u32 kGameMode = 12, kSaveProgress = 0x30DC, kStatusSlots = 740, kStatusBytes = 84;
  struct Case {
    const char* name;
    u32 mode, rule, index;
    bool slot;
    int32_t pending;
  };
  // The material's own drain is 50 of 100 damage. Word 13 adds 7 tenths, or 70, for -120; word 15
  // adds 30 tenths, or 300, for -350. Index 8 would be word 21, byte 84, just past the end of the
  // slot.
  const Case cases[] = {{"rule index 0: word 13", 3, 8, 0, true, -120},
                        {"rule index 2: word 15", 3, 8, 2, true, -350},
                        {"another mode", 0, 8, 0, true, -50},
                        {"another rule", 3, 7, 0, true, -50},
                        {"no kind-20 slot", 3, 8, 0, false, -50},
                        {"an index past the slot", 3, 8, 8, true, -50}};
  for (const Case& c : cases) {
    Field t;
    t.define(40, 0x8, 0x10);
    t.level(40, 5, 5);
    t.equip(0, 0, 40);
    t.g.store(t.g.battle(kGameMode), c.mode);
    t.g.store(symbols::sym_GameSave + kSaveProgress + 4 * 8, c.rule);
    t.g.store(symbols::sym_GameSave + kSaveProgress + 4 * 6, c.index);
    // The third status slot, so the search has to go past two slots of another kind.
    const u32 slot = t.a + kStatusSlots + 2 * kStatusBytes;
    if (c.slot) t.g.store(slot + 4, 20);
    // Written even in the case without the slot, so that only the kind word decides whether it
    // counts.
    t.g.store(slot + 4 * 13, 7);
    t.g.store(slot + 4 * 15, 30);
    EXPECT_EQ(t.g.call(symbols::sym_hit_drains_bits, {t.a, t.d, 0, bits(100.0f), 0}), 1u) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kPending), c.pending) << c.name;
    EXPECT_EQ(t.g.sload(t.d + kPending), 0) << c.name;
  }
}

// Equipping copies a set's materials into the player entry's slots and starts each one from its
// material: timer from the first delay, held when the target has 0x20. The entry's active-frame
// count (+308) starts again and the set's flags go to +312.
TEST(Attach, EquippingFillsTheSlotsAndSet478StartsEmpty) {
  Field t;
  const u32 src = BattleGuest::kScratch;
  for (u32 i = 0; i < 464 * 28; i += 4) t.g.store(src + i, 0);
  t.store16(src + 28 * 3, 20);   // set 3: material 20, then 0
  t.g.store(src + 28 * 3 + 24, 0x21);
  ASSERT_EQ(t.g.call(symbols::sym_AttachBuildLoadouts, {src, 464 * 28}), 1u);
  const u32 m = t.define(20, 0, 0, 0x21);
  t.store16(m + kFirstDelay, 30);
  const u32 e = Field::entry(0) + 24;
  // Any nonzero count will do here; the 0 expected below then proves that equipping cleared it.
  t.g.store(Field::entry(0) + 308, 77);
  EXPECT_EQ(t.g.call(symbols::sym_AttachEquipLoadout, {e, 3}), 1u);
  EXPECT_EQ(t.load16(Field::slot(0, 0)), 20u);
  EXPECT_EQ(static_cast<int16_t>(t.load16(Field::slot(0, 0) + kTimer)), 30);
  EXPECT_EQ(t.g.load(Field::slot(0, 0) + kSlotState), 0x42u) << "armed and held";
  EXPECT_EQ(t.g.load(Field::slot(0, 1) + kSlotState), 0u) << "an empty slot stays idle";
  EXPECT_EQ(t.g.load(Field::entry(0) + 308), 0u);
  EXPECT_EQ(t.g.load(Field::entry(0) + 312), 0x21u);
  // Set 478 uses the fourth custom record, 3 x 52 = 156 bytes after set 474's. The material put
  // there must be gone after equipping, both from the record and from the slot.
  const u32 custom478 = symbols::sym_AttachCustomSets + 3 * 52;
  t.store16(custom478, 20);
  EXPECT_EQ(t.g.call(symbols::sym_AttachEquipLoadout, {e, 478}), 1u);
  EXPECT_EQ(t.load16(Field::slot(0, 0)), 0u) << "set 478 is cleared first";
  EXPECT_EQ(t.load16(custom478), 0u);
  const struct {
    u32 player, want;
  } merges[] = {{0, 0x21}, {0x20000000, 0x20000021}, {0x40000000, 0x40000021}, {0x80000000u, 0x21}};
  t.g.store(src + 28 * 3 + 24, 0x6000F021);
  t.g.call(symbols::sym_AttachBuildLoadouts, {src, 464 * 28});
  // The set's flags are 0x6000F021. Its 0x2000F000 part stays only for a player with 0x20000000,
  // its 0x40000000 only for a player with that bit, and the player's own 0x80000000 isn't carried
  // over.
  const u32 want[] = {0x21, 0x2000F021, 0x40000021, 0x21};
  for (u32 i = 0; i < 4; ++i)
    EXPECT_EQ(t.g.call(symbols::sym_AttachMergeLoadoutFlags, {merges[i].player, 3}), want[i]) << std::hex << merges[i].player;
}

// Both sides' slots are only armed (state 2), so a cancel doesn't wait for a material to become
// active. It empties each slot of the opponent that holds a cancellable material.
TEST(Attach, ACancellingMaterialEmptiesTheMarkedPlayersSlots) {
  Field t;
  t.define(60, 0x80000000u, 0);  // cancels others
  t.define(61, 0x2000000, 0);    // cancellable
  t.equip(0, 0, 60, 2);
  t.equip(1, 0, 61, 2);
  t.equip(1, 1, 61, 2);
  EXPECT_EQ(t.g.call(symbols::sym_AttachResolveCancels, {}), 1u);
  EXPECT_EQ(t.load16(Field::slot(1, 0)), 0u);
  EXPECT_EQ(t.load16(Field::slot(1, 1)), 0u);
  EXPECT_EQ(t.load16(Field::slot(0, 0)), 60u) << "the cancelling player keeps its material";
  t.equip(1, 0, 61, 2);
  // Player 1's fighter is character 2, so a condition on character 5 can't be met.
  t.store16(Field::material(60) + 40, 5);  // block[8]: an opponent of character 5, which there is not
  t.g.call(symbols::sym_AttachResolveCancels, {});
  EXPECT_EQ(t.load16(Field::slot(1, 0)), 61u) << "roster conditions failing: nothing cancelled";
}

// The dash keeps its frame count at +1264 and its speed at +1268 of the fighter. Bit 0x1000000 in
// word 540 marks the first frame and sets the speed to its minimum of 1.5.
TEST(Attach, DashSpeedBuildsUpAfterFifteenFramesWithinTheLimits) {
  Field t;
  t.g.store(t.a + kAction, 176);
  t.g.store(t.a + k540, 0x1000000);
  t.g.call(symbols::sym_AttachDashStep, {t.a});
  EXPECT_FLOAT_EQ(t.g.real(t.a + 1268), 1.5f);
  t.g.store(t.a + k540, 0);
  // 14 calls after the starting one make 15 frames at the minimum; the 16th is the first to raise
  // the speed, from 1.5 to 1.65.
  for (int i = 1; i < 15; ++i) t.g.call(symbols::sym_AttachDashStep, {t.a});
  EXPECT_FLOAT_EQ(t.g.real(t.a + 1268), 1.5f) << "the minimum for 15 frames";
  EXPECT_EQ(t.g.sload(t.a + 1264), 15);
  t.g.call(symbols::sym_AttachDashStep, {t.a});
  EXPECT_FLOAT_EQ(t.g.real(t.a + 1268), 1.65f);
  for (int i = 0; i < 40; ++i) t.g.call(symbols::sym_AttachDashStep, {t.a});
  EXPECT_FLOAT_EQ(t.g.real(t.a + 1268), 5.0f) << "the maximum";
  // Level 1 on channel 17 reads this marker, which skips the build-up: the first frame already has
  // the maximum, 5.25 with flag 0x8 set at +24 instead of 5.0.
  t.value(17, 5, 12345);
  t.define(1, 0, 0);
  t.level(1, 17, 1);
  t.equip(0, 0, 1);
  t.g.store(t.a + 24, 0x8);
  t.g.store(t.a + k540, 0x1000000);
  t.g.call(symbols::sym_AttachDashStep, {t.a});
  EXPECT_FLOAT_EQ(t.g.real(t.a + 1268), 5.25f) << "the sentinel gives the finisher set's maximum at once";
  t.g.store(t.a + kAction, 175);
  // A speed that is neither a minimum nor a maximum, so any write by the step would show.
  t.g.storef(t.a + 1268, 2.0f);
  t.g.call(symbols::sym_AttachDashStep, {t.a});
  EXPECT_FLOAT_EQ(t.g.real(t.a + 1268), 2.0f) << "other actions leave it";
}

}  // namespace
}  // namespace battle_test
