// The tournament's computer-only match query, which the record panel reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2d_guest.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

TEST(ProgMode3Query, ComputerOnlyMatchesOfTheTournament) {
  struct Case {
    std::string name;
    u32 game_mode;
    u32 computer[2];  // the sides' entries
    u32 want;
  };
  // The one row that wants 1 differs from each other row in a single value, so a human on either
  // side or game mode 2 is enough for 0.
  const std::vector<Case> cases = {
      {"both computer-controlled", 3, {1, 1}, 1}, {"side 0 human", 3, {0, 1}, 0},
      {"side 1 human", 3, {1, 0}, 0},             {"outside game mode 3", 2, {1, 1}, 0},
  };
  for (const Case& c : cases) {
    Ui2dGuest g;
    for (u32 side = 0; side < 2; ++side) g.call(symbols::sym_ProgSetEntryComputer, {side, c.computer[side]});
    // The game mode is the word at byte 12 of the battle record, written after both entries are
    // set and just before the query.
    g.store(g.call(symbols::sym_ui2d_battle, {}) + 12, {c.game_mode});
    EXPECT_EQ(g.call(symbols::sym_ProgMode3Query, {0}), c.want) << c.name;
  }
}

}  // namespace
}  // namespace ui2d_test
