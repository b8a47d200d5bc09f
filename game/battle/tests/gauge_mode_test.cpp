// The gauge mode that spends the gauge: its start with the draining status slot, its end with
// the gain lock and the battle event, and the checks that end it once the gauge is spent.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Drives the gauge mode through its whole life on a fresh GaugeField per case. Starting sets one
// mode bit in +560 and adds a status slot with a negative drain; ending clears both and sets the
// gain lock to 60. The mode ends by a direct call, by the check or by the gauge step, and the
// tests tell a real end by the bit together with the lock or the slot.
constexpr u32 kModeA = 0x10000, kModeB = 0x8000, kGainLock = 11244, kMatched = 10808;
constexpr u32 kSlotFlags = 0, kSlotDrain = 28;  // of a status slot
constexpr u32 kGaugeSlot = 1, kEndEvent = 15;
constexpr u32 kSysMessage = 0x170;              // GameSysWork's message words

// A fighter of team 0 with a full gauge and an opponent of team 1.
struct GaugeField {
  // Must stay declared before f and o, because members are initialised in declaration order and
  // both initialisers call g.add.
  BattleGuest g;
  u32 f = g.add(0, 0), o = g.add(1, 1);
  GaugeField() {
    g.storef(f + kGaugeMax, 3.0f);
    g.storef(f + kGauge, 3.0f);
    g.store(f + kTarget, o);
  }
  // Returns the slot's guest address, or 0 when the fighter has no slot of this kind; the tests
  // use that 0 to see that the mode left nothing behind.
  u32 gauge_slot() { return g.call(symbols::sym_ChrStatusFind, {f, kGaugeSlot}); }
  // Mode 1 sets kModeA and mode 0 sets kModeB.
  void start(u32 m) { g.call(symbols::sym_ChrStartGaugeMode, {f, m}); }
};

TEST(GaugeMode, StartingAddsTheDrainingSlotAndCutsTheOpponentsJuggles) {
  struct Case {
    u32 m, bit;
    float drain;
    u32 juggles, juggles_after;
  };
  // The opponent's juggles are capped at 2, not set to 2: 5 and 3 come down to 2, while 2 and 0
  // stay as they are.
  for (const Case& c : {Case{1, kModeA, -0.0125f, 5, 2}, Case{0, kModeB, -0.01f, 3, 2}, Case{1, kModeA, -0.0125f, 2, 2},
                        Case{0, kModeB, -0.01f, 0, 0}}) {
    GaugeField d;
    d.g.store(d.o + kJuggles, c.juggles);
    d.start(c.m);
    EXPECT_EQ(d.g.load(d.f + k560), c.bit) << "mode " << c.m;
    const u32 slot = d.gauge_slot();
    ASSERT_NE(slot, 0u) << "mode " << c.m;
    EXPECT_EQ(d.g.load(slot + kSlotFlags) & 0x800, 0x800u) << "mode " << c.m;
    EXPECT_EQ(d.g.real(slot + kSlotDrain), c.drain) << "mode " << c.m;
    EXPECT_EQ(d.g.load(d.o + kJuggles), c.juggles_after) << "mode " << c.m << " juggles " << c.juggles;
  }
  GaugeField d;
  // The bit is set by hand without a slot, so finding no slot after start(1) proves that the call
  // returned before adding one.
  d.g.store(d.f + k560, kModeB);
  d.g.store(d.o + kJuggles, 5);
  d.start(1);
  EXPECT_EQ(d.g.load(d.f + k560), kModeB) << "already in gauge mode";
  EXPECT_EQ(d.gauge_slot(), 0u);
  EXPECT_EQ(d.g.load(d.o + kJuggles), 5u);
}

TEST(GaugeMode, EndingLocksTheTeamsGainsAndPostsTheEvent) {
  GaugeField d;
  const u32 partner = d.g.add(2, 0);
  d.g.call(symbols::sym_ChrEndGaugeMode, {d.f});
  EXPECT_EQ(d.g.load(d.f + kGainLock), 0u) << "not in gauge mode: nothing";
  d.start(1);
  // The filler makes the three expected zeros meaningful: all five words must be written, not just
  // the first two.
  for (u32 w = 0; w < 5; ++w) d.g.store(symbols::sym_GameSysWork + kSysMessage + 4 * w, 0xEEEE);
  d.g.call(symbols::sym_ChrEndGaugeMode, {d.f});
  EXPECT_EQ(d.g.load(d.f + k560), 0u);
  EXPECT_EQ(d.g.load(d.f + kGainLock), 60u);
  EXPECT_EQ(d.gauge_slot(), 0u) << "the draining slot is cleared";
  const u32 want[] = {kEndEvent, d.g.load(d.f + kSlot), 0, 0, 0};
  for (u32 w = 0; w < 5; ++w)
    EXPECT_EQ(d.g.load(symbols::sym_GameSysWork + kSysMessage + 4 * w), want[w]) << "word " << w;
  // The lock was set on f, yet the partner's gain is refused, so the gain looks at the whole team
  // and not only at the fighter that receives it.
  d.g.call(symbols::sym_add_gauge_bits, {partner, bits(0.5f)});
  EXPECT_EQ(d.g.real(partner + kPendingGauge), 0.0f) << "the lock refuses the team's gains";
  d.g.call(symbols::sym_add_gauge_bits, {d.o, bits(0.5f)});
  EXPECT_FLOAT_EQ(d.g.real(d.o + kPendingGauge), 0.5f) << "the other team still gains";
}

TEST(GaugeMode, TheCheckEndsTheModeWhenTheGaugeIsSpentOrTheSlotIsGone) {
  struct Case {
    const char* name;
    float gauge;
    bool slot_cleared;
    u32 s556, s540, matched;
    bool ends;
    u32 s556_after;
  };
  const Case cases[] = {
      {"gauge left", 0.5f, false, 0, 0, 0, false, 0},
      {"gauge spent", 0.0f, false, 0, 0, 0, true, 0},
      {"slot gone", 0.5f, true, 0, 0, 0, true, 0},
      {"+556 0x200 is only cleared", 0.0f, false, 0x200, 0, 0, false, 0},
      {"+540 0x200000 with +10808 0x8 keeps it", 0.0f, false, 0, 0x200000, 0x8, false, 0},
      {"+540 0x200000 alone does not", 0.0f, false, 0, 0x200000, 0, true, 0},
      {"+10808 0x8 alone does not", 0.0f, true, 0, 0, 0x8, true, 0},
  };
  for (const Case& c : cases) {
    GaugeField d;
    d.start(0);
    // Written after start, so the mode begins with the full gauge of the fixture and only the
    // check sees the lowered one.
    d.g.storef(d.f + kGauge, c.gauge);
    if (c.slot_cleared) d.g.call(symbols::sym_ChrStatusClear, {d.gauge_slot()});
    d.g.store(d.f + k556, c.s556);
    d.g.store(d.f + k540, c.s540);
    d.g.store(d.f + kMatched, c.matched);
    d.g.call(symbols::sym_ChrCheckGaugeMode, {d.f});
    EXPECT_EQ(d.g.load(d.f + k560), c.ends ? 0u : kModeB) << c.name;
    EXPECT_EQ(d.g.load(d.f + kGainLock), c.ends ? 60u : 0u) << c.name;
    // The 0x200 row expects 0 here: the bit spares the mode for one check and is used up by it,
    // even with the gauge at 0.
    EXPECT_EQ(d.g.load(d.f + k556), c.s556_after) << c.name;
  }
}

TEST(GaugeMode, TheGaugeStepEndsTheModeBelowAThousandthUnlessHeld) {
  struct Case {
    const char* name;
    float gauge, pending;
    u32 s532, s556;
    bool ends;
  };
  // The first row survives with 0.0015 although the slot's drain is -0.0125, so the step does not
  // take that drain off before its test. The pending gauge does count first: 0.5 - 0.5 leaves 0
  // and ends the mode. Bit 0x2000 of +532 holds a spent mode, and 0x400 of +556 overrides that
  // hold.
  const Case cases[] = {
      {"a thousandth left", 0.0015f, 0.0f, 0, 0, false},
      {"below a thousandth counts as spent", 0.0009f, 0.0f, 0, 0, true},
      {"the step's cost spends it", 0.5f, -0.5f, 0, 0, true},
      {"+532 0x2000 holds the mode", 0.0f, 0.0f, 0x2000, 0, false},
      {"+556 0x400 ends it even so", 0.0f, 0.0f, 0x2000, 0x400, true},
  };
  for (const Case& c : cases) {
    GaugeField d;
    d.start(1);
    d.g.storef(d.f + kGauge, c.gauge);
    d.g.storef(d.f + kPendingGauge, c.pending);
    d.g.store(d.f + k532, c.s532);
    d.g.store(d.f + k556, c.s556);
    d.g.call(symbols::sym_BtlGaugeStep, {d.f});
    EXPECT_EQ(d.g.load(d.f + k560), c.ends ? 0u : kModeA) << c.name;
    EXPECT_EQ(d.gauge_slot() == 0, c.ends) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
