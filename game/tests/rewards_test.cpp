// Rewards and unlock flags recompiled: the tier a result draws from, the fall-back tier by
// tier, the once-only rule rewards, the count of obtained items, the new save's unlock
// flags and the share of a group's flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

#include "data_guest.h"

namespace data_test {
namespace {

// Calls the reward and unlock functions in a guest and reads their effect back from the save
// record's flag bits. The constructor clears both item sets, so a test starts with nothing
// obtained; obtain() prepares a state, call() runs a function and flag() shows what it marked. The
// expected items come from the guest's own tier and grade tables. Flags stay set between calls
// within a test, so the order of draws matters, and set A is cleared again where a new start is
// needed.
class RewardsTest : public ::testing::Test {
 protected:
  RewardsTest() {
    // Set B begins 60 bytes after set A (0x3080 - 0x3044), so this clears A exactly up to B.
    for (u32 i = 0; i < 60; ++i) {
      guest.runtime().memory.store8(item_set(0) + i, 0);
      guest.runtime().memory.store8(item_set(1) + i, 0);
    }
  }
  // Item flag set A (obtained) or B (new) of the save record.
  static u32 item_set(int set) { return symbols::sym_GameSave + (set == 0 ? 0x3044 : 0x3080); }
  // Item 252 is bit 4 of byte 31. The shift binds tighter than &, so the mask applies to the
  // shifted byte.
  bool flag(int set, int item) { return (guest.runtime().memory.load8(item_set(set) + item / 8) >> (item % 8) & 1) != 0; }
  void obtain(int item) {
    const u32 at = item_set(0) + static_cast<u32>(item) / 8;
    guest.runtime().memory.store8(at, guest.runtime().memory.load8(at) | (1u << (item % 8)));
  }
  // A row holds up to 31 one-byte item numbers and ends early at a 0.
  std::vector<int> tier(int t) {
    std::vector<int> items;
    for (u32 i = 0; i < 31; ++i) {
      const int item = guest.runtime().memory.load8(symbols::sym_kGdRewardTiers + 31 * static_cast<u32>(t) + i);
      if (item == 0) break;
      items.push_back(item);
    }
    return items;
  }
  int grade_item(int grade, int rule) {
    return guest.runtime().memory.load8(symbols::sym_kGdRewardGrades + 50 * static_cast<u32>(grade) + static_cast<u32>(rule));
  }
  int call(u32 function, std::initializer_list<u32> args) { return static_cast<int>(guest.call(function, args)); }
  static bool in(const std::vector<int>& items, int item) { return std::find(items.begin(), items.end(), item) != items.end(); }

  DataGuest guest;
};

TEST_F(RewardsTest, ATimeOrACountDrawsFromItsTier) {
  // Short times and high counts earn the higher tiers: 10800 still gives tier 5 and 10801 gives 4.
  // Drawn items stay obtained over the rows, so tier 4, used three times, needs three items or a
  // draw would come from tier 3.
  const struct {
    u32 kind, value;
    int tier;
  } cases[] = {{1, 10800, 5}, {1, 10801, 4}, {1, 12600, 4}, {1, 18000, 3}, {1, 27000, 2}, {1, 36000, 1},
               {2, 5, 1},     {2, 29, 2},     {2, 30, 3},     {2, 69, 4},     {2, 70, 5}};
  for (const auto& c : cases) {
    const int item = call(symbols::sym_GdRewardForResult, {c.kind, 0, c.value});
    EXPECT_TRUE(in(tier(c.tier), item)) << "kind " << c.kind << " value " << c.value << " gave " << item;
    EXPECT_TRUE(flag(0, item) && flag(1, item)) << "obtained and new";
  }
  EXPECT_EQ(call(symbols::sym_GdRewardForResult, {1, 0, 36001}), 0) << "tier 0";
  EXPECT_EQ(call(symbols::sym_GdRewardForResult, {2, 0, 4}), 0) << "tier 0";
  EXPECT_EQ(call(symbols::sym_GdRewardForResult, {3, 0, 1}), 0) << "another kind";
}

TEST_F(RewardsTest, AnObtainedTierFallsBackTierByTierToNothing) {
  for (const int item : tier(3)) obtain(item);
  const int item = call(symbols::sym_GdRewardDraw, {3});
  EXPECT_TRUE(in(tier(2), item)) << item;
  for (int t = 1; t <= 5; ++t) {
    for (const int i : tier(t)) obtain(i);
  }
  // 5, 3 and 1 find their tier and those below it spent; 0, 6 and 0xFFFFFFFF name no tier.
  for (const u32 t : {5u, 3u, 1u, 0u, 6u, 0xFFFFFFFFu}) EXPECT_EQ(call(symbols::sym_GdRewardDraw, {t}), 0) << t;
  // Every item of a tier comes out once before the tier is spent.
  for (u32 i = 0; i < 60; ++i) guest.runtime().memory.store8(item_set(0) + i, 0);
  const std::vector<int> four = tier(4);
  std::set<int> drawn;
  for (std::size_t n = 0; n < four.size(); ++n) drawn.insert(call(symbols::sym_GdRewardDraw, {4}));
  EXPECT_EQ(drawn, std::set<int>(four.begin(), four.end()));
  EXPECT_TRUE(in(tier(3), call(symbols::sym_GdRewardDraw, {4})));
}

TEST_F(RewardsTest, RuleRewardsAreGivenOnce) {
  EXPECT_EQ(call(symbols::sym_GdRewardForRule, {0, 54}), 252);
  EXPECT_EQ(call(symbols::sym_GdRewardForRule, {0, 54}), 0);
  for (u32 grade = 0; grade < 4; ++grade) {
    for (u32 rule = 0; rule < 50; ++rule) {
      const int item = grade_item(static_cast<int>(grade), static_cast<int>(rule));
      // Read before the call, which sets the flag itself. An item that stands under several rules
      // is given at the first and expected as 0 later.
      const bool had = item != 0 && flag(0, item);
      EXPECT_EQ(call(symbols::sym_GdRewardForRule, {grade, rule}), had ? 0 : item) << grade << ", " << rule;
    }
  }
  for (const auto& [grade, rule] : std::vector<std::pair<u32, u32>>{{0, 50}, {0, 53}, {0, 55}, {4, 0}, {0, 0xFFFFFFFFu}}) {
    EXPECT_EQ(call(symbols::sym_GdRewardForRule, {grade, rule}), 0) << grade << ", " << rule;
  }
  guest.set_word(symbols::sym_GameBattle + 12, 3);
  // Item 252 was obtained above, so without this clearing the call would give 0.
  for (u32 i = 0; i < 60; ++i) guest.runtime().memory.store8(item_set(0) + i, 0);
  EXPECT_EQ(call(symbols::sym_GdRewardForResult, {0, 0, 54}), 252) << "game mode 3: the rule's reward";
}

TEST_F(RewardsTest, TheCountIsOfTheObtainedItems) {
  EXPECT_EQ(call(symbols::sym_GdRewardCount, {}), 0);
  // 253 shares byte 31 with 252, and 0 shares byte 0 with 1, so the count has to leave out single
  // bits and not whole bytes.
  for (const int item : {1, 8, 9, 252, 253, 0}) obtain(item);
  EXPECT_EQ(call(symbols::sym_GdRewardCount, {}), 4) << "items 1-252 only";
}

TEST_F(RewardsTest, ANewSavesUnlockFlagsAndTheirShares) {
  // Filling with ones first shows that the reset clears as well as sets. The flags take 107 of the
  // 108 bytes, ids 0 to 855, so 856 is the first id outside.
  for (u32 i = 0; i < 108; ++i) guest.runtime().memory.store8(symbols::sym_GameSave + 0x2D9C + i, 0xFF);
  guest.call(symbols::sym_UnlockReset, {});
  const struct {
    int id, set;
  } cases[] = {{340, 0}, {512, 0}, {341, 1}, {513, 1}, {542, 0}, {543, 1}, {425, 0}, {424, 1}, {8, 1},
               {60, 1},  {164, 1}, {582, 1}, {628, 1}, {629, 0}, {769, 1}, {761, 0}, {348, 0}, {-1, 0},
               {856, 0}, {0x8005, 0}};
  for (const auto& c : cases) EXPECT_EQ(call(symbols::sym_ProgTestUnlock, {static_cast<u32>(c.id)}), c.set) << c.id;
  EXPECT_EQ(guest.runtime().memory.load8(symbols::sym_GameSave + 0x2E07), 0u) << "the byte after the flags";

  // Sets the 13 even ids from 112 to 136, half of the 26 in 112 to 137, for the 50 percent
  // expected of group 0.
  for (int id = 112; id <= 137; id += 2) guest.call(symbols::sym_ProgSetUnlock, {static_cast<u32>(id)});
  const struct {
    int group;
    float percent;
  } shares[] = {{0, 50.0f}, {1, 0.0f}, {2, 25.0f}, {3, 0.0f}, {6, 0.0f}, {-1, 0.0f}};
  for (const auto& s : shares) {
    // The share comes back as the bits of a float in a word, so it is reinterpreted and not
    // converted.
    EXPECT_FLOAT_EQ(std::bit_cast<float>(guest.call(symbols::sym_data_unlock_percent, {static_cast<u32>(s.group)})), s.percent)
        << "group " << s.group;
  }
  guest.call(symbols::sym_ProgSetUnlock, {0});
  EXPECT_FLOAT_EQ(std::bit_cast<float>(guest.call(symbols::sym_data_unlock_percent, {9})), 100.0f) << "flag 0 alone";
}

}  // namespace
}  // namespace data_test
