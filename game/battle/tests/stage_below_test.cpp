// Whether the stage lies below a fighter: the downward stage query (the floor seen from above,
// its edges widened by 0.1) from the fighter's own position, whatever point the caller names.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "floor_and_wall.h"

namespace battle_test {
namespace {

constexpr u32 kPoint = BattleGuest::kScratch;

TEST(StageBelow, TheAnswerIsTheFightersOwnDownwardQuery) {
  struct Case {
    const char* name;
    float at[3];     // the fighter
    float point[3];  // the point the caller names
    u32 below;
  };
  const Case cases[] = {
      {"over the floor's middle", {0, 1, 0}, {0, 1, 0}, 1},
      {"over the floor near its edge", {4.9f, 3, -4.9f}, {4.9f, 3, -4.9f}, 1},
      {"beside the wall, over the floor", {1.9f, 4, 0}, {1.9f, 4, 0}, 1},
      {"past the floor's edge", {6, 1, 0}, {6, 1, 0}, 0},
      {"within 0.1 past the edge", {5.05f, 1, 0}, {5.05f, 1, 0}, 1},
      {"0.2 past the edge", {5.2f, 1, 0}, {5.2f, 1, 0}, 0},
      {"under the floor: the query looks from above", {0, -0.5f, 0}, {0, -0.5f, 0}, 1},
      {"over the floor, the point off it", {0, 1, 0}, {9, 1, 9}, 1},
      {"off the floor, the point over it", {-7, 1, 2}, {0, 1, 0}, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    FloorAndWall stage(g);
    const u32 f = g.add(0, 0);
    for (u32 i = 0; i < 3; ++i) g.storef(f + kPosition + 4 * i, c.at[i]), g.storef(kPoint + 4 * i, c.point[i]);
    EXPECT_EQ(g.call(symbols::sym_ChrStageBelowAt, {f, kPoint, 0, 0}), c.below) << c.name;
    EXPECT_EQ(g.call(symbols::sym_ChrStageBelowAt, {f, kPoint, 3, 1}), c.below) << c.name << ": other words";
    EXPECT_EQ(g.call(symbols::sym_ChrStageBelow, {f}), c.below) << c.name;
  }
}

TEST(StageBelow, NoFighterOrNoStageIsNothingBelow) {
  BattleGuest g;
  const u32 f = g.add(0, 0);
  g.storef(f + kPosition + 4, 1.0f);
  EXPECT_EQ(g.call(symbols::sym_ChrStageBelowAt, {f, kPoint, 0, 0}), 0u) << "no stage collision loaded";
  FloorAndWall stage(g);
  EXPECT_EQ(g.call(symbols::sym_ChrStageBelowAt, {f, kPoint, 0, 0}), 1u);
  EXPECT_EQ(g.call(symbols::sym_ChrStageBelowAt, {0, kPoint, 0, 0}), 0u) << "no fighter";
}

}  // namespace
}  // namespace battle_test
