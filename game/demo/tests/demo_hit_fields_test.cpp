// The hit resolution's fields frame by frame around the test disc's hits, against the rules
// for the demo's attacks: a guarded punch, the punch and jab, the sweep's knock-down, and the
// clash of the pad's punch with the computer's. The attacks carry no flag bits and meet a
// defender that is neither attacking nor in the air, so no counter, catch or front turn
// enters: the model below is the resolution's rules for such an attack, fed by the attack set
// read from the guest. Each dump is taken after the frame's battle step and the fighters'
// scripts; the damage a hit resolved lands on the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "demo_moves_play.h"

namespace {

using demo_memory::UserMemory;
using namespace demo_moves;

// +540 of the attacker (landed: 0x80 and 0x40) and of the defender (hit: 0x2000000 and the
// recovery mark 0x400; the demo's script clears the landed-hit mark 0x200 the same frame).
constexpr uint32_t kAttackerLanded = 0xC0, kDefenderHit = 0x2000400, kLandedBit = 0x40, kRecoveryMark = 0x400;
// The defender's +540 of a guarded hit (guarded 0x100, the guard's 0x800) when it guards by
// the input's direction, not a guard state.
constexpr uint32_t kGuardedByInput = 0x900;
constexpr uint32_t kStandingGuardState = 0x40000;  // +532
constexpr int kEqualClashStop = 5;

// The strength's, the height's and the ground reaction kind's bits of the reaction word.
uint32_t reaction_word(const HitVolumeSet& s) {
  const uint32_t strength = s.strength == 2 || s.strength == 3 ? 0x4 : s.strength == 0 ? 0x1 : 0x2;
  const uint32_t height = s.height_class == 2 ? 0x20 : s.height_class == 1 ? 0x10 : 0x8;
  const int32_t k = s.reactions[0];
  const uint32_t kind = k == 1 ? 0x100 : k >= 2 && k <= 10 ? 0x800u << (k - 2) : 0;
  return strength | height | kind;
}

int32_t level_of(uint32_t word) { return (word & 0x4) != 0 ? 2 : (word & 0x2) != 0 ? 1 : (word & 0x1) != 0 ? 0 : -1; }

// Guard stun frames by level (11, 8, 6 strong to weak) plus the set's guard stun.
int32_t guard_stun_frames(const HitVolumeSet& s, int32_t level) {
  const int32_t frames = (level == 2 ? 11 : level == 1 ? 8 : 6) + s.stun[2];
  return std::max(frames, 0);
}

// The damage of a hit on a defender that has taken `hits` of the combo: the attack value (the
// free battle's rates and both fighters' factors are 1), each earlier hit scaling it by the
// combo scale times the set's decay, truncated; at least a tenth of the value and 1.
int32_t hit_damage(const HitVolumeSet& s, float combo_scale, int32_t hits) {
  int32_t damage = s.attack_value;
  for (int32_t i = 0; i < hits; ++i)
    damage = static_cast<int32_t>(combo_scale * (static_cast<float>(damage) * s.combo_decay));
  return std::max({damage, s.attack_value / 10, 1});
}

// A field of fighter `f` in the dump `m`.
#define FIELD(type, name) field<type>(m, f, offsetof(FighterObject, name))

HitVolumeSet attack_set(const UserMemory& m, uint32_t f) { return FIELD(HitVolumeSet, attack_set); }
uint32_t word_548(const UserMemory& m, uint32_t f) { return status(m, f, kFighterStatus548); }

struct HitRun {
  Frames frames;
  int first;
  uint32_t pad, computer;
  const UserMemory& frame(int n) const { return frames.at[static_cast<std::size_t>(n - first)]; }
  int last() const { return first + static_cast<int>(frames.at.size()) - 1; }
};

HitRun play_hits(const std::string& presses, int first, int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(first + i);
  HitRun r{play(presses, numbers), first, 0, 0};
  const auto [pad, computer] = demo_memory::battle_fighters(r.frames.at.front());
  r.pad = pad;
  r.computer = computer;
  return r;
}

// The first frame from `from` whose reaction word on `defender` is not `before`; -1 none.
int resolved_at(const HitRun& r, uint32_t defender, int from, uint32_t before) {
  for (int n = from; n <= r.last(); ++n)
    if (word_548(r.frame(n), defender) != before) return n;
  return -1;
}

// A landed hit of `attacker` on `defender` resolved at frame `n`: the reaction word, both
// result words, the height and recovery lock of a flight the set does not carry, the
// knockback's change, the stun, no hit-stop requested (the set asks none), the combo counted,
// then the next frame the damage landed and, the demo's defender not being held in a
// reaction, the combo ended on both sides.
void expect_landed(const HitRun& r, uint32_t attacker, uint32_t defender, int n, int32_t damage_before,
                   int32_t taken_before) {
  ASSERT_LT(n + 1, r.last());
  const UserMemory& m = r.frame(n);
  const HitVolumeSet s = attack_set(m, attacker);
  ASSERT_EQ(s.flags_a | s.flags_b, 0u) << "the model holds for attacks without flag bits";
  ASSERT_LE(s.hit_stop, 0);
  const uint32_t word = reaction_word(s);
  uint32_t f = defender;
  EXPECT_EQ(word_548(m, f), word) << std::hex << word_548(m, f);
  EXPECT_EQ(flags_540(m, attacker) & kAttackerLanded, kAttackerLanded);
  EXPECT_EQ(flags_540(m, f) & (kDefenderHit | kGuarded), kDefenderHit) << std::hex << flags_540(m, f);
  EXPECT_EQ(FIELD(float, trajectory_rise), s.value_152);
  EXPECT_EQ(FIELD(int32_t, recovery_lock), s.value_248);
  EXPECT_EQ(FIELD(float, speed_forward_change), s.knockback[1]);
  EXPECT_EQ(FIELD(int32_t, guard_stun), std::max(s.stun[0], 0));
  EXPECT_EQ(FIELD(int32_t, combo_taken[0]), taken_before + 1);
  EXPECT_EQ(FIELD(int32_t, stop_counter_b), 0);
  f = attacker;
  EXPECT_EQ(FIELD(int32_t, combo_hits), taken_before + 1);
  EXPECT_EQ(FIELD(int32_t, stop_counter_b), 0);
  EXPECT_EQ(damage(m, defender), damage_before) << "not yet";

  const UserMemory& next = r.frame(n + 1);
  const float scale = field<float>(m, attacker, offsetof(FighterObject, combo_scale));
  EXPECT_EQ(damage(next, defender), damage_before + hit_damage(s, scale, taken_before));
  EXPECT_EQ(field<int32_t>(next, attacker, offsetof(FighterObject, combo_hits)), 0);
  EXPECT_EQ(field<int32_t>(next, defender, offsetof(FighterObject, combo_taken)), 0);
  EXPECT_EQ(word_548(next, defender), word) << "the word stays till the next hit";
}

// A guarded hit of `attacker` on `defender` resolved at frame `n`: the reaction word as for a
// hit, the attacker's result word guarded and not landed, the guard push's change (level 0:
// the set's factor), no combo; from then on guard stun frames by level, no damage added (no
// chip), no hit-stop. The attacker's result word is its last one with the guarded bit (the
// demo's scripts never clear its landed bit 0x40, which the resolution then reads as a hit
// landed). Returns the defender's +540 at `n`, whose rule depends on its state.
uint32_t expect_guarded(const HitRun& r, uint32_t attacker, uint32_t defender, int n) {
  const UserMemory& m = r.frame(n);
  const HitVolumeSet s = attack_set(m, attacker);
  EXPECT_EQ(s.flags_a | s.flags_b, 0u) << "the model holds for attacks without flag bits";
  const uint32_t word = reaction_word(s);
  const uint32_t f = defender;
  EXPECT_EQ(word_548(m, f), word) << std::hex << word_548(m, f);
  const uint32_t attacker_before = flags_540(r.frame(n - 1), attacker);
  EXPECT_EQ(flags_540(m, attacker), attacker_before | kGuarded) << std::hex << attacker_before;
  EXPECT_EQ(FIELD(float, speed_forward_change), s.guard_push[1]);
  EXPECT_EQ(FIELD(int32_t, combo_taken[0]), 0);
  const int32_t damage_before = damage(m, f);
  for (int after = n; after <= r.last(); ++after) {
    const UserMemory& a = r.frame(after);
    EXPECT_EQ(field<int32_t>(a, f, offsetof(FighterObject, guard_stun_frames)), guard_stun_frames(s, level_of(word)))
        << after;
    EXPECT_EQ(damage(a, f), damage_before) << after;
    EXPECT_EQ(field<int32_t>(a, f, offsetof(FighterObject, stop_counter_b)), 0) << after;
    EXPECT_EQ(field<int32_t>(a, attacker, offsetof(FighterObject, combo_hits)), 0) << after;
  }
  return flags_540(m, f);
}

// The computer's punch guarded by holding back: before it nothing guarded; the defender's
// result word is the guard's own (guarded and the guard's bit), since it guards by the input's
// direction, not in a guard state.
TEST(DemoHitFields, APunchGuardedByHoldingBackFrameByFrame) {
  const HitRun r = play_hits(",8420-9500:LEFT", 452, 8);
  ASSERT_TRUE(r.pad != 0 && r.computer != 0);
  const int n = resolved_at(r, r.pad, r.first, 0);
  ASSERT_GE(n, r.first + 1) << "resolved within the dumped frames";
  for (int before = r.first; before < n; ++before) {
    EXPECT_EQ(flags_540(r.frame(before), r.pad) & kGuarded, 0u) << before;
    EXPECT_EQ(field<int32_t>(r.frame(before), r.pad, offsetof(FighterObject, guard_stun_frames)), 0) << before;
  }
  EXPECT_EQ(expect_guarded(r, r.computer, r.pad, n), kGuardedByInput);
  EXPECT_EQ(damage(r.frame(n), r.pad), 0);
}

// The sweep knocks the computer down; the punch thrown as it gets up meets it in its standing
// guard state, where the resolution only adds the guarded bit to the result word it had, and
// the recovery mark 0x400 the pad's result word still holding the sweep's landed bit brings.
TEST(DemoHitFields, APunchGuardedInTheGuardStateFrameByFrame) {
  const HitRun r = play_hits(",8350-8400:TRIANGLE,9600-9650:SQUARE", 520, 11);
  ASSERT_TRUE(r.pad != 0 && r.computer != 0);
  const int n = resolved_at(r, r.computer, r.first, word_548(r.frame(r.first), r.computer));
  ASSERT_GE(n, r.first + 1) << "resolved within the dumped frames";
  EXPECT_NE(status(r.frame(n - 1), r.computer, kFighterStatus532) & kStandingGuardState, 0u);
  const uint32_t before = flags_540(r.frame(n - 1), r.computer);
  const uint32_t recovery = (flags_540(r.frame(n - 1), r.pad) & kLandedBit) != 0 ? kRecoveryMark : 0;
  EXPECT_EQ(expect_guarded(r, r.pad, r.computer, n), before | kGuarded | recovery) << std::hex << before;
}

// Square then square: the punch lands, the next frame the computer's punch meets the pad's
// closed one at an equal level (both weak, no clash event possible): both sets reset and held,
// both fighters stop 5 frames after a one-frame delay, counting down one a frame; the
// computer's punch never lands. Then the jab lands as a new one-hit combo (the first ended):
// full damage, no decay.
TEST(DemoHitFields, ThePunchTheClashAndTheJabFrameByFrame) {
  const HitRun r = play_hits(",8400-8450:SQUARE,8550-8600:SQUARE", 453, 16);
  ASSERT_TRUE(r.pad != 0 && r.computer != 0);
  const int punch = resolved_at(r, r.computer, r.first, 0);
  ASSERT_GE(punch, r.first + 1);
  expect_landed(r, r.pad, r.computer, punch, 0, 0);

  const int clash = punch + 1;
  for (uint32_t f : {r.pad, r.computer}) {
    const UserMemory& m = r.frame(clash);
    EXPECT_EQ(FIELD(int32_t, stop_counter_b), kEqualClashStop);
    EXPECT_EQ(FIELD(int32_t, stop_delay), 1);
    EXPECT_EQ(attack_set(m, f).hits, 0) << "reset";
    for (int k = 0; k <= kEqualClashStop; ++k)
      EXPECT_EQ(field<int32_t>(r.frame(clash + 2 + k), f, offsetof(FighterObject, stop_counter)), kEqualClashStop - k)
          << clash + 2 + k;
  }
  for (uint32_t f : {r.pad, r.computer}) {
    const int32_t level = attack_set(r.frame(punch), f).level;
    EXPECT_TRUE(level != 1 && level != 2) << "no chance of the clash event at level " << level;
  }

  // The jab's word equals the punch's: it is found by the attacker's landed bit.
  int landed = -1;
  for (int n = clash + 1; n <= r.last() && landed < 0; ++n)
    if ((flags_540(r.frame(n), r.pad) & 0x80) != 0) landed = n;
  ASSERT_GT(landed, clash) << "the jab landed within the dumped frames";
  expect_landed(r, r.pad, r.computer, landed, 100, 0);
  for (int n = r.first; n <= r.last(); ++n) EXPECT_EQ(damage(r.frame(n), r.pad), 0) << n;
}

// The sweep: low (height bit 0x20), weak, reaction kind 5 on the ground: the knock-down's word;
// the set carries no flight, so the defender takes the set's height and recovery lock; no
// launch pair; the next frame the damage and the demo's down state, on the ground throughout.
TEST(DemoHitFields, TheSweepsKnockDownFrameByFrame) {
  const HitRun r = play_hits(",8350-8400:TRIANGLE", 449, 12);
  ASSERT_TRUE(r.pad != 0 && r.computer != 0);
  const int n = resolved_at(r, r.computer, r.first, 0);
  ASSERT_GE(n, r.first + 1);
  expect_landed(r, r.pad, r.computer, n, 0, 0);
  const uint32_t word = word_548(r.frame(n), r.computer);
  EXPECT_EQ(word & 0xFC000, 0x4000u) << "kind 5, a knock-down";
  EXPECT_EQ(word & 0x38, 0x20u) << "low";
  const uint32_t f = r.computer;
  const UserMemory& m = r.frame(n);
  EXPECT_EQ(FIELD(float, launch_pair[0]), 0.0f);
  EXPECT_NE(status(r.frame(n + 1), f, kFighterStatus532) & 0x100000, 0u);
  for (int after = n; after <= r.last(); ++after) EXPECT_EQ(y_of(r.frame(after), f), 0.0f) << "no flight, " << after;
}

}  // namespace
