/*
 * Plays out the menu after a match against a scripted RoomStation, checking the step's result
 * code, the state it leaves, the view it fills and the packets it sends. A room is first formed by
 * JOIN or ACCEPT, then lobby_post_match_begin opens the phase, and lobby_post_match_step weighs
 * the local pick against the picks that came in as PICK packets. The codes are 0 undecided, 1
 * rematch, 2 character select, 3 back to the room, 4 left by own choice and 5 the other player
 * gone. A battle royale host applies further rules, since a rematch there takes four players.
 */
#include <gtest/gtest.h>

#include <memory>

#include "room_station.h"

namespace talvok {
namespace {

// A one-to-one room after a match: this copy hosts (or joins) and Kai is the other player.
struct PostMatch : ::testing::Test {
  RoomStation station;
  PostMatchView view;
  void SetUp() override {
    station.host_room(true);
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
    station.client.lobby_post_match_begin();
    // Drops the packets sent while the room was formed, so the counts in the tests start at the
    // first step.
    station.socket.sent.clear();
  }
  void opponent_picks(int choice) { station.from("10.0.0.8", 5001, "PICK", {{"choice", std::to_string(choice)}}); }
  // A local pick of -1 means that nothing was chosen in this frame.
  int step(int local_pick = -1) { return station.client.lobby_post_match_step(local_pick, view); }
};

TEST_F(PostMatch, EveryPickPairDecidesOnBothSides) {
  struct Case {
    int mine, theirs, result;
  };
  // A 2 from either side settles it at once, even against an undecided -1. Otherwise both must
  // have picked: two zeros give a rematch, and a 1 on either side turns it into character select,
  // so {0, 1} gives 2 while {0, -1} stays 0.
  const Case cases[] = {
      {0, 0, 1}, {0, 1, 2}, {1, 0, 2}, {1, 1, 2}, {0, 2, 3}, {2, 0, 3}, {2, 2, 3}, {1, 2, 3}, {2, -1, 3}, {-1, 2, 3},
      {0, -1, 0}, {-1, 0, 0}, {-1, -1, 0},
  };
  for (const Case& c : cases) {
    // Picks and the decision stay in the client between steps, so a case needs a station of its
    // own.
    RoomStation s;
    s.host_room(true);
    s.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
    s.state().room_format = 0;
    // A score other than zero, so that a reset can be told from a score left alone.
    s.state().host_wins = 2;
    s.state().set_over = true;
    s.client.lobby_post_match_begin();
    // An undecided opponent is played by sending no PICK at all.
    if (c.theirs >= 0) s.from("10.0.0.8", 5001, "PICK", {{"choice", std::to_string(c.theirs)}});
    PostMatchView v;
    const int result = s.client.lobby_post_match_step(c.mine, v);
    EXPECT_EQ(result, c.result) << c.mine << " " << c.theirs;
    // Results 1 and 2 start a new set, which clears set_over and the score. Going back to the room
    // keeps both, as does waiting.
    const bool new_set = c.result == 1 || c.result == 2;
    EXPECT_EQ(s.state().set_over, !new_set) << c.mine << " " << c.theirs;
    EXPECT_EQ(s.state().host_wins, new_set ? 0 : 2) << c.mine << " " << c.theirs;
    // Decided again in the next frame, the same way.
    if (c.result != 0) EXPECT_EQ(s.client.lobby_post_match_step(-1, v), c.result);
  }
}

TEST_F(PostMatch, TheDecisionIsSentThreeTimesAndUndecidedKeepsTheOtherInformed) {
  // The first step announces the pick at once, even when it is still -1.
  EXPECT_EQ(step(), 0);
  ASSERT_EQ(station.sent("PICK").size(), 1u);
  EXPECT_EQ(get_field(station.sent("PICK")[0], "choice"), "-1");
  // The repeat is due at 300 ms: 299 ms after the first packet nothing more goes out, and one
  // millisecond later the second does.
  station.advance_ms(299);
  step();
  EXPECT_EQ(station.sent("PICK").size(), 1u);
  station.advance_ms(1);
  step();
  EXPECT_EQ(station.sent("PICK").size(), 2u);
  station.socket.sent.clear();
  opponent_picks(2);
  EXPECT_EQ(step(), 3);
  const auto picks = station.sent("PICK");
  ASSERT_EQ(picks.size(), 3u);
  // The packets carry the agreed choice and not the local pick, which is still -1 here.
  for (const auto& pick : picks) EXPECT_EQ(get_field(pick, "choice"), "2");
  EXPECT_TRUE(station.machine.logged("[lobby] post-match: back to the room, set 0-0"));
}

TEST_F(PostMatch, LeavingAndSilence) {
  // Leaving does not wait for the other player: the step sends LEAVE three times, closes the
  // socket and gives up the room role in the same call.
  EXPECT_EQ(step(3), 4);
  EXPECT_EQ(station.sent("LEAVE").size(), 3u);
  EXPECT_FALSE(station.lan.opened);
  EXPECT_EQ(station.state().room_role, 0);

  RoomStation left;
  left.host_room(true);
  left.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
  left.client.lobby_post_match_begin();
  // The opponent's choice 3 reaches the host as result 5, not as a pick to be weighed against its
  // own.
  left.from("10.0.0.8", 5001, "PICK", {{"choice", "3"}});
  PostMatchView v;
  EXPECT_EQ(left.client.lobby_post_match_step(-1, v), 5);
  EXPECT_EQ(left.state().room_role, 1);  // the host's room is made again
  EXPECT_EQ(left.state().timed_notice, "Kai left the room. Waiting for a new challenger.");

  struct Case {
    long long silence;
    int result;
  };
  // The limit is inclusive: 4999 ms of silence is still waited out, 5000 ms counts as gone.
  for (const Case c : {Case{4999, 0}, Case{5000, 5}}) {
    RoomStation silent;
    silent.host_room(true);
    silent.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
    silent.client.lobby_post_match_begin();
    silent.socket.peer_silence_ms = c.silence;
    EXPECT_EQ(silent.client.lobby_post_match_step(-1, v), c.result) << c.silence;
  }
}

TEST_F(PostMatch, StatusAndWinnerLines) {
  step();
  EXPECT_EQ(view.status_line, "What next?");
  EXPECT_EQ(view.choice_labels,
            (std::vector<std::string>{"Rematch", "Character Select", "Return to Room", "Leave to Main Menu"}));
  EXPECT_EQ(view.format_text, "First to 3");
  // No set is over in this fixture, so there is no winner to name.
  EXPECT_TRUE(view.winner_name.empty());
  opponent_picks(1);
  step();
  EXPECT_EQ(view.status_line, "Kai picked Character Select.");
  EXPECT_EQ(view.other_picked, 1);

  // A second station is needed for the waiting line: in the fixture Kai has already picked, so a
  // local pick there would decide the matter instead of waiting.
  RoomStation s;
  s.host_room(true);
  s.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
  s.client.lobby_post_match_begin();
  PostMatchView v;
  s.client.lobby_post_match_step(0, v);
  EXPECT_EQ(v.status_line, "Waiting for Kai...");
  EXPECT_EQ(v.picked, 0);
  EXPECT_TRUE(s.machine.logged("[lobby] post-match: picked Rematch"));
}

TEST(PostMatchGuest, AGuestWithMoreWinsIsNamedTheWinner) {
  RoomStation guest;
  guest.client.profile.player_tag = "K9";
  guest.client.join_room(nullptr, "GATE-007", true);
  guest.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Hoa"}, {"code", "GATE-007"}});
  // The two scores are kept by role and not by viewer. A guest therefore reads joiner_wins as its
  // own: 3 becomes my_wins and the host's 1 becomes other_wins.
  guest.state().host_wins = 1;
  guest.state().joiner_wins = 3;
  guest.state().set_over = true;
  guest.client.lobby_post_match_begin();
  PostMatchView view;
  guest.client.lobby_post_match_step(-1, view);
  // The winner is the local player, shown by name and player tag.
  EXPECT_EQ(view.winner_name, "Rin #K9");
  EXPECT_EQ(view.my_wins, 3);
  EXPECT_EQ(view.other_wins, 1);
  EXPECT_EQ(view.my_card.wins, 3);
  EXPECT_EQ(view.other_card.wins, 1);
  EXPECT_TRUE(view.other_card.host);
  EXPECT_FALSE(view.my_card.host);
}

TEST_F(PostMatch, TheRankedLine) {
  // While a report is pending the notice says so; once the flag is cleared, the result text is
  // shown as it stands.
  station.state().report_pending = true;
  step();
  EXPECT_EQ(view.notice, "RANKED  Reporting the result to the lobby server...");
  station.state().report_pending = false;
  station.state().ranked_result_text = "Ranked: refused";
  step();
  EXPECT_EQ(view.notice, "Ranked: refused");
}

TEST(PostMatchLabels, ChoicesByNumber) {
  EXPECT_EQ(post_match_choice_label(0), "Rematch");
  EXPECT_EQ(post_match_choice_label(3), "Leave to Main Menu");
  // Numbers outside 0 to 3 give an empty label.
  EXPECT_EQ(post_match_choice_label(4), "");
  EXPECT_EQ(post_match_choice_label(-1), "");
}

// A battle royale host with `guests` guests at 10.0.0.<slot>.
std::unique_ptr<RoomStation> royale_host(int guests) {
  auto station = std::make_unique<RoomStation>();
  // The mode is set before hosting, so that the room is opened as a battle royale and takes more
  // than one guest.
  station->client.profile.room_mode = 2;
  station->host_room(true);
  // Guests are seated in the order they join, so guest n gets slot n. guest_picks relies on this
  // when it builds the address and port from the slot.
  for (int n = 1; n <= guests; ++n)
    station->from("10.0.0." + std::to_string(n), 6000 + n, "JOIN", {{"name", "G" + std::to_string(n)}, {"code", "MOON-042"}});
  station->client.lobby_post_match_begin();
  return station;
}

void guest_picks(RoomStation& station, int slot, int choice) {
  station.from("10.0.0." + std::to_string(slot), 6000 + slot, "PICK", {{"choice", std::to_string(choice)}});
}

TEST(RoyalePostMatch, ARematchNeedsAllFour) {
  PostMatchView view;
  auto three = royale_host(2);
  // Two guests and the host make three players, so even unanimous rematch picks lead back to the
  // room.
  for (int slot = 1; slot <= 2; ++slot) guest_picks(*three, slot, 0);
  EXPECT_EQ(three->client.lobby_post_match_step(0, view), 3);

  auto four = royale_host(3);
  EXPECT_EQ(four->client.lobby_post_match_step(0, view), 0);
  EXPECT_EQ(view.status_line, "Waiting for 3 player(s)...");
  guest_picks(*four, 1, 0);
  guest_picks(*four, 2, 0);
  // The host's pick from the earlier step is remembered, so passing -1 does not withdraw it and
  // one guest is still awaited.
  EXPECT_EQ(four->client.lobby_post_match_step(-1, view), 0);
  EXPECT_EQ(view.status_line, "Waiting for 1 player(s)...");
  guest_picks(*four, 3, 0);
  four->state().set_over = true;
  four->state().slot_wins = {2, 0, 1, 0};
  four->socket.sent.clear();
  EXPECT_EQ(four->client.lobby_post_match_step(-1, view), 1);
  // At least one ROSTER for each of the three guests.
  EXPECT_GE(four->sent("ROSTER").size(), 3u);
  EXPECT_FALSE(four->state().set_over);
  EXPECT_EQ(four->state().slot_wins, (std::array<int, 4>{0, 0, 0, 0}));

  auto mixed = royale_host(3);
  // Slot 2 picks character select and the others a rematch; with all four picks in, the single 1
  // is enough for result 2.
  for (int slot = 1; slot <= 3; ++slot) guest_picks(*mixed, slot, slot == 2 ? 1 : 0);
  EXPECT_EQ(mixed->client.lobby_post_match_step(0, view), 2);

  auto back = royale_host(3);
  // One guest going back to the room settles it, though the host and two guests have not picked.
  guest_picks(*back, 3, 2);
  EXPECT_EQ(back->client.lobby_post_match_step(-1, view), 3);
}

TEST(RoyalePostMatch, LeaversAndSilentGuestsAreRemoved) {
  PostMatchView view;
  auto station = royale_host(3);
  guest_picks(*station, 2, 3);
  station->advance_ms(6001);
  // This arrives after the 6001 ms, so slot 1 counts as heard again although it has chosen
  // nothing. Slot 3 stays silent and loses its seat. With two players left a rematch is out of
  // reach, hence result 3.
  station->from("10.0.0.1", 6001, "PICK", {{"choice", "-1"}});
  EXPECT_EQ(station->client.lobby_post_match_step(-1, view), 3);
  EXPECT_TRUE(station->state().slots[1].present);
  EXPECT_FALSE(station->state().slots[2].present);
  EXPECT_FALSE(station->state().slots[3].present);
}

TEST(RoyalePostMatch, TheView) {
  PostMatchView view;
  auto station = royale_host(3);
  station->state().room_format = 1;
  station->state().set_over = true;
  station->state().set_winner = 2;
  station->client.lobby_post_match_step(-1, view);
  EXPECT_TRUE(view.royale);
  EXPECT_EQ(view.format_text, "[4P BATTLE ROYALE]  First to 3");
  EXPECT_EQ(view.first_to, 3);
  EXPECT_EQ(view.winner_slot, 2);
  EXPECT_EQ(view.winner_name, "G2");
  EXPECT_EQ(view.status_line, "What next? Rematch needs all four.");
  EXPECT_TRUE(view.royale_cards[0].host);
  EXPECT_FALSE(view.royale_cards[1].host);
  // The local player is the host, so its own card is the one in slot 0.
  EXPECT_EQ(view.my_card, view.royale_cards[0]);
  EXPECT_EQ(view.royale_cards[0].name, "Rin");
}

}  // namespace
}  // namespace talvok
