// Which of an attacker's shots may hit a defender: the defender's immunities against the
// shots' attack property bits, paused shots, and fighters outside the attack passes.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "shot_record.h"

namespace battle_test {
namespace {

// Counts how many of one fighter's shots may hit another, changing one obstacle at a time. Targets
// prepares the shot heap, two fighters with their shot lists, and the pool; shot() adds plain
// shots to the attacker and count() asks the game for the total. A case with a single shot
// therefore yields 1 or 0.
constexpr u32 kSetLevel = 100 + 56;

struct Targets {
  BattleGuest g;
  u32 a, d;
  Targets() {
    g.call(symbols::sym_shot_heap_start, {});
    a = g.add(0, 0);
    d = g.add(1, 1);
    for (u32 f : {a, d}) {
      g.call(symbols::sym_shot_list_init, {f});
      g.store(f + kState, 0x2);
    }
    // Zeroed parameters give each new shot no properties of its own, so only the words written in
    // shot() or by a test can change the count.
    for (u32 i = 0; i < 236; i += 4) g.store(kParams + i, 0);
    g.call(symbols::sym_ShotPoolInit, {});
  }
  u32 shot(u32 flags_b = 0, u32 level = 0) {
    const u32 s = g.call(symbols::sym_ShotCreate, {a, 0, 0, 0, 0, kParams});
    g.store(s + kSetFlagsB, flags_b);
    g.store(s + kSetLevel, level);
    return s;
  }
  u32 count() { return g.call(symbols::sym_ShotCountTargets, {a, d}); }
};

TEST(ShotCountTargets, TheDefendersImmunitiesAgainstTheShotsBits) {
  struct Case {
    const char* what;
    u32 flags_b, level, offset, word;
    int32_t character;
    u32 expected;
  };
  // The state cases 0x82 and 0x80002 keep bit 0x2, so their zero comes from the added bit and not
  // from the fighter being outside the passes. Exemptions are paired with their immunity: level 3
  // is stopped by 0x20 unless the shot has 0x2, and shot bit 0x10 moves the special kind from
  // immunity 0x40 to 0x80.
  const Case cases[] = {
      {"nothing in the way", 0, 0, 0, 0, 1, 1},
      {"cannot be targeted (+548 = -1)", 0, 0, k548, 0xFFFFFFFF, 1, 0},
      {"+548 other than -1", 0, 0, k548, 0x7FFFFFFF, 1, 1},
      {"an event lock", 0, 0, kEventLock, 1, 1, 0},
      {"immune to all shots", 0x2000000, 0, k552, 0x1, 1, 0},
      {"immune to non-piercing shots", 0, 0, k552, 0x10, 1, 0},
      {"a piercing shot", 0x2000000, 0, k552, 0x10, 1, 1},
      {"immune to the special kind", 0x8, 0, k552, 0x40, 1, 0},
      {"the other special kind", 0x18, 0, k552, 0x40, 1, 1},
      {"immune to the second special kind", 0x18, 0, k552, 0x80, 1, 0},
      {"+556 bit 0x8", 0, 0, k556, 0x8, 1, 0},
      {"removed", 0, 0, kState, 0x82, 1, 0},
      {"blocking shots", 0, 0, kState, 0x80002, 1, 0},
      {"immune to level 3", 0, 3, k552, 0x20, 1, 0},
      {"a level-3 shot with bit 0x2", 0x2, 3, k552, 0x20, 1, 1},
      {"a level-2 shot", 0, 2, k552, 0x20, 1, 1},
      {"character 87 against bit 0x2", 0x2, 0, 0, 0, 87, 0},
      {"character 90 against bit 0x2000000", 0x2000000, 0, 0, 0, 90, 0},
      {"character 91", 0x2000000, 0, 0, 0, 91, 1},
      {"character 87 against a plain shot", 0, 0, 0, 0, 87, 1},
  };
  for (const Case& c : cases) {
    Targets t;
    t.shot(c.flags_b, c.level);
    // Offset 0 marks a case that changes no defender word; without this test it would overwrite
    // the fighter's first word.
    if (c.offset != 0) t.g.store(t.d + c.offset, c.word);
    t.g.store(t.d + kCharacter, static_cast<u32>(c.character));
    EXPECT_EQ(t.count(), c.expected) << c.what;
  }
}

TEST(ShotCountTargets, PausedShotsAndFightersOutsideThePassesCountNothing) {
  Targets t;
  t.shot();
  const u32 paused = t.shot();
  t.shot();
  t.g.store(paused + kShotPause, 5);
  EXPECT_EQ(t.count(), 2u);
  t.g.store(t.d + kState, 0);
  EXPECT_EQ(t.count(), 0u);
  // The defender is restored first, so the last zero can only come from the attacker's state.
  t.g.store(t.d + kState, 0x2);
  t.g.store(t.a + kState, 0);
  EXPECT_EQ(t.count(), 0u);
}

}  // namespace
}  // namespace battle_test
