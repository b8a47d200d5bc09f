// The voice pairs and the voice groups of the teams' leaders recompiled, over team lists and
// fighters built in guest memory; the pause request's message.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "data_guest.h"
#include "talvok_guest_addresses.h"

namespace data_test {
namespace {

constexpr u32 kArea = GuestCall::kInput + 0x4000;
constexpr u32 kFighterBytes = 0x200;
constexpr u32 kVoiceTableWord = 0x1FC;

struct Row {
  int group, key, partner, c, d;
};

class VoicesTest : public ::testing::Test {
 protected:
  // A team list of fighters {player, character, voice table rows}; an empty table is none.
  struct Fighter {
    int player, character;
    std::vector<Row> table;
    bool ended = true;
  };
  void team(u32 team, const std::vector<Fighter>& fighters) {
    const u32 head = next_;
    next_ += 16;
    guest.set_word(symbols::sym_GameTeamHeads + 4 * team, head);
    guest.set_word(head, 1);
    u32 previous = head;
    for (const Fighter& f : fighters) {
      const u32 node = next_;
      const u32 fighter = next_ + 16;
      next_ += 16 + kFighterBytes;
      guest.set_word(node, fighter);
      guest.set_word(previous + 12, node);
      previous = node;
      guest.set_word(fighter + 4, static_cast<u32>(f.player));
      guest.set_word(fighter + 16, static_cast<u32>(f.character));
      guest.set_word(fighter + kVoiceTableWord, f.table.empty() ? 0 : table(f.table, f.ended));
    }
    guest.set_word(previous + 12, head);
  }
  u32 table(const std::vector<Row>& rows, bool ended) {
    const u32 at = next_;
    u32 count = 0;
    for (const Row& r : rows) {
      const int words[5] = {r.group, r.key, r.partner, r.c, r.d};
      for (int i = 0; i < 5; ++i) guest.set_word(at + 20 * count + 4 * i, static_cast<u32>(words[i]));
      ++count;
    }
    // Without its end row the table is repeated until the walk's bound is passed.
    for (; !ended && count < 300; ++count) {
      for (int i = 0; i < 5; ++i) guest.set_word(at + 20 * count + 4 * i, guest.word(at + 4 * i));
    }
    for (int i = 0; i < 5; ++i) guest.set_word(at + 20 * count + 4 * i, 0);
    next_ = at + 20 * (count + 1);
    return at;
  }
  int voice(int a, int b) {
    return static_cast<int>(guest.call(symbols::sym_GdVoiceNumber, {static_cast<u32>(a), static_cast<u32>(b)}));
  }
  u32 slot(int group) { return guest.call(symbols::sym_GdEntrySlot, {static_cast<u32>(group)}); }

  DataGuest guest;
  u32 next_ = kArea;
};

TEST_F(VoicesTest, TheLastTableRowNamingThePartnerGivesTheVoiceSet) {
  team(0, {{0, 5, {{0, 9, 7, 0, 0}, {0, 9, 8, 0, 0}, {0, 9, 7, 0, 0}}}});
  team(1, {{1, 7, {{0, 9, 5, 0, 0}}}});
  EXPECT_EQ(voice(5, 7), 12) << "rows 0 and 2 name 7: the last wins";
  EXPECT_EQ(voice(5, 8), 11);
  EXPECT_EQ(voice(7, 5), 10);
  EXPECT_EQ(voice(5, 6), 0);
  EXPECT_EQ(voice(6, 5), 0) << "no fighter of character 6";
  for (const auto& [a, b] : std::vector<std::pair<int, int>>{{-1, 7}, {92, 7}, {5, -1}, {5, 92}}) {
    EXPECT_EQ(voice(a, b), 0) << a << " facing " << b;
  }
}

TEST_F(VoicesTest, TheLadderModeTakesThePairTableForAPairedSide) {
  team(0, {{0, 1, {{0, 9, 2, 0, 0}}}});
  guest.set_word(symbols::sym_GameBattle + 12, 4);
  EXPECT_EQ(voice(1, 2), 10) << "side 0 not paired: the fighter's own table";
  guest.set_word(symbols::sym_GameBattle + 132, 2);
  EXPECT_EQ(voice(1, 2), 101);
  guest.set_word(symbols::sym_GameBattle + 12, 5);
  EXPECT_EQ(voice(1, 2), 10) << "only the ladder mode";
}

TEST_F(VoicesTest, AVoiceTableWithoutItsEndStopsTheProgram) {
  Fighter endless{0, 5, {{0, 9, 7, 0, 0}}};
  endless.ended = false;
  team(0, {endless});
  EXPECT_THROW(voice(5, 7), std::runtime_error);
}

TEST_F(VoicesTest, TheLeadersGroupIsTheirFirstRowNamingEveryActiveLeader) {
  // Leader 5 and leader 7: 5's rows name one leader (too few), then both; 7's row takes any
  // leader for its negative id.
  team(0, {{0, 5, {{3, 7, 0, 0, 0}, {4, 5, 7, 0, 0}}}});
  team(1, {{1, 7, {{4, -1, 7, 0, 0}}}});
  EXPECT_EQ(slot(4), 0x3u);
  EXPECT_EQ(slot(3), 0u) << "no team without a group is left for group 3";
  team(2, {{2, 9, {{6, 1, 2, 0, 0}}}});
  // Three leaders now: no row names all of them, so no team has a group and any group asked
  // for takes the first team with a table.
  EXPECT_EQ(slot(4), 0x1u);
  EXPECT_EQ(slot(8), 0x1u);
}

TEST_F(VoicesTest, ThePauseRequestNamesTheFirstPadThatPressedStart) {
  guest.call(symbols::sym_TaskInit, {});
  const struct {
    u32 pressed[4];
    u32 player;
  } cases[] = {{{0, 0, 0, 0}, 0}, {{0, 0x8, 0x8, 0}, 1}, {{0x4000, 0, 0, 0x8}, 3}, {{0x9, 0, 0, 0}, 0}};
  for (const auto& c : cases) {
    for (u32 pad = 0; pad < 4; ++pad) guest.set_word(symbols::sym_GamePads + 104 * pad + 20, c.pressed[pad]);
    guest.call(symbols::sym_GdPauseRequest, {});
    EXPECT_EQ(guest.word(symbols::sym_GameSysWork + 0x170), 5u);
    EXPECT_EQ(guest.word(symbols::sym_GameSysWork + 0x174), c.player);
  }
}

}  // namespace
}  // namespace data_test
