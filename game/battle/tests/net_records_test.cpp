// The battle-state records of wireless play: the held fighter's record as built, and each
// received record applied or dropped by the fighter's state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kConnectAction = 7004, kLinkedAction = 7008;
// The take functions are handed the record directly, without the message store. Most records start
// at their first payload word; the link record is the exception and begins with its header bytes.
constexpr u32 kNetRecord = BattleGuest::kScratch;

struct Net {
  BattleGuest g;
  u32 a, b;
  // a and b rely on g being declared first, since their initialisers call into it.
  Net() : a(g.add(0, 0)), b(g.add(1, 1)) {
    g.store(a + kPlayer, 0), g.store(b + kPlayer, 1);
    g.store(g.battle(kRoundFlags), 0x1);
    // All ones equals no action used here, so neither the throw's action nor the linked action is
    // taken to be running.
    for (const u32 f : {a, b}) g.store(f + kConnectAction, ~0u), g.store(f + kLinkedAction, ~0u);
    // Clears 64 bytes, more than the 48 of the held record, so fields a test does not fill read as
    // 0 and a write past the record's end can be noticed.
    for (u32 i = 0; i < 64; i += 4) g.store(kNetRecord + i, 0);
  }
  void record(u32 offset, u32 word) { g.store(kNetRecord + offset, word); }
  void recordf(u32 offset, float value) { g.storef(kNetRecord + offset, value); }
};

TEST(NetRecords, TheHeldRecordCarriesTheMotionOnlyWithItsBit) {
  for (const u32 s548 : {0u, 0x80000u | 0x1234u}) {
    Net t;
    t.g.store(t.b + k548, s548);
    t.g.storef(t.b + kForwardChange, 0.5f);
    t.g.storef(t.b + kSpeedX, -2.0f);
    t.g.storef(t.b + kPosition + 4, 1.5f);
    t.g.store(t.b + kFacing, 0x4000);
    t.g.store(t.a + kLanded, 77);
    t.g.call(symbols::sym_ChrBuildHeldRecord, {t.b, t.a, kNetRecord});
    // Testing for nonzero is enough because the only nonzero value in the loop carries 0x80000,
    // the bit that lets the motion values into the record. The position, facing and attack are
    // written either way.
    const bool motion = s548 != 0;
    EXPECT_EQ(t.g.load(kNetRecord), s548);
    EXPECT_EQ(t.g.real(kNetRecord + 4), motion ? 0.5f : 0.0f);
    EXPECT_EQ(t.g.real(kNetRecord + 20), motion ? -2.0f : 0.0f);
    EXPECT_EQ(t.g.real(kNetRecord + 32), 1.5f);
    EXPECT_EQ(t.g.load(kNetRecord + 40), 0x4000u);
    EXPECT_EQ(t.g.load(kNetRecord + 44), 77u);
    // The record ends at byte 48, after the attack at 44; the words behind it must stay untouched.
    for (u32 i = 48; i < 64; i += 4) EXPECT_EQ(t.g.load(kNetRecord + i), 0u);
  }
}

TEST(NetRecords, AHeldRecordAppliesOnlyEarlyInAHoldByTheSameAttack) {
  struct Case {
    const char* name;
    u32 s532, frames, landed;
    float x;
    bool applied;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"in the hold at frame 3", 0x100000, 3, 9, 2.0f, true},
      {"four frames old: consumed without effect", 0x100000, 4, 9, 2.0f, false},
      {"not in a hold", 0, 0, 9, 2.0f, false},
      {"another attack of the holder", 0x100000, 0, 8, 2.0f, false},
      {"a non-finite position drops it", 0x100000, 0, 9, nan, false},
  };
  for (const Case& c : cases) {
    Net t;
    t.g.store(t.b + k532, c.s532);
    // Whole frames turned into the 1/256 units of the field: 3 gives 768 and is early enough, 4
    // gives 1024 and is too late.
    t.g.store(t.b + kMotionFrame, c.frames * 256);
    t.g.store(t.b + kHoldLink, t.a);
    t.g.store(t.b + k548, 0x80000 | 0x1800);
    t.g.store(t.a + kLanded, c.landed);
    t.recordf(28, c.x);
    t.record(40, 0x2000);
    t.record(0, 0xFFFFFFFF);
    t.recordf(4, 0.25f);
    t.record(44, 9);
    // Here the answer does tell applied from dropped: 0 for a record that had no effect, unlike
    // ChrNetApplyState, which answers 1 in both cases.
    EXPECT_EQ(t.g.call(symbols::sym_ChrNetTakeHeld, {t.b, kNetRecord}), c.applied ? 1u : 0u) << c.name;
    EXPECT_EQ(t.g.real(t.b + kPosition), c.applied ? 2.0f : 0.0f) << c.name;
    // Bits 11 to 20 of the reaction word stay the fighter's own; the others come from the record.
    EXPECT_EQ(t.g.load(t.b + k548), c.applied ? (0xFFE007FFu | 0x81800u) : 0x81800u) << c.name;
    EXPECT_EQ(t.g.real(t.b + kForwardChange), c.applied ? 0.25f : 0.0f) << c.name;
  }
}

TEST(NetRecords, LinksTakeTheNamedPlayersAndDropIndicesOutOfRange) {
  struct Case {
    const char* name;
    int8_t links[5];  // target, hit link, hold link, grab link, holder
    bool applied;
  };
  const Case cases[] = {
      {"target 1, holder 1, the others none", {1, -1, -1, -1, 1}, true},
      {"a player byte of 4 drops the record", {1, -1, 4, -1, 1}, false},
  };
  for (const Case& c : cases) {
    Net t;
    const auto byte = [&c](int i) { return static_cast<u32>(static_cast<uint8_t>(c.links[i])); };
    // For links {1, -1, -1, -1, 1} this word is 0x01010000 and the next 0x01FFFFFF.
    t.record(0, 0x00010000u | byte(0) << 24);  // kind 0, player 0, the mirror flag, the first link
    t.record(4, byte(1) | byte(2) << 8 | byte(3) << 16 | byte(4) << 24);
    EXPECT_EQ(t.g.call(symbols::sym_ChrNetTakeLinks, {t.a, kNetRecord}), c.applied ? 1u : 0u) << c.name;
    // In the second row the target byte is valid and comes before the bad one, yet the target
    // stays 0: a bad player byte leaves nothing half applied.
    EXPECT_EQ(t.g.load(t.a + kTarget), c.applied ? t.b : 0u) << c.name;
    EXPECT_EQ(t.g.load(t.a + kHitLink), 0u) << c.name;
    EXPECT_EQ(t.g.load(t.a + kHolder), c.applied ? t.b : 0u) << c.name;
    EXPECT_EQ(t.g.load(t.a + kState) & 0x200000, c.applied ? 0x200000u : 0u) << c.name;
  }
}

TEST(NetRecords, AnActionIsRequestedWhenNewAndRejectedOutsideTheRound) {
  struct Case {
    const char* name;
    u32 rounds, s532;
    // The answer is 2 for a requested action, 1 for one that is only noted and -1 for a rejected
    // one.
    int32_t current, action, detail, answer;
  };
  const Case cases[] = {
      {"a new action is requested", 0x1, 0, 5, 30, 0, 2},
      {"the same action is only noted", 0x1, 0, 30, 30, 0, 1},
      {"detail -2 requests the same action", 0x1, 0, 30, 30, -2, 2},
      {"in a hold actions 64-111 are not requested", 0x1, 0x100000, 5, 64, 0, 1},
      {"before the round runs it is rejected", 0x0, 0, 5, 30, 0, -1},
      {"a held throw rejects it", 0x1, 0x2000000, 5, 30, 0, -1},
  };
  for (const Case& c : cases) {
    Net t;
    t.g.store(t.g.battle(kRoundFlags), c.rounds);
    t.g.store(t.a + k532, c.s532);
    t.g.store(t.a + kAction, static_cast<u32>(c.current));
    t.g.store(t.a + kRequested, static_cast<u32>(-1));
    t.record(0, static_cast<u32>(c.action));
    t.record(4, static_cast<u32>(c.detail));
    const int32_t answer = static_cast<int32_t>(t.g.call(symbols::sym_ChrNetTakeAction, {t.a, kNetRecord}));
    EXPECT_EQ(answer, c.answer) << c.name;
    // Only answer 2 writes the request and sets state 0x400. Answer 1 still records the received
    // action, as the last check shows, so action 64 during a hold is remembered without being
    // started.
    EXPECT_EQ(t.g.sload(t.a + kRequested), c.answer == 2 ? c.action : -1) << c.name;
    EXPECT_EQ(t.g.load(t.a + kState) & 0x400, c.answer == 2 ? 0x400u : 0u) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kNetAction), c.answer > 0 ? c.action : 0) << c.name;
  }
}

TEST(NetRecords, APositionKeepsTheOwnHeightWithoutARequestAndIsIgnoredInAHold) {
  struct Case {
    const char* name;
    u32 s532;
    // Stands for the answer of ChrNetTakeAction: 2 takes the message's height, 1 keeps the
    // fighter's own.
    int32_t taken;
    float y;
  };
  const Case cases[] = {
      {"requested: the message's height", 0, 2, 3.0f},
      {"only noted: the own height", 0, 1, 0.5f},
      {"in a hold: nothing changes", 0x100000, 2, 0.5f},
  };
  for (const Case& c : cases) {
    Net t;
    t.g.store(t.a + k532, c.s532);
    t.g.storef(t.a + kPosition + 4, 0.5f);
    t.g.store(t.a + kRequested, 30);
    t.recordf(0, 1.0f), t.recordf(4, 3.0f), t.recordf(8, -1.0f), t.record(12, 0x1000);
    t.g.call(symbols::sym_ChrNetTakePosition, {t.a, kNetRecord, static_cast<u32>(c.taken)});
    EXPECT_EQ(t.g.real(t.a + kPosition + 4), c.y) << c.name;
    // Keeping the own height does not hold back the facing: the row that is only noted still turns
    // to 0x1000. The hold row keeps both.
    EXPECT_EQ(t.g.load(t.a + kFacing), c.s532 != 0 ? 0u : 0x1000u) << c.name;
  }
}

TEST(NetRecords, TheVitalsRecordRoundTripsBetweenTwoFighters) {
  Net t;
  t.g.store(t.a + kDamage, 300), t.g.store(t.a + kComboDamage, 120), t.g.storef(t.a + kGauge, 1.25f);
  // The two reaction words differ so that their parts can be told apart: 0x400000 travels to b,
  // a's 0x4000 does not, and b keeps its own 0x800, which makes 0x400800.
  t.g.store(t.a + k548, 0x400000 | 0x4000), t.g.store(t.b + k548, 0x800), t.g.store(t.a + kBoostActive, 1), t.g.store(t.a + kBoostTimer, 90);
  t.g.call(symbols::sym_ChrBuildVitalsRecord, {t.a, kNetRecord});
  EXPECT_EQ(t.g.load(kNetRecord + 28), 1u);  // the boost byte, bytes 29-31 zero
  // Needed before the record is taken, because received damage and gauge are limited by the
  // receiver's maximum life and maximum gauge.
  t.g.store(t.b + kMaxLife, 1000), t.g.storef(t.b + kGaugeMax, 3.0f);
  EXPECT_EQ(t.g.call(symbols::sym_ChrNetTakeVitals, {t.b, kNetRecord}), 1u);
  EXPECT_EQ(t.g.load(t.b + kDamage), 300u);
  EXPECT_EQ(t.g.load(t.b + kComboDamage), 120u);
  EXPECT_EQ(t.g.real(t.b + kGauge), 1.25f);
  EXPECT_EQ(t.g.load(t.b + k548), 0x400800u);  // its own reaction kind kept
  // b starts without damage, so 300 is a rise and raises the bit.
  EXPECT_EQ(t.g.load(t.b + k540) & 0x400, 0x400u);  // the damage rose
  EXPECT_EQ(t.g.load(t.b + kBoostTimer), 90u);
}

TEST(NetRecords, ReceivedVitalsAreClampedOrDropped) {
  struct Case {
    const char* name;
    int32_t damage;
    float gauge;
    u32 answer;
    int32_t damage_after;
    float gauge_after;
    bool defeated;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // With a maximum life of 1000 and a maximum gauge of 3, damage 5000 becomes 1000 and defeats,
  // -50 becomes 0, and a gauge of 7 becomes 3. An infinite gauge is not clamped: the whole record
  // is dropped, so its valid damage of 200 is not taken either.
  const Case cases[] = {
      {"in range", 200, 1.0f, 1, 200, 1.0f, false},
      {"the gauge past its maximum", 200, 7.0f, 1, 200, 3.0f, false},
      {"damage past the maximum life defeats at it", 5000, 0.0f, 1, 1000, 0.0f, true},
      {"negative damage is none", -50, 0.0f, 1, 0, 0.0f, false},
      {"an infinite gauge drops the record", 200, inf, 0, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    Net t;
    t.g.store(t.b + kMaxLife, 1000), t.g.storef(t.b + kGaugeMax, 3.0f);
    t.record(0, static_cast<u32>(c.damage));
    t.recordf(8, c.gauge);
    EXPECT_EQ(t.g.call(symbols::sym_ChrNetTakeVitals, {t.b, kNetRecord}), c.answer) << c.name;
    EXPECT_EQ(t.g.sload(t.b + kDamage), c.damage_after) << c.name;
    EXPECT_EQ(t.g.real(t.b + kGauge), c.gauge_after) << c.name;
    EXPECT_EQ((t.g.load(t.b + kState) & 0x1000) != 0, c.defeated) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
