// The services the menu widgets read: the frame clock, the fighters' timed states and the
// tournament's computer-only match query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_guest.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr u32 kData = GuestCall::kInput + 0x20000;

TEST(FramesToClock, ThirtyFramesASecondUpTo99_59_99) {
  struct Case {
    int32_t frames;
    std::vector<u32> want;
  };
  // The third value is hundredths of a second: 29 frames over give 29 x 100 / 30 = 96. Counting
  // never gets beyond 96, so a 99 there comes from the cap at 180000 frames and up. A negative
  // count is clamped to zero.
  const std::vector<Case> cases = {
      {0, {0, 0, 0}},          {29, {0, 0, 96}},         {30, {0, 1, 0}},     {1799, {0, 59, 96}},
      {1800, {1, 0, 0}},       {179999, {99, 59, 96}},   {180000, {99, 59, 99}}, {0x7FFFFFFF, {99, 59, 99}},
      {-5, {0, 0, 0}},
  };
  Ui2dGuest g;
  for (const Case& c : cases) {
    g.call(symbols::sym_ui2d_clock, {static_cast<u32>(c.frames), kData});
    EXPECT_EQ((std::vector<u32>{g.load(kData), g.load(kData + 4), g.load(kData + 8)}), c.want) << c.frames;
  }
}

// The timed states are five 8-byte entries from +11644, with the mask in the second word. Entry -1
// asks about all five and 0 to 4 about a single one; 5 and -2 lie outside and answer 0.
TEST(ChrTestTimedState, EntriesOneOrAllAndObjectsWithout) {
  struct Case {
    std::string name;
    u32 state_flags;
    int32_t entry;
    u32 mask, want;
  };
  // Entry 1 holds 0x80000000, entry 4 holds 0x8.
  const std::vector<Case> cases = {
      {"all five", 0, -1, 0x80000000u, 1}, {"the entry that holds it", 0, 1, 0x80000000u, 1},
      {"another entry", 0, 2, 0x80000000u, 0}, {"entry 4", 0, 4, 0x8, 1},
      {"a bit nobody holds", 0, -1, 0x10, 0}, {"entry 5 is none", 0, 5, 0x8, 0},
      {"entry -2 is none", 0, -2, 0x8, 0}, {"an object without timed states", 0x20, -1, 0x80000000u, 0},
  };
  Ui2dGuest g;
  const u32 fighter = kData;
  g.store(fighter + 11644 + 8 * 1 + 4, {0x80000000u});
  g.store(fighter + 11644 + 8 * 4 + 4, {0x8});
  for (const Case& c : cases) {
    // The entries stay filled through all cases, so the case with flag 0x20 shows that the flag
    // alone turns the answer to 0.
    g.store(fighter + 528, {c.state_flags});
    EXPECT_EQ(g.call(symbols::sym_ChrTestTimedState, {fighter, c.mask, static_cast<u32>(c.entry)}), c.want) << c.name;
  }
  EXPECT_EQ(g.call(symbols::sym_ChrTestTimedState, {0, 0x8, static_cast<u32>(-1)}), 0u) << "no fighter";
}

TEST(ProgMode3Query, ComputerOnlyMatchesOfTheTournament) {
  struct Case {
    std::string name;
    u32 game_mode;
    int32_t computer[2];  // -1: the player stands for no entry
    u32 want;
  };
  const std::vector<Case> cases = {
      {"both computer-controlled", 3, {1, 1}, 1}, {"player 0 human", 3, {0, 1}, 0},
      {"player 1 human", 3, {1, 0}, 0},           {"outside game mode 3", 2, {1, 1}, 0},
      {"player 1 without an entry", 3, {1, -1}, 0},
  };
  for (const Case& c : cases) {
    // A new guest for each case keeps the entry pointers and the game mode of one case out of the
    // next.
    Ui2dGuest g;
    const u32 entries = g.call(symbols::sym_ui2d_player_entries, {});
    for (u32 p = 0; p < 2; ++p) {
      const u32 entry = kData + 32 * p;
      g.store(entry + 20, {static_cast<u32>(c.computer[p])});
      // A player without an entry gets a null pointer; the -1 stored at entry + 20 is then out of
      // reach and cannot pass for a computer player.
      g.store(entries + 440 * p + 436, {c.computer[p] < 0 ? 0 : entry});
    }
    g.store(g.call(symbols::sym_ui2d_battle, {}) + 12, {c.game_mode});
    EXPECT_EQ(g.call(symbols::sym_ProgMode3Query, {0}), c.want) << c.name;
  }
}

}  // namespace
}  // namespace ui2d_test
