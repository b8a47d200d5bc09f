/*
 * Drives the lobby client through the end of a match and checks the set count, the ranked report,
 * the screen that follows and the start of the next match. A RoomStation feeds it messages through
 * from and from_server, while the tests also write its state directly and read back the state, the
 * sent datagrams and the log. lobby_match_over takes a match that ended, with the winner and
 * whether the other player is gone; lobby_after_match takes one that broke off, with a text for
 * the player. A room and its opponent have to be in place before a 1v1 result counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "room_station.h"

namespace talvok {
namespace {

// A host with Kai in its room, the spectating relay's calls recorded.
struct OneToOne : ::testing::Test {
  std::vector<std::string> scores;
  int aborted = 0;
  int relay_ended = 0;
  // The hooks write into the three members above. Those are declared first, so they exist before
  // the station is built and outlive it.
  RoomStation station{true, [this](LobbySystem& system) {
                        system.relay_set_score = [this](const std::string& score) { scores.push_back(score); };
                        system.relay_aborted = [this] { ++aborted; };
                        system.relay_match_over = [this] { ++relay_ended; };
                      }};
  void SetUp() override { station.host_room(true); }
  // Lets the guest in with the room's code, then empties the send record and the relay count, so a
  // test sees only what happens after the join.
  void admit(const std::string& uuid = std::string(32, 'c')) {
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}, {"uuid", uuid}});
    station.socket.sent.clear();
    relay_ended = 0;
  }
};

// Each row plays one match from a given score in a room of its own. In the first row 2-2 with
// winner 1 becomes 2-3, and the third win ends the set. In the second the set is already over at
// 3-0, yet the win still counts to 4-0.
TEST_F(OneToOne, SetCountingByFormat) {
  struct Case {
    const char* what;
    // As the rows show, 0 needs two wins, 1 needs three, 4 needs ten, and 3 has no end.
    int format;
    int host_wins, joiner_wins;
    bool set_over;
    // 0 is the host, 1 the joiner and -1 nobody.
    int winner;
    int host_after, joiner_after;
    bool over_after;
  };
  const Case cases[] = {
      {"First to 3 at 2-2 ends the set", 1, 2, 2, false, 1, 2, 3, true},
      {"First to 3 at 3-0 stays over", 1, 3, 0, true, 0, 4, 0, true},
      {"First to 2 at 1-0", 0, 1, 0, false, 1, 1, 1, false},
      {"Endless never ends", 3, 40, 0, false, 0, 41, 0, false},
      {"First to 10 at 9-9", 4, 9, 9, false, 0, 10, 9, true},
      {"no winner counts for nobody", 1, 1, 1, false, -1, 1, 1, false},
  };
  for (const Case& c : cases) {
    RoomStation s;
    s.host_room(false);
    s.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
    s.state().room_format = c.format;
    s.state().host_wins = c.host_wins;
    s.state().joiner_wins = c.joiner_wins;
    s.state().set_over = c.set_over;
    // This flag and the next start as true so that the checks below prove the end of the match
    // clears them.
    s.state().my_ready = true;
    s.state().netplay_started_by_lobby = true;
    s.client.lobby_match_over(c.winner, false);
    EXPECT_EQ(s.state().host_wins, c.host_after) << c.what;
    EXPECT_EQ(s.state().joiner_wins, c.joiner_after) << c.what;
    EXPECT_EQ(s.state().set_over, c.over_after) << c.what;
    // Holds for every row, including the one without a winner.
    EXPECT_TRUE(s.state().match_finished) << c.what;
    EXPECT_FALSE(s.state().my_ready) << c.what;
    EXPECT_FALSE(s.state().netplay_started_by_lobby) << c.what;
  }
}

// Format 0 needs two wins, so two host wins give 1-0 and then 2-0. The relay hears the score after
// each match, host first, and the second match closes the set.
TEST_F(OneToOne, TheMatchOverLogAndTheRelayScore) {
  admit();
  station.state().room_format = 0;
  station.client.lobby_match_over(0, false);
  station.client.lobby_match_over(0, false);
  EXPECT_EQ(scores, (std::vector<std::string>{"1-0", "2-0"}));
  EXPECT_TRUE(station.machine.logged("[lobby] match over: winner host, set 2-0 (set over); back to the room"));
  EXPECT_EQ(relay_ended, 0);  // a casual set reports nothing
  EXPECT_FALSE(station.state().report_pending);
}

TEST_F(OneToOne, TheOtherPlayerGoneClosesTheRoom) {
  admit();
  // Set beforehand to show that closing the room clears it, where an ordinary match end would
  // leave it true.
  station.state().match_finished = true;
  // The second argument says the other player is gone. With it the room is closed and the lobby
  // stops, instead of going back to the room.
  station.client.lobby_match_over(-1, true);
  EXPECT_EQ(station.state().room_role, 0);
  EXPECT_FALSE(station.state().opponent.present);
  EXPECT_FALSE(station.state().lobby_running);
  EXPECT_FALSE(station.state().match_finished);
  EXPECT_TRUE(station.machine.logged("[lobby] the match ended with the other player gone: the room is closed"));
}

// A result that arrives with neither room nor opponent is dropped before anything is counted or
// marked finished.
TEST(MatchOver, NothingHappensWithoutARoomAndOpponent) {
  RoomStation station;
  station.client.lobby_match_over(0, false);
  EXPECT_EQ(station.state().host_wins, 0);
  EXPECT_FALSE(station.state().match_finished);
}

// A ranked host or joiner just matched by the server, its opponent in the room.
std::unique_ptr<RoomStation> matched(bool host) {
  // The lobby is started and marked as queued before MATCHED arrives. The opponent is then filled
  // in by hand, with the uuid that a lost set's report names as the winner.
  auto station = std::make_unique<RoomStation>();
  station->client.lobby_start(false);
  station->state().ranked_queued = true;
  station->from_server("MATCHED", {{"match", "M1234567"}, {"peer_name", "Kai"}, {"peer_pub", "10.0.0.8:5001"},
                                   {"role", host ? "host" : "join"}});
  station->state().opponent.present = true;
  station->state().opponent.uuid = std::string(32, 'c');
  station->state().opponent.address = "10.0.0.8";
  station->state().opponent.port = 5001;
  if (!host) {
    station->state().room_role = 2;
    station->state().room_format = 0;  // as the host's card tells it
  }
  // Drops what starting and matching sent, so a later count of reports begins at zero.
  station->socket.sent.clear();
  return station;
}

// Each row stands one win short of the end of a set to two. In the first, 1-1 with winner 0 makes
// 2-1 for the host; in the last, 1-0 with winner 0 makes 2-0, a loss for the joiner.
TEST(RankedSet, TheDecidingMatchReportsAtOnceAndTheRoomTurnsCasual) {
  struct Case {
    bool host;
    int host_wins, joiner_wins, winner;
    // Seen from this station's side, while winner counts 0 as host and 1 as joiner. A joiner
    // therefore loses when winner is 0.
    bool lost;
  };
  const Case cases[] = {
      {true, 1, 1, 0, false}, {true, 1, 1, 1, true}, {false, 1, 1, 1, false}, {false, 1, 1, 0, true},
      {true, 0, 1, 1, true},  {false, 1, 0, 0, true},
  };
  for (const Case& c : cases) {
    auto station = matched(c.host);
    station->state().host_wins = c.host_wins;
    station->state().joiner_wins = c.joiner_wins;
    station->client.lobby_match_over(c.winner, false);
    ASSERT_TRUE(station->state().report_pending);
    const auto reports = station->sent("RANKED_REPORT");
    ASSERT_EQ(reports.size(), 1u) << "the report leaves in the step that counts the deciding match";
    EXPECT_EQ(get_field(reports[0], "match"), "M1234567");
    // The report names the winner by uuid: our own after a won set, the opponent's after a lost
    // one.
    EXPECT_EQ(get_field(reports[0], "winner"), c.lost ? std::string(32, 'c') : UUID_A);
    // The match id and the room code go at the same moment, though the report is still pending and
    // has to carry the id.
    EXPECT_FALSE(station->state().ranked_matched);
    EXPECT_TRUE(station->state().ranked_match_id.empty());
    EXPECT_TRUE(station->state().room_code.empty());
    // Built from the counts after the match and written host first, whichever side this station
    // plays.
    const std::string score =
        std::to_string(station->state().host_wins) + "-" + std::to_string(station->state().joiner_wins);
    EXPECT_TRUE(station->machine.logged("[lobby] ranked set over (" + score + "): " + (c.lost ? "lost" : "won") +
                                        ", reporting to the lobby server"));
  }
}

// The report's waiting time runs from the deciding match. Leaving does not end it, and starting
// the lobby again at 29000 ms does not restart it. At 30001 ms the client gives up and shows the
// text; with a restarted clock only 1001 ms would have passed and the report would still be
// pending.
TEST(RankedSet, APendingReportOutlivesLeavingAndKeepsItsStart) {
  auto station = matched(true);
  station->state().host_wins = 1;
  station->client.lobby_match_over(0, false);
  station->client.lobby_leave(false);
  EXPECT_TRUE(station->state().report_pending);
  station->advance_ms(29000);
  station->client.lobby_start(false);
  // Whatever the new start sent is dropped, so the one report counted below was repeated by the
  // tick.
  station->socket.sent.clear();
  station->client.lobby_tick();
  EXPECT_EQ(station->sent("RANKED_REPORT").size(), 1u);
  EXPECT_TRUE(station->state().report_pending);
  station->advance_ms(1001);
  station->client.lobby_tick();
  EXPECT_FALSE(station->state().report_pending);
  EXPECT_EQ(station->state().ranked_result_text,
            "Ranked: the lobby server did not confirm the result (the other player's report never came).");
}

TEST(RankedSet, AFurtherMatchInTheRoomIsNotReported) {
  auto station = matched(true);
  station->state().host_wins = 1;
  station->client.lobby_match_over(0, false);
  // The server's answer for this match id settles the pending report.
  station->from_server("RANKED_RESULT", {{"match", "M1234567"}, {"sp", "120"}, {"elo", "1516"}, {"rank", "SILVER"}});
  ASSERT_FALSE(station->state().report_pending);
  // Puts the set back to 0-0 by hand. Two more host wins then end it again, but the room is no
  // longer a ranked one, so nothing is reported.
  station->state().host_wins = 0;
  station->state().joiner_wins = 0;
  station->state().set_over = false;
  station->socket.sent.clear();
  station->client.lobby_match_over(0, false);
  station->client.lobby_match_over(0, false);
  EXPECT_TRUE(station->state().set_over);
  EXPECT_FALSE(station->state().report_pending);
  EXPECT_TRUE(station->sent("RANKED_REPORT").empty());
}

// In this mode the winner is a slot number, and wins are kept per slot. The result counts although
// no guest has joined, unlike in a 1v1 room.
TEST(RoyaleMatchOver, OnlyTheWinningSlotCounts) {
  RoomStation station;
  // The mode has to be chosen before the room is made, because hosting reads it from the profile.
  station.client.profile.room_mode = 2;
  station.host_room(false);
  station.state().room_format = 0;
  station.state().slots[1].ready = true;
  station.client.lobby_match_over(2, false);
  EXPECT_EQ(station.state().slot_wins, (std::array<int, 4>{0, 0, 1, 0}));
  EXPECT_EQ(station.state().set_winner, 2);
  EXPECT_FALSE(station.state().slots[1].ready);
  EXPECT_TRUE(station.state().match_finished);
  EXPECT_FALSE(station.state().set_over);
  // A match without a winner resets set_winner to -1 but leaves the wins alone. Slot 2 therefore
  // needs only one more win to reach two and end the set.
  station.client.lobby_match_over(-1, false);
  EXPECT_EQ(station.state().slot_wins, (std::array<int, 4>{0, 0, 1, 0}));
  EXPECT_EQ(station.state().set_winner, -1);
  station.client.lobby_match_over(2, false);
  EXPECT_TRUE(station.state().set_over);
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale match over: winner slot 2, wins 0-0-2-0 (set over)"));
}

TEST_F(OneToOne, ABrokenOffMatchRemakesTheHostsRoomWithItsCode) {
  admit();
  // An empty text is replaced by "Connection lost.". The host keeps its role and code but loses
  // the opponent, and the relay is told once that the match was aborted.
  station.client.lobby_after_match("");
  EXPECT_EQ(station.state().room_role, 1);
  EXPECT_EQ(station.state().room_code, "MOON-042");
  EXPECT_FALSE(station.state().opponent.present);
  EXPECT_TRUE(station.state().after_match_screen_set);
  EXPECT_EQ(station.state().pending_notice, "Connection lost.");
  EXPECT_EQ(aborted, 1);
  EXPECT_EQ(station.state().timed_notice, "Connection lost.");
  EXPECT_EQ(station.state().timed_notice_duration, 12000);
  EXPECT_TRUE(station.machine.logged("[lobby] after the match: the room, waiting for a challenger"));
}

// Where a broken-off match leads depends on the role. A guest gives up the room and lands on
// screen 2, the room list; a ranked player lands on screen 0, the online menu, with no report
// pending.
TEST(AfterMatch, AGuestGoesToSearchRoomsARankedPlayerToTheMenu) {
  RoomStation guest;
  guest.client.join_room(nullptr, "GATE-007", true);
  guest.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Kai"}, {"code", "GATE-007"}});
  guest.client.lobby_after_match("Kai stopped answering.");
  EXPECT_EQ(guest.state().room_role, 0);
  EXPECT_EQ(guest.state().screen, 2);
  EXPECT_EQ(guest.state().last_list_sent, 0u);
  EXPECT_TRUE(guest.state().after_match_screen_set);
  EXPECT_TRUE(guest.machine.logged("[lobby] after the match: the room list"));

  RoomStation ranked;
  ranked.client.lobby_start(false);
  ranked.state().ranked_queued = true;
  ranked.from_server("MATCHED", {{"match", "M1234567"}, {"peer_name", "Kai"}, {"role", "host"}});
  ranked.state().opponent.present = true;
  ranked.client.lobby_after_match("x");
  EXPECT_EQ(ranked.state().room_role, 0);
  EXPECT_EQ(ranked.state().screen, 0);
  EXPECT_FALSE(ranked.state().report_pending);
  EXPECT_TRUE(ranked.machine.logged("[lobby] after the match: the online menu"));
}

// Guests are judged by how long their link has been silent: 2999 ms stays, 3000 ms goes. Link n
// belongs to slot n + 1, so the values below remove slot 2 and leave the host and two guests, the
// 3/4 in the log.
TEST(AfterMatch, ABattleRoyaleRoomStaysWithoutItsSilentGuests) {
  RoomStation station;
  station.client.profile.room_mode = 2;
  station.host_room(false);
  for (int n = 1; n <= 3; ++n)
    station.from("10.0.0." + std::to_string(n), 6000 + n, "JOIN", {{"name", "G" + std::to_string(n)}, {"code", "MOON-042"}});
  station.socket.link_silence_ms = {2999, 3000, 10};
  // The restart takes its delay from the socket, hence "royale 0 4" below.
  station.socket.delay = 4;
  station.state().pad_index = 1;
  station.state().in_match = true;
  station.client.lobby_after_match("A player left the match.");
  EXPECT_TRUE(station.state().slots[1].present);
  EXPECT_FALSE(station.state().slots[2].present);
  EXPECT_TRUE(station.state().slots[3].present);
  EXPECT_EQ(station.socket.starts.back(), "royale 0 4");
  EXPECT_EQ(station.socket.pumps, 1);
  EXPECT_EQ(station.state().screen, 6);
  EXPECT_FALSE(station.state().in_match);
  ASSERT_FALSE(station.state().chat_log.empty());
  // Slot -1 marks a line that comes from no player; the text given to lobby_after_match ends up in
  // the chat.
  EXPECT_EQ(station.state().chat_log.back().slot, -1);
  EXPECT_EQ(station.state().chat_log.back().text, "A player left the match.");
  EXPECT_TRUE(station.machine.logged("[lobby] after the match: the Battle Royale room (3/4)"));
}

TEST_F(OneToOne, EnteringAfterAMatchComesBackToTheRoomWithTheScore) {
  admit();
  // Format 1 needs three wins, so 1-0 leaves the set open and its score can be carried back into
  // the room.
  station.state().room_format = 1;
  station.client.lobby_match_over(0, false);
  // Set after the match end, so it must be entering the room that clears it.
  station.state().opponent_ready = true;
  station.client.load_profile();
  // Set after the load, so the value stands whatever the load read. "host 3" then shows that entry
  // uses the profile's delay, since the fake socket's own is 2.
  station.client.profile.input_delay = 3;
  station.client.lobby_enter_online();
  EXPECT_EQ(station.state().screen, 6);
  EXPECT_FALSE(station.state().match_finished);
  EXPECT_EQ(station.state().matches_in_room, 1);
  EXPECT_EQ(station.socket.starts.back(), "host 3");
  EXPECT_FALSE(station.state().opponent_ready);
  EXPECT_EQ(station.sent("CARD").size(), 1u);
  EXPECT_TRUE(station.machine.logged("[lobby] back in the room after the match: set 1-0"));
}

// Fixes the order in which lobby_enter_online decides: spectating first, then a requested live
// list, then the screen left by the after-match flow, then a room or message, and last the menu.
// The screens are 10 for spectating, 9 the live list, 7 a message, 6 the room and 0 the menu.
TEST(EnterOnline, TheOrderOfWhatOpens) {
  // Spectating wins over a room.
  {
    // The machine and the socket come before the client because it works through them and they
    // have to outlive it.
    FakeMachine machine;
    FakeSocket socket;
    LobbySystem system = RoomStation::make(machine, true);
    system.spectating = [] { return true; };
    LobbyClient client(system, socket);
    client.profile.profile_path = "/nonexistent/talvok_profile.ini";
    client.state.room_role = 1;
    client.lobby_enter_online();
    EXPECT_EQ(client.state.screen, 10);
    EXPECT_EQ(client.state.room_role, 1);
  }
  // The live list asked for once.
  {
    RoomStation station;
    // A one-time request: entering clears it along with an open text entry.
    station.state().return_to_live_list = true;
    station.state().text_entry_open = true;
    station.client.lobby_enter_online();
    EXPECT_EQ(station.state().screen, 9);
    EXPECT_FALSE(station.state().return_to_live_list);
    EXPECT_FALSE(station.state().text_entry_open);
    EXPECT_TRUE(station.lan.opened);
  }
  // The after-match flow's screen is kept once, then the menu.
  {
    // The first entry uses up the flag and keeps screen 2. The second finds no flag and opens the
    // menu.
    RoomStation station;
    station.state().after_match_screen_set = true;
    station.state().screen = 2;
    station.client.lobby_enter_online();
    EXPECT_EQ(station.state().screen, 2);
    EXPECT_FALSE(station.state().after_match_screen_set);
    station.client.lobby_enter_online();
    EXPECT_EQ(station.state().screen, 0);
    EXPECT_TRUE(station.state().lobby_running);
  }
  // A message without a room stays; a re-created room opens on the room.
  {
    RoomStation station;
    station.state().screen = 7;
    station.client.lobby_enter_online();
    EXPECT_EQ(station.state().screen, 7);
    // With a room in place the screen left behind no longer matters: 0 becomes 6.
    station.host_room(false);
    station.state().screen = 0;
    station.client.lobby_enter_online();
    EXPECT_EQ(station.state().screen, 6);
  }
}

TEST(RestartNetplay, TheNextMatchOfTheRoom) {
  // Starts at a value the room never has, so the 3 checked below can only come through the hook.
  int rounds = -5;
  RoomStation station{true, [&rounds](LobbySystem& system) { system.set_rounds_override = [&rounds](int r) { rounds = r; }; }};
  station.host_room(false);
  station.state().room_rounds = 3;
  // Makes the socket's delay differ from its usual 2. "host 5" shows that a restart within the
  // room uses the socket's current delay.
  station.socket.delay = 5;
  station.state().match_finished = true;
  station.state().my_ready = true;
  station.client.lobby_restart_netplay();
  EXPECT_EQ(station.socket.starts.back(), "host 5");
  EXPECT_TRUE(station.state().in_match);
  EXPECT_FALSE(station.state().match_finished);
  EXPECT_FALSE(station.state().my_ready);
  EXPECT_EQ(rounds, 3);

  RoomStation royale;
  royale.client.profile.room_mode = 2;
  royale.host_room(false);
  royale.client.lobby_restart_netplay();
  EXPECT_EQ(royale.socket.starts.back(), "royale 0 2");
  // A battle royale restart also pumps the socket once.
  EXPECT_EQ(royale.socket.pumps, 1);
}

}  // namespace
}  // namespace talvok
