/*
 * Feeds lobby packets to a client and checks how the dispatcher changes its state and what it
 * answers. A packet is judged by who sent it as well as by its kind: the lobby server is known by
 * address and port, the opponent by the address stored when the room was formed. Server packets
 * fill the room list, the queue, the leaderboard, the profile and the introductions, while packets
 * between players form the room and keep it in step. Many tests send a packet that must be ignored
 * before the one that must be taken, so the order of the calls matters. Numbers and lists from
 * outside are cut to fixed limits before they are stored.
 */
#include <gtest/gtest.h>

#include "room_station.h"

namespace talvok {
namespace {

TEST(LobbyDispatch, ServerRepliesAreKnownByAddressAndPortAndTheFirstNeverSetsThePing) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  // The server echoes this time as t, and the ping is the clock now minus t: a reply dispatched 40
  // ms later gives 40.
  const kelprun::u32 sent_at = station.client.clock_ms();
  station.advance_ms(40);
  station.from_server("QUEUED", {{"waiting", "3"}, {"t", std::to_string(sent_at)}});
  EXPECT_TRUE(station.state().server_heard);
  // The first reply marks the server as heard but leaves the ping at -1; the next one with the
  // same t sets it.
  EXPECT_EQ(station.state().server_ping, -1);
  EXPECT_EQ(station.state().queue_waiting, 3);
  station.from_server("QUEUED", {{"t", std::to_string(sent_at)}});
  EXPECT_EQ(station.state().server_ping, 40);
  // The same reply from another port or a differently written address is not the server's.
  station.state().queue_waiting = 0;
  station.from(SERVER_IP, SERVER_PORT + 1, "QUEUED", {{"waiting", "9"}});
  station.from("10.1.2.03", SERVER_PORT, "QUEUED", {{"waiting", "9"}});
  EXPECT_EQ(station.state().queue_waiting, 0);
}

TEST(LobbyDispatch, RoomsRowsBecomeListings) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  // A row with the client's own room id is not listed, so r2 below drops out.
  station.state().room_id = "mine";
  // A room already known from the local network. The server's row for the same id may renew its
  // name, format and counts, but must not overwrite the source, address, code or private flag.
  RoomListing& lan = station.state().rooms["heard"];
  lan.source = "LAN";
  lan.address = "192.168.1.9";
  lan.port = 27801;
  lan.code = "GATE-007";
  lan.is_private = true;
  // Rows are read by number from r0 up to the first missing one. r3 has too few fields and is
  // passed over while r4 is still read; r5 is absent, so r6 is not reached. That leaves a1, heard
  // and a4.
  station.from_server("ROOMS", {{"r0", "a1|Den|Kai|ka0|Lab Monster|2|In match"},
                                {"r1", "heard|Hall|Mo|mo0|T|9|Waiting|35|2|7"},
                                {"r2", "mine|Own|Rin|la0|T|1|Waiting"},
                                {"r3", "short|x|y"},
                                {"r4", "a4|Last|Vi|vi0|T|1|Full|12|1|1"},
                                {"r6", "after-gap|A|B|C|D|1|Waiting"}});
  const auto& rooms = station.state().rooms;
  ASSERT_EQ(rooms.size(), 3u);
  const RoomListing& a1 = rooms.at("a1");
  EXPECT_EQ(a1.source, "Online");
  EXPECT_EQ(a1.format, 2);
  // This row ends at its status, so the mode falls back to 0, the capacity and player count to 2,
  // and the server ping to an empty text.
  EXPECT_EQ(a1.mode, 0);
  EXPECT_EQ(a1.capacity, 2);
  EXPECT_EQ(a1.players, 2);
  EXPECT_EQ(a1.server_ping, "");
  const RoomListing& heard = rooms.at("heard");
  EXPECT_EQ(heard.source, "LAN");
  EXPECT_EQ(heard.address, "192.168.1.9");
  EXPECT_EQ(heard.code, "GATE-007");
  EXPECT_TRUE(heard.is_private);
  EXPECT_EQ(heard.room_name, "Hall");
  // The row says 9, and the format is held to 4. The player count of 7 is likewise held to the
  // capacity, which is 4 in mode 2.
  EXPECT_EQ(heard.format, 4);
  EXPECT_EQ(heard.mode, 2);
  EXPECT_EQ(heard.capacity, 4);
  EXPECT_EQ(heard.players, 4);
  EXPECT_EQ(heard.server_ping, "35");
  EXPECT_TRUE(rooms.at("a4").status == "Full");
  EXPECT_FALSE(rooms.contains("after-gap"));
}

TEST(LobbyDispatch, ListingsStopAtTheCapUntilOneExpires) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  // Fills the list to its cap with entries last seen at time 1, long enough ago to expire later
  // on.
  for (std::size_t i = 0; i < MAX_ROOM_LISTINGS; ++i) station.state().rooms["old" + std::to_string(i)].last_seen = 1;
  // At the cap a new id is refused, but a row for an id already listed still updates it.
  station.from_server("ROOMS", {{"r0", "new|N|H|la0|T|1|Waiting"}, {"r1", "old7|Renamed|H|la0|T|1|Waiting"}});
  EXPECT_FALSE(station.state().rooms.contains("new"));
  EXPECT_EQ(station.state().rooms.at("old7").room_name, "Renamed");
  station.advance_ms(6001);
  station.client.lobby_lan_pump();  // the old ones expire
  station.from_server("ROOMS", {{"r0", "new|N|H|la0|T|1|Waiting"}});
  EXPECT_TRUE(station.state().rooms.contains("new"));
}

TEST(LobbyDispatch, JoinsToAOneToOneRoom) {
  RoomStation station;
  station.host_room(true);
  // The id is kept because knowing it admits a player just as the room code does.
  const std::string id = station.state().room_id;
  // A stranger with neither the code nor the id.
  station.from("10.0.0.7", 5000, "JOIN", {{"name", "Eve"}, {"code", "BAD-000"}, {"id", "x"}});
  ASSERT_EQ(station.socket.sent_of("DENIED").size(), 1u);
  EXPECT_EQ(station.socket.sent_of("DENIED")[0].bytes, wire("DENIED", {}));
  // The right id admits even with a wrong code; repeats get a fresh ACCEPT, one set-up.
  for (int i = 0; i < 2; ++i) {
    // The joiner may repeat JOIN until an ACCEPT gets through, so the host answers a repeat but
    // must not set up the peer or log the arrival again.
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"comment", std::string(80, 'c')}, {"code", "BAD"}, {"id", id}});
  }
  ASSERT_EQ(station.socket.sent_of("ACCEPT").size(), 2u);
  // The host's card comes first, followed by the room's own settings, id and code.
  EXPECT_EQ(station.socket.sent_of("ACCEPT")[1].bytes,
            wire("ACCEPT", with(MY_CARD, {"format=1", "rounds=0", "room=Rin's Room", "id=" + id, "code=MOON-042"})));
  EXPECT_EQ(station.socket.peers_set.size(), 1u);
  EXPECT_EQ(station.count_logged("[lobby] Kai joined from 10.0.0.8:5001"), 1u);
  // The comment came with 80 characters and is cut to 56.
  EXPECT_EQ(station.state().opponent.comment.size(), 56u);
  // The JOIN named no icon, so the default one is used.
  EXPECT_EQ(station.state().opponent.icon, "la0");
  // A second player while the place is taken, with the right code.
  station.from("10.0.0.9", 5002, "JOIN", {{"name", "Mo"}, {"code", "MOON-042"}});
  ASSERT_EQ(station.socket.sent_of("FULL").size(), 1u);
  EXPECT_EQ(station.socket.sent_of("FULL")[0].host, "10.0.0.9");
}

// Leaves the station in the middle of joining room1 with an empty code, so an answer can be
// matched by the room id alone.
struct Joining : ::testing::Test {
  RoomStation station;
  void SetUp() override {
    RoomListing listing;
    listing.id = "room1";
    listing.room_name = "Den";
    listing.source = "Online";
    station.client.join_room(&listing, "", true);
    ASSERT_TRUE(station.state().joining);
  }
};

TEST_F(Joining, AnAcceptIsTakenOnlyForThisJoinAndOnlyOnce) {
  // Neither the id nor the code fits the join under way, so the packet changes nothing and the
  // client goes on waiting.
  station.from("6.6.6.6", 1, "ACCEPT", {{"name", "Forger"}, {"id", "other"}, {"code", "x"}});
  EXPECT_TRUE(station.state().joining);
  EXPECT_TRUE(station.socket.peers_set.empty());
  // The id matches, which is enough although the code is empty. No rounds field is sent, so the
  // room's rounds become 0.
  station.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Kai"}, {"id", "room1"}, {"code", ""}, {"format", "2"}});
  EXPECT_FALSE(station.state().joining);
  EXPECT_EQ(station.state().room_role, 2);
  EXPECT_EQ(station.state().screen, 6);
  EXPECT_EQ(station.state().room_rounds, 0);
  ASSERT_EQ(station.socket.starts.size(), 1u);
  EXPECT_EQ(station.socket.starts[0], "joiner 2");
  EXPECT_TRUE(station.machine.logged("[lobby] joined \"\" hosted by Kai at 10.0.0.8:5001"));
  // The join is finished, so a second ACCEPT from the same peer must not rename the opponent,
  // change the format or start the connection again.
  station.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Again"}, {"id", "room1"}, {"format", "0"}});
  EXPECT_EQ(station.state().opponent.name, "Kai");
  EXPECT_EQ(station.state().room_format, 2);
  EXPECT_EQ(station.socket.starts.size(), 1u);
}

TEST(LobbyDispatch, BattleRoyaleAcceptsSeatTheGuest) {
  struct Case {
    const char* slot;
    const char* delay;
    const char* start;
    int seat;
  };
  // The start text holds the seat and then the delay. Seats are held to 1 to 3, since 0 is the
  // host's, and delays to 0 to 8: slot 7 with delay -4 starts as seat 3 with delay 0.
  const Case cases[] = {{"3", "9", "royale 3 8", 3}, {"0", "1", "royale 1 1", 1}, {"7", "-4", "royale 3 0", 3}};
  for (const Case& c : cases) {
    RoomStation station;
    station.client.join_room(nullptr, "GATE-007", true);
    station.from("10.0.0.8", 5001, "ACCEPT",
                 {{"name", "Kai"}, {"code", "GATE-007"}, {"mode", "2"}, {"slot", c.slot}, {"delay", c.delay}, {"go", "4"}});
    ASSERT_EQ(station.socket.starts.size(), 1u) << c.slot;
    EXPECT_EQ(station.socket.starts[0], c.start);
    EXPECT_EQ(station.state().my_slot, c.seat);
    // The host's go number from the ACCEPT is remembered as already seen.
    EXPECT_EQ(station.state().last_go_seen, 4);
    EXPECT_TRUE(station.state().slots[0].present);
    EXPECT_EQ(station.state().slots[0].name, "Kai");
  }
}

TEST_F(Joining, RefusalsAndServerErrorsEndTheJoin) {
  struct Case {
    const char* kind;
    LobbyFields fields;
    bool from_server;
    const char* text;
  };
  // A refusal by the host has a fixed text. A server error shows its own reason when it has one
  // and a general line when it does not.
  const Case cases[] = {{"FULL", {}, false, "That room is full."},
                        {"DENIED", {}, false, "That room code is not right."},
                        {"ERROR", {{"re", "JOIN"}, {"reason", "No such room."}}, true, "No such room."},
                        {"ERROR", {}, true, "The server said no."}};
  for (const Case& c : cases) {
    // The case before ended its join, so the fixture starts a new one on the same station.
    SetUp();
    if (c.from_server) {
      station.from_server(c.kind, c.fields);
    } else {
      station.from("10.0.0.8", 5001, c.kind, c.fields);
    }
    EXPECT_FALSE(station.state().joining) << c.kind;
    EXPECT_EQ(station.state().room_role, 0);
    EXPECT_EQ(station.state().screen, 7);
    EXPECT_EQ(station.state().message_title, "Could not join");
    EXPECT_EQ(station.state().message_text, c.text);
    EXPECT_EQ(station.state().message_return_screen, 2);
  }
}

TEST_F(Joining, IntroductionsAndPunchesAddCandidatesOnceInOrder) {
  // The public address goes in first, then the LAN list in its order. Of the four LAN entries only
  // the first is added: the second repeats the public address, the third has no port and the
  // fourth has port 0.
  station.from_server("INTRO", {{"pub", "1.2.3.4:600"}, {"lan", "192.168.0.2:27800,1.2.3.4:600,bad,10.0.0.2:0"}, {"id", "room9"}});
  ASSERT_EQ(station.state().join_candidates.size(), 2u);
  EXPECT_EQ(station.state().join_candidates[0], (PeerAddress{"1.2.3.4", 600}));
  EXPECT_EQ(station.state().join_candidates[1], (PeerAddress{"192.168.0.2", 27800}));
  // The server's id replaces the one the join began with.
  EXPECT_EQ(station.state().join_room_id, "room9");
  EXPECT_FALSE(station.state().waiting_for_introduction);
  EXPECT_TRUE(station.machine.logged("[lobby] server: the host is at 1.2.3.4:600 (LAN 192.168.0.2:27800,1.2.3.4:600,bad,10.0.0.2:0)"));
  // A PUNCH adds the address it came from, and its repeat adds nothing.
  station.from("5.5.5.5", 700, "PUNCH", {{"id", "room9"}});
  station.from("5.5.5.5", 700, "PUNCH", {{"id", "room9"}});
  ASSERT_EQ(station.state().join_candidates.size(), 3u);
  EXPECT_EQ(station.state().join_candidates[2], (PeerAddress{"5.5.5.5", 700}));
  // 39 further ports from one address would overfill the list, which stops growing at its cap.
  for (int port = 1; port < 40; ++port) station.from("5.5.5.5", port, "PUNCH", {});
  EXPECT_EQ(station.state().join_candidates.size(), MAX_PEER_ADDRESSES);
}

TEST(LobbyDispatch, AnIntroductionToTheHostReplacesItsPunchTargetsUpToTheCap) {
  RoomStation station;
  station.host_room(false);
  // Gives the host a first set of targets; the second introduction must replace them and not add
  // to them.
  station.from_server("INTRO", {{"pub", "1.2.3.4:600"}, {"lan", "192.168.0.2:1"}, {"name", "Kai"}});
  // A hostile server's datagram is not bound by the senders' value limit.
  LobbyMessage intro{"INTRO", {{"pub", "9.9.9.9:9"}, {"name", "Mo"}}};
  // The 30 LAN addresses and the public one together go past the cap. The public one is placed
  // first, so it survives the cut.
  for (int port = 1; port <= 30; ++port) intro.fields["lan"] += "10.0.0.1:" + std::to_string(port) + ",";
  station.advance_ms(500);
  station.client.lobby_dispatch(intro, SERVER_IP, SERVER_PORT);
  const auto& targets = station.state().punch_targets;
  ASSERT_EQ(targets.size(), MAX_PEER_ADDRESSES);
  EXPECT_EQ(targets[0], (PeerAddress{"9.9.9.9", 9}));
  // The deadline counts 8 seconds from the second introduction. Had the first one's deadline been
  // kept, it would be 500 ms earlier.
  EXPECT_EQ(station.state().punch_deadline, station.machine.now_ns + 8'000'000'000ull);
  EXPECT_TRUE(station.machine.logged("[lobby] server: Mo is joining from 9.9.9.9:9"));
}

TEST(LobbyDispatch, TheNatLineTellsWhichWayTheConnectionWent) {
  struct Case {
    const char* pub;
    const char* lan;
    const char* line;
  };
  const Case cases[] = {
      {"1.2.3.4:600", "10.0.0.8:5001", "[lobby] nat: connected by the peer's own network address (10.0.0.8:5001)"},
      {"10.0.0.8:5001", "192.168.0.2:5001", "[lobby] nat: the peer speaks from the address the server saw (10.0.0.8:5001)"},
      {"1.2.3.4:600", "192.168.0.2:5001",
       "[lobby] nat: the peer speaks from 10.0.0.8:5001, the server saw 1.2.3.4:600: its NAT maps each destination apart"},
      {"", "", nullptr}};
  for (const Case& c : cases) {
    RoomStation station;
    station.host_room(false);
    if (*c.pub) station.from_server("INTRO", {{"pub", c.pub}, {"lan", c.lan}, {"name", "Kai"}});
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}});
    EXPECT_EQ(station.count_logged("[lobby] nat: "), c.line ? 1u : 0u) << c.pub;
    if (c.line) {
      EXPECT_TRUE(station.machine.logged(c.line)) << c.line;
    }
    // Once the peer is in, the addresses from the introduction have served their purpose and are
    // cleared.
    EXPECT_TRUE(station.state().peer_public_address.empty());
    EXPECT_TRUE(station.state().punch_targets.empty());
  }
}

// An open room with Kai seated. His uuid is stored at the join, and the port test depends on it.
struct InRoom : ::testing::Test {
  RoomStation station;
  void SetUp() override {
    station.host_room(false);
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"uuid", "u1"}});
    station.socket.sent.clear();
  }
};

TEST_F(InRoom, QuickChatIsTakenOncePerSequenceAndBadIdsLeaveTheSequence) {
  // Quick chat ids run from 0 to 7. The two bad ids use sequence 1, and if they had moved the
  // stored sequence, the good message with the same number would be dropped as a repeat.
  station.from("10.0.0.8", 5001, "CHAT", {{"id", "8"}, {"seq", "1"}});
  station.from("10.0.0.8", 5001, "CHAT", {{"id", "-1"}, {"seq", "1"}});
  EXPECT_EQ(station.state().opponent.chat_sequence, -1);
  for (int i = 0; i < 3; ++i) station.from("10.0.0.8", 5001, "CHAT", {{"id", "5"}, {"seq", "1"}});
  EXPECT_EQ(station.state().opponent.chat_text, "Good games!");
  EXPECT_EQ(station.count_logged("[lobby] Kai: Good games!"), 1u);
  // A new sequence does not help a packet that comes from another address than the opponent's.
  station.from("10.0.0.9", 5001, "CHAT", {{"id", "6"}, {"seq", "2"}});
  EXPECT_EQ(station.state().opponent.chat_text, "Good games!");
}

TEST_F(InRoom, ACardOnANewPortMovesTheOpponentOnlyWithItsUuid) {
  // The address is right but there is no uuid; the next card has the uuid but comes from another
  // address. Both must fit before the port may change.
  station.from("10.0.0.8", 6000, "CARD", {{"name", "Impostor"}});
  station.from("10.0.0.9", 6000, "CARD", {{"name", "Impostor"}, {"uuid", "u1"}});
  EXPECT_EQ(station.state().opponent.port, 5001);
  // Address and uuid fit, so the opponent moves to port 6000 and the socket is pointed there. The
  // card's name is taken, its score is not.
  station.from("10.0.0.8", 6000, "CARD", {{"name", "Kai2"}, {"uuid", "u1"}, {"wh", "3"}});
  EXPECT_EQ(station.state().opponent.port, 6000);
  EXPECT_EQ(station.state().opponent.name, "Kai2");
  EXPECT_EQ(station.state().host_wins, 0);  // a host keeps its own score
  EXPECT_EQ(station.socket.peers_set.back().port, 6000);
  EXPECT_TRUE(station.machine.logged("[lobby] nat: the peer's port is now 6000 (was 5001)"));
  // The old port no longer counts as the opponent, so its pick is dropped.
  station.from("10.0.0.8", 5001, "PICK", {{"choice", "2"}});
  EXPECT_EQ(station.state().opponent_pick, -1);
  // A choice of 9 is held to 3, the highest one.
  station.from("10.0.0.8", 6000, "PICK", {{"choice", "9"}});
  EXPECT_EQ(station.state().opponent_pick, 3);
}

TEST_F(InRoom, TheOpponentLeavingRecreatesTheRoomWithItsCode) {
  station.state().room_private = true;
  station.state().room_code = "FANG-123";
  const std::string old_id = station.state().room_id;
  station.from("10.0.0.8", 5001, "LEAVE", {});
  EXPECT_EQ(station.state().room_role, 1);
  // The remade room gets a new id but keeps its code, so a code already handed out still leads to
  // it.
  EXPECT_NE(station.state().room_id, old_id);
  EXPECT_EQ(station.state().room_code, "FANG-123");
  EXPECT_FALSE(station.state().opponent.present);
  EXPECT_EQ(station.state().timed_notice, "Kai left the room. Waiting for a new challenger.");
}

TEST(LobbyDispatch, AGuestWhoseHostLeavesSeesRoomClosed) {
  RoomStation station;
  station.client.join_room(nullptr, "GATE-007", true);
  station.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Kai"}, {"code", "GATE-007"}});
  // A guest takes the settings and the score from the host's card, unlike a host, which ignores a
  // score sent to it. The 9 rounds are held to 5.
  station.from("10.0.0.8", 5001, "CARD", {{"format", "3"}, {"rounds", "9"}, {"wh", "2"}, {"wj", "1"}});
  EXPECT_EQ(station.state().room_format, 3);
  EXPECT_EQ(station.state().room_rounds, 5);
  EXPECT_EQ(station.state().host_wins, 2);
  EXPECT_EQ(station.state().joiner_wins, 1);
  station.from("10.0.0.8", 5001, "LEAVE", {});
  EXPECT_EQ(station.state().room_role, 0);
  // Losing the host ends the room but not the lobby.
  EXPECT_TRUE(station.state().lobby_running);
  EXPECT_EQ(station.state().message_title, "Room closed");
  EXPECT_EQ(station.state().message_text, "Kai left the room.");
}

TEST(LobbyDispatch, ProbesAreAnsweredOnlyByHostsAndTheirAnswersSetThePing) {
  RoomStation guest;
  ASSERT_TRUE(guest.client.lobby_start(false));
  // This client is in the lobby without a room of its own, so it stays silent.
  guest.from("10.0.0.8", 5001, "PROBE", {{"t", "77"}});
  EXPECT_TRUE(guest.socket.sent.empty());
  RoomStation host;
  host.host_room(false);
  host.from("10.0.0.8", 5001, "PROBE", {{"t", "77"}});
  ASSERT_EQ(host.socket.sent.size(), 1u);
  // The host returns t unchanged, so the prober can work out the delay from its own clock: sent at
  // t and answered 25 ms later gives a ping of 25.
  EXPECT_EQ(host.socket.sent[0].bytes, wire("PROBEACK", {"t=77", "id=" + host.state().room_id}));
  guest.state().rooms["r"].id = "r";
  const kelprun::u32 t = guest.client.clock_ms();
  guest.advance_ms(25);
  guest.from("10.0.0.8", 5001, "PROBEACK", {{"t", std::to_string(t)}, {"id", "r"}});
  // An answer for an id that is not listed must not create a listing.
  guest.from("10.0.0.8", 5001, "PROBEACK", {{"t", std::to_string(t)}, {"id", "gone"}});
  EXPECT_EQ(guest.state().rooms.at("r").ping, 25);
  EXPECT_FALSE(guest.state().rooms.contains("gone"));
}

TEST(LobbyDispatch, RegistrationAndRankedResults) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  station.from_server("REGISTERED", {{"tag", "0042"}, {"rank", "SILVER"}, {"sp", "10"}, {"season", "S1"}});
  // The packet has no rating, so 1500 stands in the log line.
  EXPECT_TRUE(station.machine.logged("[lobby] registered with the lobby server: Rin #0042, SILVER, 10 SP, 1500 SR (S1)"));
  EXPECT_EQ(station.client.profile.player_tag, "0042");
  // The same data again is neither logged nor written. The profile cannot be written in this
  // station, so the count of failure lines shows how often it was tried.
  station.from_server("REGISTERED", {{"tag", "0042"}, {"rank", "SILVER"}, {"sp", "10"}});
  EXPECT_EQ(station.count_logged("[lobby] registered"), 1u);
  EXPECT_EQ(station.count_logged("[lobby] cannot write"), 1u);  // written once, for the change
  station.state().report_pending = true;
  station.state().reported_match_id = "m1";
  // A result for another match leaves the report pending.
  station.from_server("RANKED_RESULT", {{"match", "m2"}, {"dsp", "5"}});
  EXPECT_TRUE(station.state().report_pending);
  station.from_server("RANKED_RESULT", {{"match", "m1"}, {"dsp", "0"}, {"delo", "-12"}, {"sp", "10"}, {"elo", "1488"}});
  EXPECT_FALSE(station.state().report_pending);
  // A change of 0 is written with a plus sign. The rank comes from the registration, because the
  // result did not name one.
  EXPECT_EQ(station.state().ranked_result_text, "SILVER  +0 SP (10 SP)  \u2022  -12 SR (1488 SR)");
}

TEST(LobbyDispatch, TheBoardStopsAtAShortRow) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  station.from_server("BOARD", {{"players", "40"},
                                {"r0", "Kai|0001|GOLD|90|1700|9|1"},
                                {"r1", "Mo|0002|GOLD|80"},
                                {"r2", "Vi|0003|GOLD|70|1600|7|3"},
                                {"me", "12|Rin|0042|SILVER|10|1500|1|1"}});
  ASSERT_EQ(station.state().board_rows.size(), 1u);
  // The position comes from the row number, r0 being first, whereas the me row begins with its
  // position.
  EXPECT_EQ(station.state().board_rows[0].position, 1);
  EXPECT_EQ(station.state().board_rows[0].elo, 1700);
  EXPECT_EQ(station.state().my_board_row.position, 12);
  EXPECT_TRUE(station.state().my_board_row.present);
  // A short me row clears the present flag and leaves the old values in place.
  station.from_server("BOARD", {{"me", "12|Rin"}});
  EXPECT_FALSE(station.state().my_board_row.present);
  EXPECT_EQ(station.state().my_board_row.elo, 1500);
}

}  // namespace
}  // namespace talvok
