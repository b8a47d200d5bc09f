// The hit record of the shots that touch one defender in a frame: the stronger shot's words
// (the later on a tie), the maximums, sums and means, and what a single shot keeps.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

// Shots are laid out from kScratch in steps of 0x1000, so four records fit below this one; a fifth
// would be written over the merged record.
constexpr u32 kMergedRecord = BattleGuest::kScratch + 0x4000;
// Set offsets.
constexpr u32 kReaction = 60, kKnock = 120, kKnockFactor = 124, kGuardFactor = 132, kStunGuard = 112, kParams0 = 136,
              kParams1 = 140, kParams2 = 144, kValue152 = 152, kHitDirection = 176, kTraj = 188, kTrajAlt = 208,
              kHitIds = 228, kHitEffect = 252, kContactId = 628;

// The constants below fill this by position, so a field moved here shifts their values without a
// compile error wherever the types still convert.
struct Shot {
  u32 task, klass, flags_a, flags_b, strength;
  int32_t reaction, stun_guard, hit_stop, damage, traj0, traj1;
  float knock, guard_push, guard_factor, params0, value_152, traj2, traj4, decay;
  float dir[3];
  int32_t ids, effect, contact_id;
};

// One guest with the shots in the order they were put. That order is the index each is merged
// with, so it decides who counts as later on a tie.
struct Merge {
  BattleGuest g;
  std::vector<u32> shots;
  // Writes a full record at the next free place and returns its guest address, so a test can alter
  // it before merge_all reads it.
  u32 put(const Shot& s) {
    const u32 at = BattleGuest::kScratch + 0x1000 * static_cast<u32>(shots.size());
    // The whole 3668-byte record is cleared first, so a set word that Shot has no field for, such
    // as kTraj + 12 or kTrajAlt, reads zero in the source.
    for (u32 i = 0; i < 3668; i += 4) g.store(at + i, 0);
    const u32 set = at + kShotSet;
    g.store(at + kShotTask, s.task);
    g.store(at + kShotClass, s.klass);
    g.store(set + kFlagsA, s.flags_a);
    g.store(set + kFlagsB, s.flags_b);
    g.store(set + kStrength, s.strength);
    g.store(set + kReaction, static_cast<u32>(s.reaction));
    g.store(set + kStunGuard, static_cast<u32>(s.stun_guard));
    g.store(set + kHitStopFrames, static_cast<u32>(s.hit_stop));
    g.store(set + kValue, static_cast<u32>(s.damage));
    g.store(set + kTraj, static_cast<u32>(s.traj0));
    g.store(set + kTraj + 4, static_cast<u32>(s.traj1));
    g.storef(set + kKnock, s.knock);
    g.storef(set + kGuardPush, s.guard_push);
    g.storef(set + kGuardFactor, s.guard_factor);
    g.storef(set + kParams0, s.params0);
    g.storef(set + kValue152, s.value_152);
    g.storef(set + kTraj + 8, s.traj2);
    g.storef(set + kTraj + 16, s.traj4);
    g.storef(set + kDecay, s.decay);
    for (u32 i = 0; i < 3; ++i) g.storef(set + kHitDirection + 4 * i, s.dir[i]);
    g.store(set + kHitIds, static_cast<u32>(s.ids));
    // The second id is always one above the first, so a check of both words can tell whose pair
    // was taken.
    g.store(set + kHitIds + 4, static_cast<u32>(s.ids + 1));
    g.store(set + kHitEffect, static_cast<u32>(s.effect));
    g.store(set + kContactId, static_cast<u32>(s.contact_id));
    shots.push_back(at);
    return at;
  }
  // Merges the shots by ascending index and then finishes once with their number, the divisor of
  // the means. Nothing here clears the merged record beforehand, so what the tests read in it must
  // come from these calls.
  void merge_all() {
    for (u32 i = 0; i < shots.size(); ++i) g.call(symbols::sym_ShotMergeHit, {kMergedRecord, shots[i], i});
    g.call(symbols::sym_ShotMergeFinish, {kMergedRecord, static_cast<u32>(shots.size())});
  }
  u32 r(u32 offset) { return g.load(kMergedRecord + kShotSet + offset); }
  int32_t sr(u32 offset) { return g.sload(kMergedRecord + kShotSet + offset); }
  float fr(u32 offset) { return g.real(kMergedRecord + kShotSet + offset); }
};

// Beside the stronger shot this one holds the larger stun guard, hit stop and kTraj + 16, so a
// maximum can't be mistaken for a word taken from the stronger shot.
const Shot kWeak = {0x111, 0, 0x1, 0x8, 2, 5, 4, 6, 100, 10, 7, 0.5f, 0.1f, 0.7f, 1.0f, 2.0f, 1.0f, 3.0f, 0.9f,
                    {0, 0, 1}, 11, 21, 7};
const Shot kStrong = {0x222, 0x4000, 0x10, 0x2, 3, 9, 1, 2, 50, 5, -3, 0.25f, 0.3f, 0.2f, 2.0f, 0.0f, 3.0f, 2.0f, 0.5f,
                      {1, 0, 0}, 13, 31, 8};

// The weaker shot goes in first, so each word shown as the stronger shot's has replaced one
// already there.
TEST(ShotMerge, TwoShotsTakeTheStrongerOnesWordsAndTheMeansOfTheSums) {
  Merge t;
  t.put(kWeak);
  t.put(kStrong);
  t.merge_all();
  EXPECT_EQ(t.g.load(kMergedRecord + kShotTask), 0x222u) << "the stronger shot's task";
  // Both shots' bits are joined here, 0x1 | 0x10, while the second flag word is replaced: a union
  // there would give 0xA.
  EXPECT_EQ(t.r(kFlagsA), 0x11u);
  EXPECT_EQ(t.r(kFlagsB), 0x2u);
  EXPECT_EQ(t.r(kStrength), 3u);
  // The records hold 11, 12 and 13, 14, so -1 in both words means that neither pair survives.
  EXPECT_EQ(t.sr(kHitIds), -1) << "the stronger shot lends no reaction ids";
  EXPECT_EQ(t.sr(kHitIds + 4), -1);
  EXPECT_EQ(t.sr(kHitEffect), 31);
  EXPECT_EQ(t.sr(kContactId), 8);
  EXPECT_EQ(t.sr(kReaction), 9);
  EXPECT_EQ(t.sr(kStunGuard), 4);
  EXPECT_EQ(t.sr(kHitStopFrames), 6);
  EXPECT_EQ(t.fr(kTraj + 16), 3.0f) << "the larger float";
  EXPECT_EQ(t.sr(kValue), 150) << "damage is summed, not averaged";
  EXPECT_EQ(t.sr(kTraj), 7) << "15 / 2 toward zero";
  // (7 - 3) / 2, so a negative part counts with its sign.
  EXPECT_EQ(t.sr(kTraj + 4), 2);
  EXPECT_FLOAT_EQ(t.fr(kKnock), 0.375f);
  EXPECT_FLOAT_EQ(t.fr(kGuardPush), 0.2f);
  // This is the first shot's value; a sum would give 0.9 and a mean 0.45.
  EXPECT_FLOAT_EQ(t.fr(kGuardFactor), 0.7f) << "the guard push factor is neither summed nor taken";
  EXPECT_FLOAT_EQ(t.fr(kParams0), 1.5f);
  EXPECT_FLOAT_EQ(t.fr(kValue152), 1.0f);
  EXPECT_FLOAT_EQ(t.fr(kTraj + 8), 2.0f);
  // (0, 0, 1) and (1, 0, 0) give (0.5, 0, 0.5), which is not brought back to length 1.
  EXPECT_FLOAT_EQ(t.fr(kHitDirection), 0.5f);
  EXPECT_FLOAT_EQ(t.fr(kHitDirection + 8), 0.5f);
  EXPECT_FLOAT_EQ(t.fr(kDecay), 0.5f) << "lent by flag 0x2 with class flag 0x4000";
  // put never fills the second trajectory, so its five words can only come from the merge; they
  // are compared bit for bit.
  for (u32 i = 0; i < 20; i += 4) EXPECT_EQ(t.r(kTrajAlt + i), t.r(kTraj + i)) << i;
  EXPECT_EQ(t.r(kParams2), t.r(kParams0));
}

TEST(ShotMerge, ATieGoesToTheLaterShotAndThreeAreDividedByThree) {
  Merge t;
  t.put(kWeak);
  t.put(kStrong);
  Shot later = kWeak;
  // Only the strength is raised to tie with kStrong. The flags 0x8, the ids from 11 and the damage
  // of 100 stay those of kWeak, so they show which record won.
  later.task = 0x333, later.strength = 3, later.traj0 = -20, later.dir[0] = 0, later.dir[1] = 1, later.dir[2] = 0;
  t.put(later);
  t.merge_all();
  EXPECT_EQ(t.g.load(kMergedRecord + kShotTask), 0x333u);
  EXPECT_EQ(t.r(kFlagsB), 0x8u);
  EXPECT_EQ(t.sr(kHitIds), 11) << "the later shot lends its ids";
  EXPECT_EQ(t.sr(kHitIds + 4), 12);
  EXPECT_EQ(t.sr(kValue), 250);
  // 10 + 5 - 20 is -5, and rounding down instead of toward zero would give -2.
  EXPECT_EQ(t.sr(kTraj), -1) << "-5 / 3 toward zero";
  EXPECT_FLOAT_EQ(t.fr(kKnock), 1.25f / 3.0f);
  // (0, 0, 1) becomes (0.5, 0, 0.5) and then (0.25, 0.5, 0.25). The last shot weighs half whatever
  // the count, unlike the other means, which divide by three.
  EXPECT_FLOAT_EQ(t.fr(kHitDirection), 0.25f) << "each shot halves the running direction";
  EXPECT_FLOAT_EQ(t.fr(kHitDirection + 4), 0.5f);
  EXPECT_FLOAT_EQ(t.fr(kHitDirection + 8), 0.25f);
  EXPECT_FLOAT_EQ(t.fr(kDecay), 0.5f) << "the last shot lends nothing";
}

TEST(ShotMerge, OneShotIsCopiedWholeAndKeepsItsValues) {
  Merge t;
  const u32 s = t.put(kWeak);
  // Stored after put, which clears the record. It stands for the words the merge has no rule for,
  // which still have to reach the merged record.
  t.g.store(s + 3000, 0x5A5A);
  t.merge_all();
  EXPECT_EQ(t.g.load(kMergedRecord + 3000), 0x5A5Au);
  EXPECT_EQ(t.sr(kTraj), 10);
  EXPECT_FLOAT_EQ(t.fr(kKnock), 0.5f);
  // Even a single shot gets its trajectory copied to the second place, since put left zero there.
  EXPECT_EQ(t.r(kTrajAlt), 10u);
  EXPECT_EQ(t.sr(kHitIds), 11);
}

}  // namespace
}  // namespace battle_test
