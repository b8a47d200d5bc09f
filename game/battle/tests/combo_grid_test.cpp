// Combo survival and the per-frame combo check over every combination of the victim's status
// bits they read, against a model of the rules.
#include <gtest/gtest.h>

#include <cstddef>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kJuggledHits = 11156, kBaseSlotFlagsB = 740 + 20;
constexpr u32 kComboDropped = 0x100000;  // the attacker's +540

// One status bit of the victim (or of the fighter that last hit it): its word and value.
struct Bit {
  u32 offset, value;
};
enum : std::size_t {
  kStopped, kKeepAlways, kHitNow, kJuggled, kInReaction, kLaunchedState, kLaunchHold, kHolderHolds, kDown,
  kAirborne, kFlagsB4000, kThrown, kTumble, kRecovering, kNoGetUp, kGetUpFree, kReactionFree, kCrouching, kGuardState,
  kBits
};
constexpr Bit kVictimBits[kBits] = {
    {kHitStop, 1},      {k532, 0x2000000},  {k540, 0x200},      {kJuggledHits, 1},
    {k532, 0x100000},   {k560, 0x10},       {k556, 0x20},       {0, 0},  // a last hitter with +560 0x20
    {k532, 0x8},        {k540, 0x4},        {kBaseSlotFlagsB, 0x4000}, {k532, 0x200000},
    {k560, 0x4000},     {kRecoveryLock, 1}, {k552, 0x4000000},  {k552, 0x2000000},
    {k548, 0x200000},   {k532, 0x10},       {k532, 0x20000},
};

struct Victim {
  u32 mask;
  bool has(std::size_t b) const { return (mask >> b & 1) != 0; }
  u32 word(u32 offset) const {
    u32 w = 0;
    for (std::size_t b = 0; b < kBits; ++b) {
      if (has(b) && kVictimBits[b].offset == offset) w |= kVictimBits[b].value;
    }
    return w;
  }
  // D +532 0x20000 guards; any other bit outside 0x112F does not; else +552 0x10000100 does not.
  bool can_guard() const {
    if ((word(k532) & 0x20000) != 0) return true;
    if ((word(k532) & ~0x112Fu) != 0) return false;
    return (word(k552) & 0x10000100) == 0;
  }
  bool keeps_combo() const {
    if (has(kStopped) || has(kKeepAlways)) return true;
    if (has(kHitNow)) {
      if (has(kJuggled) && can_guard()) return false;
      if (!has(kInReaction) || !has(kLaunchedState)) return true;
      return has(kLaunchHold);
    }
    if (has(kHolderHolds) && ((word(k532) & 0x18) != 0 || has(kAirborne))) return true;
    if (!has(kInReaction)) return false;
    if (has(kFlagsB4000)) return true;
    if ((word(k532) & 0x600000) == 0 && !has(kTumble) && !has(kRecovering) && !has(kNoGetUp) && has(kDown)) return false;
    if (has(kLaunchedState)) return has(kLaunchHold);
    return !has(kTumble) || has(kGetUpFree) || has(kReactionFree);
  }
  // The combo check's own rule: these states never end the combo, they only mark it dropped.
  bool check_holds() const { return (word(k532) & 0x100008) == 0x100008 || (word(k532) & 0x600000) != 0 || has(kTumble); }
};

TEST(ComboGrid, SurvivalAndTheComboCheckOverEveryVictimState) {
  BattleGuest g;
  const u32 f = g.add(0, 0), v = g.add(1, 1), holder = g.add(2, 0);
  g.store(holder + k560, 0x20);
  int kept = 0, ended = 0, dropped = 0;
  for (u32 mask = 0; mask < (1u << kBits); ++mask) {
    const Victim model{mask};
    for (const Bit& b : kVictimBits) {
      if (b.offset != 0) g.store(v + b.offset, model.word(b.offset));
    }
    g.store(v + kHoldLink, model.has(kHolderHolds) ? holder : 0);
    ASSERT_EQ(g.call(symbols::sym_ChrKeepsCombo, {v}), model.keeps_combo() ? 1u : 0u) << "victim bits " << std::hex << mask;

    g.store(f + kTarget, v);
    g.store(f + kComboHits, 3);
    g.store(f + k540, 0);
    g.call(symbols::sym_ChrComboCheck, {f});
    const bool ends = !model.check_holds() && !model.keeps_combo();
    const bool marks = model.check_holds() && !model.keeps_combo();
    ASSERT_EQ(g.load(f + kComboHits), ends ? 0u : 3u) << "victim bits " << std::hex << mask;
    ASSERT_EQ(g.load(f + k540) & kComboDropped, marks ? kComboDropped : 0u) << "victim bits " << std::hex << mask;
    kept += !ends && !marks, ended += ends, dropped += marks;
  }
  // Every outcome is met many times over the grid.
  EXPECT_GT(kept, 1000);
  EXPECT_GT(ended, 1000);
  EXPECT_GT(dropped, 1000);
}

}  // namespace
}  // namespace battle_test
