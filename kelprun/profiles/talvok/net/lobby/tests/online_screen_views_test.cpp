// The online screens' views: the texts each screen shows in its states.
#include <gtest/gtest.h>

#include "screen_station.h"
#include "talvok/lobby/text_entry.h"

namespace talvok {
namespace {

// Each test builds a ScreenStation, puts its client into a state, calls view_now() and compares
// the texts in station.view with the exact strings a player would read. The view does not follow
// the state by itself, so a change to the profile, the state, the clock or the fake socket shows
// only after the next view_now(). Time moves only through advance_ms, which lets the tests stand
// one millisecond on either side of a limit. Many tests go through several states on one station,
// so later expectations build on values set earlier. The last test calls the format and rounds
// helpers directly, with no station.
TEST(OnlineScreenViews, TheServerStatusLineInEachState) {
  struct Case {
    const char* name;
    const char* server;
    std::function<void(ScreenStation&)> set_up;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"lan", "lan", [](ScreenStation&) {}, "LAN mode: rooms on this network only"},
      {"not running", "lobby.example:27900", [](ScreenStation&) {}, "Lobby server: lobby.example"},
      {"default with ping", "127.0.0.1:27900", [](ScreenStation& s) { s.server_answers(23); },
       "Public lobby: connected (23 ms)"},
      {"no ping", "lobby.example", [](ScreenStation& s) { s.server_answers(-1); }, "Lobby server: connected"},
      {"went quiet", "lobby.example",
       [](ScreenStation& s) {
         // An answer counts as fresh for less than 6000 ms. The 23 ms ping is forgotten here
         // because the silence has reached that limit.
         s.server_answers(23);
         s.advance_ms(6000);
       },
       "Lobby server: not answering (LAN rooms only)"},
      {"first wait", "lobby.example",
       [](ScreenStation& s) {
         // ASSERT_TRUE inside a lambda leaves only the lambda. If the start fails, the loop still
         // draws this case and goes on to the next one.
         ASSERT_TRUE(s.client.lobby_start(false));
         // One millisecond short of the limit the client still says it is connecting; the next
         // case waits 6000 ms and gets the other text, so the limit itself already counts as
         // silence.
         s.advance_ms(5999);
       },
       "Lobby server: connecting..."},
      {"never answered", "lobby.example",
       [](ScreenStation& s) {
         ASSERT_TRUE(s.client.lobby_start(false));
         s.advance_ms(6000);
       },
       "Lobby server: not answering (LAN rooms only)"},
      {"unknown host", "nowhere.example", [](ScreenStation& s) { ASSERT_TRUE(s.client.lobby_start(false)); },
       "Lobby server: cannot be found (LAN rooms only)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new station for each case keeps the clock, the last answer and a started client from
    // leaking into the next one.
    ScreenStation station;
    // The server is chosen before set_up runs, because some cases start the client there and the
    // start needs to know where to connect.
    station.machine.environment["TALVOK_LOBBY_SERVER"] = c.server;
    c.set_up(station);
    station.view_now();
    EXPECT_EQ(station.view.status_line, c.line);
    EXPECT_EQ(station.view.title, "オンライン対戦");
  }
}

// Menu row 1 is Ranked Match, and its help text is put together from the rank label, SP and SR of
// the profile. The values are set before the first view_now(), so one drawing has to pick up all
// of them.
TEST(OnlineScreenViews, TheMenuShowsTheTaggedNameAndTheStandingOnRankedMatch) {
  ScreenStation station;
  station.client.profile.player_tag = "0042";
  station.client.profile.rank_label = "CAPTAIN";
  station.client.profile.ranked_sp = 1200;
  station.client.profile.ranked_elo = 1610;
  station.on_screen(0, 1);
  station.view_now();
  // A fatal check, since the next line indexes the labels and would read past the end of a shorter
  // list. Eight rows also make 7 the last valid index, which is why 9 further down is out of
  // range.
  ASSERT_EQ(station.view.row_labels.size(), 8u);
  EXPECT_EQ(station.view.row_labels[6], "Advanced / Direct Connect");
  EXPECT_EQ(station.view.row_values[5], "Rin #0042");
  EXPECT_EQ(station.view.help_text,
            "First to 2 against an opponent near your Ruzi Rate (SR). Wins and losses move your Ruzi Points (SP) and "
            "rank. You: CAPTAIN  •  1200 SP  •  1610 SR");
  station.on_screen(0, 9);  // clamped to Back's help
  station.view_now();
  EXPECT_EQ(station.view.help_text, "Back to the main menu.");
}

TEST(OnlineScreenViews, CreateRoomValues) {
  ScreenStation station;
  station.on_screen(1);
  // A reference, not a copy: the edits below change the client's own profile, and the next
  // view_now() reads them.
  PlayerProfile& profile = station.client.profile;
  // Only 1 takes the singular "frame"; 0 is plural like 2.
  const std::vector<std::pair<long long, std::string>> delays = {{0, "0 frames"}, {1, "1 frame"}, {2, "2 frames"}};
  for (const auto& [delay, text] : delays) {
    profile.input_delay = delay;
    station.view_now();
    EXPECT_EQ(station.view.row_values[5], text);
  }
  profile.room_mode = 2;
  profile.is_private = true;
  profile.format = 3;
  profile.rounds = 3;
  station.view_now();
  // The whole list is compared, so the row order is fixed too. The delay reads "2 frames" because
  // the loop above ended on 2, and the last two rows carry no value.
  EXPECT_EQ(station.view.row_values, (std::vector<std::string>{"Rin's Room", "Battle Royale (4 players)",
                                                                 "Private (room code)", "Endless", "First to 3",
                                                                 "2 frames", "", ""}));
  EXPECT_EQ(station.view.help_text,
            "Battle Royale: four players, each on their own PC; the match starts when all four are ready. A private "
            "room is not listed: friends join with its code.");
  profile.rounds = 0;
  // The entry begins on the profile's own string, and the name is changed afterwards. The row then
  // reads "Dojo_", so the view shows the field as it is now and adds the underscore while typing
  // is active.
  begin_text_entry(station.state(), profile.room_name);
  profile.room_name = "Dojo";
  station.view_now();
  EXPECT_EQ(station.view.row_values[0], "Dojo_");
  EXPECT_EQ(station.view.row_values[4], "Game's own");
  EXPECT_TRUE(station.view.text_entry.active);
  EXPECT_EQ(station.view.text_entry.label, "Room name");
  EXPECT_EQ(station.view.text_entry.max_length, 24u);
  // During text entry the hints name only the keys that end it, in place of the screen's usual
  // ones.
  EXPECT_EQ(station.view.hints, (std::vector<HintPair>{{"Enter", "Done"}, {"Esc", "Cancel"}}));
}

// Rooms are sorted with waiting ones first, then by ping with unknown pings last, and equal rooms
// keep the order they were found in. Private rooms are left out altogether.
TEST(OnlineScreenViews, SearchRoomsRowsInListOrderWithTheirPings) {
  ScreenStation station;
  station.on_screen(2);
  station.view_now();
  EXPECT_TRUE(station.view.rooms.empty());
  EXPECT_EQ(station.view.row_labels, (std::vector<std::string>{"Enter a room code", "Back"}));
  EXPECT_EQ(station.view.help_text, "No open rooms yet. Rooms appear here as they are found.");

  station.listing("1", "Full", 5);
  station.listing("2", "Waiting", -1);
  station.listing("3", "Waiting", 40);
  // This ping text is too large for an int and is held at 2147483647 instead of wrapping to a
  // small or negative number.
  station.listing("4", "In match", -1).server_ping = "99999999999";
  // The private room is missing from the names below and from the count, which says 5 for six
  // listings.
  station.listing("5", "Waiting", -1).is_private = true;
  // No listing is added while this reference is in use, so it cannot be left dangling by a list
  // that grows.
  RoomListing& royale = station.listing("6", "Waiting", -1);
  // A ping text that is not a number reads as -1, the same as no ping.
  royale.server_ping = "ms";
  royale.mode = 2;
  royale.players = 3;
  royale.capacity = 4;
  royale.format = 4;
  station.view_now();
  std::vector<std::string> names;
  std::vector<int> pings;
  for (const RoomRow& row : station.view.rooms) {
    names.push_back(row.room_name);
    pings.push_back(row.ping_ms);
  }
  // Room 1 has the best ping, 5, but is full, so it follows all the waiting rooms. Among those,
  // Room 3 with 40 ms leads, and Rooms 2 and 6, both -1, stay in the order they were added.
  EXPECT_EQ(names, (std::vector<std::string>{"Room 3", "Room 2", "Room 6", "Room 1", "Room 4"}));
  EXPECT_EQ(pings, (std::vector<int>{40, -1, -1, 5, 2147483647}));
  const RoomRow& row = station.view.rooms[2];
  EXPECT_EQ(row.mode_tag, "[4P BATTLE ROYALE]");
  EXPECT_TRUE(row.royale && row.waiting);
  EXPECT_EQ(row.format_text, "FT10");
  EXPECT_EQ(row.source_text, "LAN");
  EXPECT_EQ(row.players, 3);
  EXPECT_EQ(row.max_players, 4);
  EXPECT_EQ(station.view.help_text, "5 room(s) found.");
}

// The icon row has three fallbacks: a listed face without a name shows its code, a code not in the
// list shows the first entry, and with an empty list the code itself is shown.
TEST(OnlineScreenViews, TheFighterCardRows) {
  ScreenStation station;
  station.on_screen(3);
  PlayerProfile& profile = station.client.profile;
  profile.icon = "zth";
  station.view_now();
  EXPECT_EQ(station.view.row_values[1], "zth");  // a face without a name shows its code
  EXPECT_EQ(station.view.row_values[4], "(none)");
  EXPECT_EQ(station.view.help_text, "Shown to the other player in rooms and in the room list.");
  profile.icon = "xyz";
  profile.title = 8;
  // A tag adds a second sentence to the help text; without one, as in the first drawing, the
  // sentence is left out.
  profile.player_tag = "7";
  station.view_now();
  EXPECT_EQ(station.view.row_values[1], "Lan");  // not in the list: the first entry
  EXPECT_EQ(station.view.row_values[2], "(custom)");
  EXPECT_EQ(station.view.help_text,
            "Shown to the other player in rooms and in the room list. Your #7 stays when you change your name.");
  // With no faces there is no first entry to fall back on, so the row must not index the list and
  // shows the raw code.
  station.face_list.clear();
  station.view_now();
  EXPECT_EQ(station.view.row_values[1], "xyz");
  EXPECT_EQ(station.view.my_card.name, "Rin");
  EXPECT_EQ(station.view.my_card.wins, 0);
}

TEST(OnlineScreenViews, TheRankedWaitShowsTheDotsAndTheTimeWaited) {
  ScreenStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  station.state().ranked_queued = true;
  // The wait is counted from this moment, so the first row of the table, 0 ms, reads 0:00.
  station.state().queue_start = station.machine.now_ns;
  station.on_screen(5);
  // The dots step every 400 ms and go round in fours, from none to three. At 1200 ms the step is
  // 3, so three dots; at 125000 ms it is 312, a multiple of 4, so none; 400 ms later it is 313, so
  // one. The clock text drops part seconds: 125 s is 2:05.
  const std::vector<std::pair<kelprun::u64, std::string>> waits = {
      {0, "Searching for an opponent  0:00"},
      {399, "Searching for an opponent  0:00"},
      {400, "Searching for an opponent.  0:00"},
      {1200, "Searching for an opponent...  0:01"},
      {125000, "Searching for an opponent  2:05"},
      {125400, "Searching for an opponent.  2:05"}};
  kelprun::u64 at = 0;
  for (const auto& [ms, status] : waits) {
    // The table holds times since the start, so only the difference is added. The rows must stay
    // in rising order, because the subtraction is unsigned and would wrap.
    station.advance_ms(ms - at);
    at = ms;
    station.view_now();
    EXPECT_EQ(station.view.status_line, status) << ms;
  }
  EXPECT_EQ(station.view.subtitle, "Ranked Match");
  EXPECT_EQ(station.view.help_text, "Rin  UNRANKED  •  0 SP  •  1500 SR  (Lobby server: not answering (LAN rooms only))");
  // The server status stands in the help text only while the player is not registered. Here it is
  // still "not answering", yet it disappears.
  station.state().registered = true;
  station.view_now();
  EXPECT_EQ(station.view.help_text, "Rin  UNRANKED  •  0 SP  •  1500 SR");
}

// A hosted one-to-one room on screen 6 with the second seat empty. Tests that need an opponent
// call seat_opponent() themselves, so the waiting state can be checked first.
struct OneToOneRoomView : ::testing::Test {
  ScreenStation station;
  void SetUp() override {
    station.host_room(true);
    station.on_screen(6);
  }
};

// One room is walked from waiting, through each side's readiness, to both ready. The status line
// depends on who is present and ready; the set line appears once the opponent is seated.
TEST_F(OneToOneRoomView, LinesBeforeAndAfterTheOpponentComes) {
  station.view_now();
  EXPECT_EQ(station.view.format_text, "First to 3");
  EXPECT_EQ(station.view.status_line, "Waiting for a challenger. Room code: MOON-042");
  EXPECT_EQ(station.view.room_code, "MOON-042");
  EXPECT_TRUE(station.view.info_text.empty());
  EXPECT_EQ(station.view.hints,
            (std::vector<HintPair>{{"×", "Ready"}, {"←→", "Format"}, {"△", "Quick chat (1-8)"}, {"○", "Leave"}}));
  // A rounds value other than 0 adds its own part to the format text. The match format stays First
  // to 3, so both parts happen to read alike.
  station.state().room_rounds = 3;
  station.seat_opponent();
  station.state().host_wins = 1;
  station.view_now();
  EXPECT_EQ(station.view.format_text, "First to 3, rounds: First to 3");
  EXPECT_EQ(station.view.info_text, "Set: 1 - 0  (first to 3)");
  EXPECT_EQ(station.view.status_line, "Press × when you are ready.");
  EXPECT_EQ(station.view.other_card.name, "Kai");
  // Once this player is ready, the × hint turns into "Not ready" and the format hint goes away.
  station.state().my_ready = true;
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Waiting for Kai...");
  EXPECT_EQ(station.view.hints, (std::vector<HintPair>{{"×", "Not ready"}, {"△", "Quick chat (1-8)"}, {"○", "Leave"}}));
  station.state().opponent_ready = true;
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Both ready! Starting...");
  // Format 3 has no target, so the set line says endless where it gave the number of wins before.
  station.state().room_format = 3;
  station.view_now();
  EXPECT_EQ(station.view.info_text, "Set: 1 - 0  (endless)");
}

// The host is named as winner only with strictly more wins. At 2-2 the line names Kai, and at 3-2
// it names Rin.
TEST_F(OneToOneRoomView, ALevelSetIsCreditedToTheOpponent) {
  station.seat_opponent();
  station.state().set_over = true;
  station.state().host_wins = 2;
  station.state().joiner_wins = 2;
  station.view_now();
  EXPECT_EQ(station.view.info_text, "Kai wins the set 2-2! Ready up for a new set.");
  station.state().host_wins = 3;
  station.view_now();
  EXPECT_EQ(station.view.info_text, "Rin wins the set 3-2! Ready up for a new set.");
}

TEST_F(OneToOneRoomView, ARankedRoomAndTheChatOnTheCard) {
  station.seat_opponent();
  station.state().ranked_matched = true;
  station.client.send_quick_chat(2);
  // The bubble lasts 4000 ms: it is still there at 3999 and gone one millisecond later. Ranked
  // rooms also hide the room code and put RANKED before the format.
  station.advance_ms(3999);
  station.view_now();
  EXPECT_EQ(station.view.subtitle, "Ranked Match");
  EXPECT_TRUE(station.view.room_code.empty());
  EXPECT_EQ(station.view.format_text, "RANKED, First to 3");
  EXPECT_EQ(station.view.my_card.chat_bubble, "First to 3?");
  station.advance_ms(1);
  station.view_now();
  EXPECT_TRUE(station.view.my_card.chat_bubble.empty());
}

// The notice and the connection warning share one line, and the warning wins: after 1500 ms of
// silence from the peer it replaces "Hello".
TEST_F(OneToOneRoomView, ASilentPeerShowsTheUnstableNotice) {
  station.client.show_timed_notice("Hello");
  station.view_now();
  EXPECT_EQ(station.view.status_detail, "Hello");
  station.seat_opponent();
  station.socket.peer_silence_ms = 1500;
  station.view_now();
  EXPECT_EQ(station.view.status_detail, "Unstable connection - waiting for opponent...");
  // Both causes have to end for the line to be empty. The peer is heard again, and by 5000 ms the
  // notice has run out as well.
  station.socket.peer_silence_ms = 0;
  station.advance_ms(5000);
  station.view_now();
  EXPECT_TRUE(station.view.status_detail.empty());
}

TEST(OnlineScreenViews, ABattleRoyaleRoomsSetLineStatusAndCards) {
  ScreenStation station;
  station.client.profile.room_mode = 2;
  station.host_room(false);
  station.on_screen(6);
  LobbyState& state = station.state();
  state.room_format = 3;
  state.slots[1].present = true;
  state.slots[1].name = "Kai";
  state.slots[1].ready = true;
  // The links leave out the host's own slot, so the first ping belongs to slot 1: Kai's card shows
  // 31.
  station.socket.link_pings = {31, -1, -1};
  state.slot_wins = {0, 2, 1, 0};
  station.client.add_chat_line(1, "Kai", "Nice combo!");
  // A line without a sender is shown as it is, with no name or colon before it.
  station.client.add_chat_line(-1, "", "Mei left the room.");
  station.view_now();
  EXPECT_TRUE(station.view.royale);
  EXPECT_EQ(station.view.format_text, "[4P BATTLE ROYALE]  Endless");
  EXPECT_EQ(station.view.info_text, "Set: leader 2 wins (endless)");
  // The count takes in the host in slot 0 as well as Kai, which gives 2 of 4.
  EXPECT_EQ(station.view.status_line, "Waiting for players (2/4)...");
  EXPECT_EQ(station.view.royale_cards[1].rank_label, "UNRANKED");
  EXPECT_EQ(station.view.royale_cards[1].ping_ms, 31);
  EXPECT_TRUE(station.view.royale_cards[0].host);
  EXPECT_FALSE(station.view.royale_cards[2].present);
  ASSERT_EQ(station.view.chat_log.size(), 2u);
  EXPECT_EQ(station.view.chat_log[0].text, "Kai: Nice combo!");
  EXPECT_EQ(station.view.chat_log[1].text, "Mei left the room.");
  // The two new players are present but not ready. The room is now full, so the line stops
  // counting players and counts ready ones, and only Kai is: 1/4.
  for (int slot : {2, 3}) {
    state.slots[static_cast<std::size_t>(slot)].present = true;
    state.slots[static_cast<std::size_t>(slot)].name = "P" + std::to_string(slot);
  }
  state.room_format = 1;
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Press × when you are ready (1/4 ready).");
  EXPECT_EQ(station.view.info_text, "Set: leader 2 of 3 wins");
  state.set_over = true;
  // The winner is a slot number, so 1 gives Kai's name. The host's own readiness comes from
  // my_ready and is added to the slots' flags, which makes 2/4 with Kai.
  state.set_winner = 1;
  state.my_ready = true;
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Ready 2/4: waiting for the others...");
  EXPECT_EQ(station.view.info_text, "Set won by Kai! Ready up for a new set.");
}

// The status line moves from silence, to waiting for the standings, to the player count with the
// server's status. LAN mode has a line of its own, because no server keeps a board there.
TEST(OnlineScreenViews, TheLeaderboardBeforeAndAfterTheBoard) {
  ScreenStation station;
  station.client.lobby_enter_ranking();
  station.view_now();
  EXPECT_EQ(station.view.title, "ランキング");
  EXPECT_EQ(station.view.season_text, "Season 1");
  EXPECT_EQ(station.view.status_line, "Lobby server: not answering");
  EXPECT_EQ(station.view.my_name, "Rin");
  EXPECT_EQ(station.view.my_sr, 1500);
  station.state().server_heard = true;
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Asking the lobby server for the standings...");
  station.state().board_loaded = true;
  station.state().board_players = 12;
  // The connected text needs a recent answer as well as a loaded board, so the last one is set to
  // the present moment.
  station.state().server_last_heard = station.machine.now_ns;
  // The place, 3, and the wins and losses, 7 and 2, come from this row once the board is loaded.
  station.state().my_board_row = {3, "Rin", "0042", "CAPTAIN", 900, 1620, 7, 2, true};
  station.view_now();
  EXPECT_EQ(station.view.status_line, "12 ranked player(s) this season.  Lobby server: connected");
  EXPECT_EQ(station.view.my_place, 3);
  EXPECT_EQ(station.view.my_card.wins, 7);
  EXPECT_EQ(station.view.my_card.losses, 2);

  ScreenStation lan(false);
  lan.client.lobby_enter_ranking();
  lan.view_now();
  EXPECT_EQ(lan.view.status_line,
            "LAN mode: the standings are kept by the lobby server (lobby_server=lan in talvok_profile.ini).");
}

// The first half covers the list of matches, where a stale list differs from a counted one and 1
// takes the singular. The second half follows one watched match from connecting to buffering.
TEST(OnlineScreenViews, LiveMatchesCountAndLiveSpectateBuffering) {
  ScreenStation station;
  station.on_screen(9);
  station.list_fresh = false;
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Asking the lobby server...");
  EXPECT_EQ(station.view.help_text, "Waiting for the lobby server's list.");
  station.list_fresh = true;
  station.live_list.resize(1);
  station.view_now();
  EXPECT_EQ(station.view.status_line, "1 match on now");
  station.live_list.resize(3);
  station.view_now();
  EXPECT_EQ(station.view.status_line, "3 matches on now");
  EXPECT_EQ(station.view.row_labels, (std::vector<std::string>{"Back"}));

  station.on_screen(10);
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Connecting to the live match...");
  // Until the match is known, the names fall back to P1 and P2 and the score to 0 - 0.
  EXPECT_EQ(station.view.info_text, "Current Set: P1  0 - 0  P2");
  EXPECT_EQ(station.view.help_text, "Asking the lobby server for the match.");
  station.watch.heard = true;
  station.watch.wanted_game = 2;
  station.watch.set = "1-0";
  station.watch.match.name = {"Rin", "Kai"};
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Connecting to Live Match — Joining at Start of Next Game");
  EXPECT_EQ(station.view.info_text, "Current Set: Rin  1 - 0  Kai");
  EXPECT_EQ(station.view.help_text, "You will see game 2 from its first frame, a moment behind the players.");
  station.watch.chunks_in_order = 1;
  station.watch.chunk_count = 2;
  // The view never shows more than the 20 it waits for, so 35 held ticks read 20 / 20.
  station.watch.ticks_held = 35;
  // One bad half spoils the whole score: "x" is no number, so both sides read 0. With
  // "99999999999-3" both halves are numbers, and the first is held at 2147483647.
  station.watch.set = "99999999999-x";
  station.view_now();
  EXPECT_EQ(station.view.status_line, "Game 2 starting — buffering 20 / 20");
  EXPECT_EQ(station.view.info_text, "Current Set: Rin  0 - 0  Kai");
  station.watch.set = "99999999999-3";
  station.view_now();
  EXPECT_EQ(station.view.info_text, "Current Set: Rin  2147483647 - 3  Kai");
  EXPECT_EQ(station.view.watched_match, station.watch);
}

// The cycle follows the length of the set, not the numbers: 0, 1, 2, 4, 3. Endless is 3 but comes
// last, so a step back from 0 lands on 3.
TEST(OnlineScreenTexts, FormatsCycleAndRoundsRead) {
  EXPECT_EQ(next_match_format(0, 1), 1);
  EXPECT_EQ(next_match_format(2, 1), 4);  // First to 5, then First to 10
  EXPECT_EQ(next_match_format(4, 1), 3);  // then Endless
  EXPECT_EQ(next_match_format(3, 1), 0);  // and around
  EXPECT_EQ(next_match_format(0, -1), 3);
  EXPECT_EQ(next_match_format(9, 1), 1);  // an unknown format counts as First to 2
  EXPECT_EQ(rounds_text(0), "Game's own");
  EXPECT_EQ(rounds_text(4), "First to 4");
}

}  // namespace
}  // namespace talvok
