// What a new view record holds: the empty screen the lobby and the post-match drawings start from.
#include "talvok/menu_pages/lobby_views.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

// Pins the default member values that a drawing sees before anything is filled in. In the ping,
// pick, winner and chat slot fields -1 stands for nothing yet, since 0 could be read as a real
// ping or the first slot.
TEST(LobbyViews, NewRecordsShowEmptySlotsAndNoChoices) {
  const FighterCardView card;
  EXPECT_FALSE(card.present);
  EXPECT_EQ(card.ping_ms, -1);
  EXPECT_TRUE(card.rank_label.empty());

  const BoardRow row;
  EXPECT_EQ(row.sr, 1500);
  EXPECT_FALSE(row.filled);

  const LobbyScreenView view;
  EXPECT_EQ(view.type, 0);
  EXPECT_EQ(view.my_sr, 1500);
  EXPECT_EQ(view.my_place, 0);  // not placed
  EXPECT_FALSE(view.my_filled);
  EXPECT_FALSE(view.text_entry.active);
  EXPECT_TRUE(view.rooms.empty() && view.board.empty() && view.live_matches.empty() && view.chat_log.empty());
  // Compares whole cards with a default one, so the array's cards must start like a single card.
  for (const FighterCardView& c : view.royale_cards) EXPECT_EQ(c, card);
  EXPECT_FALSE(view.watched_match.watching);
  EXPECT_TRUE(view.watched_match.match.compatible);

  const PostMatchView post;
  EXPECT_EQ(post.picked, -1);
  EXPECT_EQ(post.other_picked, -1);
  EXPECT_EQ(post.winner_slot, -1);
  EXPECT_EQ(post.first_to, 0);
  // Needs -1 written for the four entries; the wins below start at 0, which is what empty braces
  // give.
  EXPECT_EQ(post.royale_choices, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(post.royale_wins, (std::array<std::int32_t, 4>{}));
  for (const FighterCardView& c : post.royale_cards) EXPECT_EQ(c, card);

  const RoomRow room;
  EXPECT_EQ(room.ping_ms, -1);
  EXPECT_EQ(room.players, 1);
  EXPECT_EQ(room.max_players, 2);
  EXPECT_EQ(ChatLogLine{}.slot, -1);
}


// Compatible starts true, so a record with no match in it is not marked as one from another
// version.
TEST(LobbyViews, AnEmptyLiveMatchRunsOnThisVersion) {
  const LiveMatch m;
  EXPECT_TRUE(m.compatible);
  EXPECT_EQ(m.watching, 0);
  EXPECT_EQ(m.stage, 0);
  EXPECT_TRUE(m.mode.empty() && m.set.empty() && m.name[0].empty() && m.character[1].empty());
}

}  // namespace
}  // namespace talvok
