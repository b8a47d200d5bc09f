/*
 * Checks that newly made lobby records start from values that cannot pass for real data, mostly -1
 * where nothing is known yet.
 */
#include "talvok/lobby/lobby_records.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(LobbyRecords, FreshRecordsHoldTheirDefaults) {
  const LobbyState state;
  EXPECT_EQ(state.room_role, 0);
  EXPECT_EQ(state.room_format, 1);
  EXPECT_EQ(state.opponent_ping, -1);
  EXPECT_EQ(state.server_ping, -1);
  EXPECT_EQ(state.timed_notice_duration, 5000);
  EXPECT_EQ(state.my_pick, -1);
  EXPECT_EQ(state.opponent_pick, -1);
  EXPECT_EQ(state.set_winner, -1);
  // The row holds 1500 even while present is false, so read present before trusting the number.
  EXPECT_EQ(state.my_board_row.elo, 1500);
  EXPECT_FALSE(state.my_board_row.present);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(state.slot_picks[i], -1);
    EXPECT_EQ(state.slot_chat_sequence[i], -1);
    // -1 keeps an unknown score apart from a real score of 0.
    EXPECT_EQ(state.slots[i].sp, -1);
  }
  EXPECT_TRUE(state.rooms.empty());
  EXPECT_TRUE(state.chat_log.empty());

  const RoomListing listing;
  EXPECT_EQ(listing.format, 1);
  EXPECT_EQ(listing.mode, 0);
  // A listing counts its host from the start: one player of two.
  EXPECT_EQ(listing.players, 1);
  EXPECT_EQ(listing.capacity, 2);
  EXPECT_EQ(listing.ping, -1);

  const RoomMember member;
  EXPECT_EQ(member.sp, -1);
  EXPECT_EQ(member.elo, -1);
  EXPECT_EQ(member.chat_sequence, -1);
  EXPECT_FALSE(member.present);
}

}  // namespace
}  // namespace talvok
