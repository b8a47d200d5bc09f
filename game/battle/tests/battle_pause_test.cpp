// The battle's pause: START, the held bits and training's SELECT, the resume delay, the
// modes that cannot pause, and the human fighters' pads merged into the battle pad.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kPauseAllowed = 0x10, kTrainingMenu = 0x08000000u;
constexpr u32 kPadBytes = 104, kButtons = 0x10, kPressed = 0x14, kSummary = 4 * kPadBytes;
constexpr u32 kStart = 0x8, kSelect = 0x1;
constexpr u32 kPadIndex = 8;

// The pad records lie back to back, 104 bytes each. Index 4, the one after pads 0 to 3, is the
// battle pad, so pad(4, kPressed) is the block's start + 416 + 20.
u32 pad(u32 i, u32 offset) { return symbols::sym_GamePads + kPadBytes * i + offset; }
u32 pause_word(u32 offset) { return symbols::sym_GamePause + offset; }

// The battle pad's pressed and held words for one step each; the pause values.
std::vector<int32_t> run(BattleGuest& g, const std::vector<std::pair<u32, u32>>& steps) {
  std::vector<int32_t> values;
  for (const auto& [pressed, held] : steps) {
    // Both words are written again before each call, because the step can rewrite the battle pad
    // and a step of {0, 0} has to mean that nothing is pressed or held.
    g.store(pad(4, kPressed), pressed);
    g.store(pad(4, kButtons), held);
    values.push_back(static_cast<int32_t>(g.call(symbols::sym_BtlPauseStep, {})));
  }
  return values;
}

struct PauseCase {
  const char* name;
  int32_t mode;
  u32 battle_flags;
  std::vector<std::pair<u32, u32>> steps;
  std::vector<int32_t> values;
  u32 flags_after;
};

TEST(BattlePause, PauseSequences) {
  // In the first sequence the second START comes at the third call. That call and the four after
  // it still return 15, and only the eighth returns 0.
  const PauseCase cases[] = {
      {"START pauses, START resumes after four calls of 15", 6, kPauseAllowed,
       {{kStart, 0}, {0, 0}, {kStart, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
       {15, 15, 15, 15, 15, 15, 15, 0}, kPauseAllowed},
      {"the held high bits pause", 6, kPauseAllowed, {{0, 0x40000000u}, {0, 0}}, {15, 15}, kPauseAllowed},
      {"the silent held bit pauses", 6, kPauseAllowed, {{0, 0x80000000u}}, {15}, kPauseAllowed},
      {"without flag 0x10 nothing pauses", 6, 0, {{kStart, 0}, {kStart, 0x40000000u}}, {0, 0}, 0},
      {"wireless play never pauses", 7, kPauseAllowed, {{kStart, 0}, {kStart, 0}}, {0, 0}, kPauseAllowed},
      {"SELECT pauses training from its menu", 8, kPauseAllowed, {{kSelect, 0}, {0, 0}}, {15, 15},
       kPauseAllowed | kTrainingMenu},
      {"SELECT outside training does not", 6, kPauseAllowed, {{kSelect, 0}}, {0}, kPauseAllowed},
      {"a resume clears the training menu mark", 8, kPauseAllowed, {{kSelect, 0}, {kStart, 0}}, {15, 15},
       kPauseAllowed},
  };
  for (const PauseCase& c : cases) {
    // A new guest for each case keeps one case's pause value and resume delay out of the next.
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kBattleFlags), c.battle_flags);
    EXPECT_EQ(run(g, c.steps), c.values) << c.name;
    // The whole flag word is compared. SELECT in mode 8 must leave 0x08000010, the allowed bit
    // with the menu mark added, and a resume must take off the mark alone.
    EXPECT_EQ(g.load(g.battle(kBattleFlags)), c.flags_after) << c.name;
  }
}

TEST(BattlePause, TheLockedPauseAndTheOffSwitch) {
  BattleGuest g;
  g.store(g.battle(kMode), 6);
  g.store(g.battle(kBattleFlags), kPauseAllowed);
  g.store(pause_word(24), 1);
  EXPECT_EQ(run(g, {{kStart, 0}, {kStart, 0}, {kStart, 0}}), (std::vector<int32_t>{15, 15, 15})) << "the hold byte";
  // The low half of word 0 starts at 15 and the word at +4 holds 0xFFFF, which is -1 as a signed
  // halfword. The hold at +24 is still 1, so the negative mask has to win over it and bring the
  // value to 0.
  g.store(pause_word(0), 0x0000000Fu);
  g.store(pause_word(4), 0xFFFF);
  EXPECT_EQ(run(g, {{kStart, 0}}), (std::vector<int32_t>{0})) << "a negative toggle mask";
  EXPECT_EQ(g.load(pause_word(0)) & 0xFFFF, 0u);
}

TEST(BattlePause, OnlyHumanFightersPadsReachTheBattlePad) {
  for (const bool cpu : {false, true}) {
    BattleGuest g;
    g.store(g.battle(kMode), 6);
    g.store(g.battle(kBattleFlags), kPauseAllowed);
    // The sequences above set neither this flag nor add a fighter, and there the battle pad counts
    // as stored.
    g.store(g.battle(kRoundFlags), 0x2);
    g.add(0, 0);
    const u32 f = g.add(1, 1);
    g.store(f + kPlayer, 1);
    g.store(f + kPadIndex, 1);
    g.store(f + kCpuState, cpu ? 1 : 0);
    g.store(pad(1, kPressed), kStart);
    // START left in the battle pad must not count. With a computer fighter the step returns 0 and
    // the word reads 0, so the human case can get its START only from pad 1.
    g.store(pad(4, kPressed), kStart);
    EXPECT_EQ(g.call(symbols::sym_BtlPauseStep, {}), cpu ? 0u : 15u) << (cpu ? "computer" : "human");
    EXPECT_EQ(g.load(pad(4, kPressed)), cpu ? 0u : kStart) << "the battle pad starts cleared";
  }
}

}  // namespace
}  // namespace battle_test
