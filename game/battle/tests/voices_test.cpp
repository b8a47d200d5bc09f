// The voices' random draws by seed, and the drawing tests of the round flags and the display.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kSeedWord = 16;  // GameMath's random seed

u32 next_seed(u32 seed) { return seed * 214013u + 2531011u; }

TEST(Voices, EachVoiceDrawsOnceAndAMutedFighterNotAtAll) {
  struct Case {
    const char* name;
    u32 fn, arg, state;
    u32 draws;
  };
  const Case cases[] = {
      {"a voice group", symbols::sym_ChrPlayVoiceSet, 1, 0, 1},
      {"a group without voices still draws", symbols::sym_ChrPlayVoiceSet, 7, 0, 1},
      {"a muted voice group", symbols::sym_ChrPlayVoiceSet, 0, 0x2000, 0},
      {"a hurt voice", symbols::sym_ChrPlayHurtVoice, 0, 0, 1},
      {"a muted hurt voice", symbols::sym_ChrPlayHurtVoice, 0, 0x2000, 0},
      {"the round voice draws nothing", symbols::sym_ChrPlayRoundVoice, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0), set = BattleGuest::kScratch, table = BattleGuest::kScratch + 0x40;
    g.store(set + 24, table);
    for (u32 i = 0; i < 29; ++i) g.store(table + 4 * i, 0x2000 + i);
    g.store(f + kParamSet, set);
    g.store(f + k548, 2);
    g.store(f + kState, c.state);
    const u32 seed = 12345;
    g.store(symbols::sym_GameMath + kSeedWord, seed);
    if (c.fn == symbols::sym_ChrPlayVoiceSet) {
      g.call(c.fn, {f, c.arg});
    } else {
      g.call(c.fn, {f});
    }
    u32 want = seed;
    for (u32 i = 0; i < c.draws; ++i) want = next_seed(want);
    EXPECT_EQ(g.load(symbols::sym_GameMath + kSeedWord), want) << c.name;
  }
}

TEST(Voices, ShownForIgnoresTheRoundFlagsThatHideAFighter) {
  BattleGuest g;
  const u32 f = g.add(0, 1);
  const u32 display = symbols::sym_GameState + 4 * 20;
  g.store(display, 1);
  EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {f}), 1u);
  g.store(g.battle(32), 0x2000000);  // every team but 0 hidden
  EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {f}), 0u);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x1}), 1u);
  g.store(f + k552, 0x4);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x4}), 0u);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x1}), 1u);
  g.store(display, 2);
  EXPECT_EQ(g.call(symbols::sym_ChrIsShownFor, {f, 0x1}), 0u) << "display mode 2";
  EXPECT_EQ(g.call(symbols::sym_ChrIsVisible, {0}), 0u);
}

}  // namespace
}  // namespace battle_test
