/*
 * Runs lobby_tick on a clock the tests move by hand and checks which messages go out, when, to
 * whom and with which bytes. run_ticks alternates a tick with a clock step and sorts the sent
 * messages into send times by kind; LAN announcements are read from station.lan instead. Expected
 * bytes are built with wire, so field order matters as well as content. An interval can end only
 * on a tick, so 150 ms at the usual 16 ms step shows up as 160 ms.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "room_station.h"

namespace talvok {
namespace {

// Runs the tick every `step_ms` for `total_ms`, noting when each kind went out (ms from start).
std::map<std::string, std::vector<kelprun::u64>> run_ticks(RoomStation& station, kelprun::u64 total_ms,
                                                          kelprun::u64 step_ms = 16) {
  std::map<std::string, std::vector<kelprun::u64>> times;
  // Counting starts at the first message the socket holds, so anything sent before the run is
  // booked at time 0. Clear socket.sent first when a second run should see just its own messages.
  std::size_t seen = 0;
  // The end time is included, and the clock also advances after the last tick: 6100 ms in steps of
  // 100 makes 62 ticks and leaves the clock 6200 ms further on.
  for (kelprun::u64 t = 0; t <= total_ms; t += step_ms) {
    station.client.lobby_tick();
    for (; seen < station.socket.sent.size(); ++seen) {
      LobbyMessage message;
      const auto& bytes = station.socket.sent[seen].bytes;
      parse_lobby_message(bytes.data(), bytes.size(), message);
      times[message.kind].push_back(t);
    }
    // A tick may stop the lobby itself, and there is nothing left to time after that.
    if (!station.state().lobby_running) break;
    station.advance_ms(step_ms);
  }
  return times;
}

TEST(LobbyTick, AHostAnnouncesAtOnceThenEverySecondAndHostsEveryTwo) {
  RoomStation station;
  station.host_room(true);
  // Changed after hosting, to show that the port is read when a message is built and not stored
  // with the room.
  station.socket.port = 27811;
  const auto times = run_ticks(station, 2100);
  // At a 16 ms step the announcements fall at 0, 1008 and 2016 ms, which makes three within 2100
  // ms.
  ASSERT_EQ(station.lan.announced.size(), 3u);
  const std::string id = station.state().room_id;
  EXPECT_EQ(station.lan.announced[0],
            wire("ANNOUNCE", with(MY_CARD, {"id=" + id, "room=Rin's Room", "format=1", "status=Waiting", "private=1",
                                           "code=MOON-042", "port=27811", "mode=0", "players=1"})));
  ASSERT_EQ(times.at("HOST").size(), 2u);
  EXPECT_EQ(times.at("HOST")[0], 0u);
  EXPECT_EQ(times.at("HOST")[1], 2000u);
  // The copy for the server differs from the LAN one: it spells out the LAN address with its port
  // and adds the identity token.
  const auto host = station.socket.sent_of("HOST")[0];
  EXPECT_EQ(host.host, "lobby.example");
  EXPECT_EQ(host.bytes,
            wire("HOST", with(MY_CARD, {"id=" + id, "room=Rin's Room", "format=1", "status=Waiting", "private=1",
                                       "code=MOON-042", "lan=192.168.1.5:27811", "mode=0", "players=1",
                                       "token=" + station.client.identity_token(), "t=5000"})));
  // Without a server the room is still announced on the LAN, but nothing may go out through the
  // socket.
  RoomStation lan_only(false);
  lan_only.host_room(false);
  lan_only.client.lobby_tick();
  EXPECT_EQ(lan_only.lan.announced.size(), 1u);
  EXPECT_TRUE(lan_only.socket.sent.empty());
}

TEST(LobbyTick, StatusWordsAndPlayerCounts) {
  struct Case {
    int mode;
    // Filled from slot 1 upward, and the host counts as one more: 3 present slots give "4"
    // players.
    int present_slots;
    bool opponent;
    int screen;
    bool in_match;
    const char* status;
    const char* players;
  };
  // In match wins over Full, and it applies when in_match is set or when a host with an opponent
  // is on screen 2 instead of 6. Mode 0 is full with one opponent. Mode 2 needs three filled
  // slots, so with two it still says Waiting and reports 3 players.
  const Case cases[] = {
      {0, 0, false, 6, false, "Waiting", "1"}, {0, 0, true, 6, false, "Full", "2"},
      {0, 0, true, 2, false, "In match", "2"}, {0, 0, true, 6, true, "In match", "2"},
      {2, 3, false, 6, false, "Full", "4"},   {2, 2, false, 6, false, "Waiting", "3"},
      {2, 3, false, 6, true, "In match", "4"},
  };
  for (const Case& c : cases) {
    RoomStation station;
    station.host_room(false);
    station.state().room_mode = c.mode;
    station.state().opponent.present = c.opponent;
    for (int slot = 1; slot <= c.present_slots; ++slot) station.state().slots[slot].present = true;
    station.state().screen = c.screen;
    station.state().in_match = c.in_match;
    station.client.lobby_tick();
    ASSERT_EQ(station.lan.announced.size(), 1u);
    LobbyMessage message;
    parse_lobby_message(station.lan.announced[0].data(), station.lan.announced[0].size(), message);
    EXPECT_EQ(get_field(message, "status"), c.status) << c.mode << c.present_slots << c.screen;
    EXPECT_EQ(get_field(message, "players"), c.players);
  }
}

TEST(LobbyTick, PunchesEvery150MsUntilTheDeadline) {
  // Both ways to learn a peer's addresses are tried: MATCHED for a ranked pairing and INTRO for a
  // hosted room.
  for (const bool ranked : {false, true}) {
    RoomStation station;
    ASSERT_TRUE(station.client.lobby_start(false));
    station.state().ranked_queued = true;
    if (ranked) {
      station.from_server("MATCHED", {{"match", "m1"}, {"role", "host"}, {"peer_pub", "1.2.3.4:600"}, {"peer_lan", "10.0.0.2:7"}});
    } else {
      station.host_room(false);
      station.from_server("INTRO", {{"pub", "1.2.3.4:600"}, {"lan", "10.0.0.2:7"}, {"name", "Kai"}});
    }
    const auto times = run_ticks(station, 12000);
    const auto& punches = times.at("PUNCH");
    // A burst is two messages, one to the public and one to the LAN address, so the count is even
    // and the loop below compares every second entry.
    ASSERT_EQ(punches.size() % 2, 0u);
    EXPECT_EQ(punches.front(), 0u);
    for (std::size_t i = 2; i < punches.size(); i += 2) EXPECT_EQ(punches[i] - punches[i - 2], 160u);  // 150 ms on a 16 ms pace
    // Punching lasts 8 s after INTRO and 10 s after MATCHED. At 160 ms a burst the last ones fall
    // at 49 * 160 = 7840 ms and 62 * 160 = 9920 ms, inside the bounds checked here.
    EXPECT_LT(punches.back(), ranked ? 10000u : 8000u);
    EXPECT_GT(punches.back(), ranked ? 9800u : 7800u);
    EXPECT_EQ(station.socket.sent_of("PUNCH")[0].bytes, wire("PUNCH", {"id=" + station.state().room_id}));
    EXPECT_EQ(station.socket.sent_of("PUNCH")[1].host, "10.0.0.2");
  }
}

TEST(LobbyTick, RegisterRepeatsByItsRule) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  auto times = run_ticks(station, 6100, 100);
  // While the server has not answered, the request repeats every 3 s.
  EXPECT_EQ(times.at("REGISTER"), (std::vector<kelprun::u64>{0, 3000, 6000}));
  EXPECT_EQ(station.sent("REGISTER")[0].fields.at("name"), "Rin");
  EXPECT_EQ(station.socket.sent_of("REGISTER")[0].bytes,
            wire("REGISTER", {"uuid=" + UUID_A, "token=" + station.client.identity_token(), "name=Rin", "t=5000"}));
  station.from_server("REGISTERED", {{"tag", "0042"}});
  // Without this the earlier sends would be booked at time 0 of the next run.
  station.socket.sent.clear();
  times = run_ticks(station, 4100, 100);
  // 4 s from the last send at 6000 ms; this run began at 6200 ms.
  EXPECT_EQ(times.at("REGISTER"), (std::vector<kelprun::u64>{3800}));
  station.client.profile.name = "Rina";
  // The clock is now 400 ms past the last send, far from the 4 s repeat, so it is the changed name
  // that makes this tick send. The new name also needs its own answer, hence registered falls back
  // to false.
  station.client.lobby_tick();
  EXPECT_EQ(station.sent("REGISTER").back().fields.at("name"), "Rina");
  EXPECT_FALSE(station.state().registered);
}

// The three flags choose which way the join can go, and so which explanation the player reads when
// it fails.
TEST(LobbyTick, AJoinResendsAndGivesUpAfter9001Ms) {
  struct Case {
    bool server;
    bool listed;
    bool ranked;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {true, false, false, "Could not join", "No room with that code was found."},
      {false, false, false, "Could not join", "No room with that code is on this network (LAN mode)."},
      {false, true, false, "Could not join",
       "The room did not answer. It may have closed, or the two networks cannot reach each other (try Direct Connect)."},
      {true, true, true, "Ranked Match", "Could not reach the opponent. Nothing was counted: search again."},
  };
  for (const Case& c : cases) {
    RoomStation station(c.server);
    RoomListing listing;
    listing.id = "room1";
    listing.room_name = "Den";
    listing.address = "192.168.1.9";
    listing.port = 27801;
    listing.source = "Online";
    // A listing brings an address to try directly, while a bare code leaves just the server, if
    // there is one.
    station.client.join_room(c.listed ? &listing : nullptr, c.listed ? "" : "GATE-007", true);
    station.state().ranked_matched = c.ranked;
    const auto times = run_ticks(station, 10000);
    const auto& all = station.socket.sent_of("JOIN");
    std::vector<kelprun::u64> direct_times;
    std::vector<kelprun::u64> server_times;
    // Both lists are in send order, so entry i of one belongs to entry i of the other. With
    // neither server nor listing no JOIN is sent at all, and the loop body never looks up the
    // missing key.
    for (std::size_t i = 0; i < all.size(); ++i) {
      (all[i].host == "192.168.1.9" ? direct_times : server_times).push_back(times.at("JOIN")[i]);
    }
    EXPECT_EQ(server_times.empty(), !c.server);
    if (c.server) {
      EXPECT_EQ(server_times[1], 1008u);  // 1000 ms on a 16 ms pace
    }
    if (c.listed) {
      ASSERT_GE(direct_times.size(), 2u);
      EXPECT_EQ(direct_times[0], 0u);
      // The limit is noticed at a burst: number 43 falls at 8944 ms, still too early, and number
      // 44 at 9152 ms is sent before the join is given up.
      EXPECT_EQ(direct_times[1], 208u);  // 200 ms on a 16 ms pace
      // Bursts drift with the pace (every 208 ms); the give-up is the first at or after 9.001 s.
      EXPECT_EQ(direct_times.back(), 44u * 208u);
      const auto first_direct = std::find_if(all.begin(), all.end(), [](const auto& s) { return s.host == "192.168.1.9"; });
      // The room was picked from a listing, so it is named by id and the code stays empty.
      EXPECT_EQ(first_direct->bytes, wire("JOIN", with(MY_CARD, {"id=room1", "code="})));
    }
    EXPECT_EQ(station.count_logged("[lobby] nat: no answer from "), 1u);
    EXPECT_EQ(station.state().message_title, c.title);
    EXPECT_EQ(station.state().message_text, c.text);
    // A failed ranked join returns to the main menu, since there is no room list to go back to.
    EXPECT_EQ(station.state().message_return_screen, c.ranked ? 0 : 2);
    EXPECT_EQ(station.state().room_role, 0);
  }
}

TEST(LobbyTick, TheJoinThroughTheServerCarriesItsFields) {
  RoomStation station;
  station.client.join_room(nullptr, "GATE-007", true);
  EXPECT_TRUE(station.machine.logged("[lobby] joining room GATE-007 (0 direct address(es), through the server)"));
  const auto times = run_ticks(station, 1100);
  const auto joins = station.socket.sent_of("JOIN");
  ASSERT_EQ(joins.size(), 2u);
  // Unlike a direct JOIN this one has no card, just the code, the name and the joiner's own LAN
  // address.
  EXPECT_EQ(joins[0].bytes, wire("JOIN", {"id=", "code=GATE-007", "lan=192.168.1.5:27800", "name=Rin", "t=5000"}));
  EXPECT_EQ(times.at("JOIN")[1], 1008u);
}

TEST(LobbyTick, JoinLogLinesCountDirectAddresses) {
  RoomStation station;
  RoomListing& lan = station.state().rooms["p1"];
  lan = RoomListing{};
  lan.id = "p1";
  lan.is_private = true;
  lan.code = "GATE-007";
  lan.address = "192.168.1.9";
  lan.port = 27801;
  lan.last_seen = station.machine.now_ns;
  // A copy, so giving it a source and a name leaves the stored entry as it was.
  RoomListing heard = lan;
  heard.source = "LAN";
  heard.room_name = "Den";
  station.client.join_room(&heard, "", true);
  EXPECT_TRUE(station.machine.logged("[lobby] joining \"Den\" (1 direct address(es))"));
  EXPECT_FALSE(station.state().waiting_for_introduction);
  // The code is looked up among the known rooms too. It matches p1, which supplies one direct
  // address, but the join still waits for the server's introduction.
  station.client.join_room(nullptr, "GATE-007", true);
  EXPECT_EQ(station.state().join_room_id, "p1");
  ASSERT_EQ(station.state().join_candidates.size(), 1u);
  EXPECT_TRUE(station.state().waiting_for_introduction);
  // The last argument false marks a ranked join: m1 is then a match id, and the opponent's
  // addresses are still to come.
  station.client.join_room(nullptr, "m1", false);
  EXPECT_TRUE(station.machine.logged("[lobby] joining room m1 (0 direct address(es), the ranked opponent's addresses next)"));
}

TEST(LobbyTick, LeavingWithAndWithoutGoodbye) {
  for (const bool goodbye : {false, true}) {
    RoomStation station;
    station.host_room(false);
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}});
    // A result not yet confirmed must survive leaving the room, so the reset may not wipe these
    // two fields.
    station.state().report_pending = true;
    station.state().reported_match_id = "m1";
    station.socket.sent.clear();
    station.client.lobby_leave(goodbye);
    const auto leaves = station.socket.sent_of("LEAVE");
    EXPECT_EQ(leaves.size(), goodbye ? 3u : 0u);
    if (goodbye) {
      EXPECT_EQ(leaves[0].bytes, wire("LEAVE", {}));
    }
    // The server is told that the room is gone with or without a goodbye; the flag governs the
    // LEAVE messages to the guest.
    const auto unhost = station.sent("UNHOST");
    ASSERT_EQ(unhost.size(), 1u);
    EXPECT_EQ(unhost[0].fields.at("token"), station.client.identity_token());
    EXPECT_EQ(station.state().room_role, 0);
    EXPECT_FALSE(station.state().lobby_running);
    EXPECT_FALSE(station.state().opponent.present);
    EXPECT_TRUE(station.state().report_pending);
    EXPECT_EQ(station.state().reported_match_id, "m1");
    EXPECT_EQ(station.socket.leaves, 1);
  }
  RoomStation royale;
  royale.client.profile.room_mode = 2;
  royale.host_room(false);
  // Slot 2 is left empty on purpose, so the goodbye has to pass over a gap: two guests at three
  // messages each make 6.
  for (const int slot : {1, 3}) {
    royale.state().slots[slot].present = true;
    royale.state().slots[slot].address = "10.0.0." + std::to_string(slot);
    royale.state().slots[slot].port = slot;
  }
  royale.client.lobby_leave(true);
  EXPECT_EQ(royale.socket.sent_of("LEAVE").size(), 6u);
}

TEST(LobbyTick, TheLanAddressListJoinsEveryLocalAddressWithThePort) {
  RoomStation station;
  station.socket.port = 27805;
  EXPECT_EQ(station.client.lan_address_list(), "192.168.1.5:27805");
  const auto addresses = machine_ipv4_addresses();
  EXPECT_LE(addresses.size(), 4u);
  // rfind with position 0 matches just at the start, so 0 would mean a loopback address, which is
  // useless to another machine.
  for (const auto& address : addresses) EXPECT_NE(address.rfind("127.", 0), 0u) << address;
}

TEST(LobbyTick, RoomListProbesEachAddressOncePerSecond) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  station.state().screen = 2;
  for (const char* id : {"a", "b", "c"}) {
    RoomListing& listing = station.state().rooms[id];
    listing.id = id;
    // b has no address and gets no probe. a and c share one and are still probed separately, which
    // explains the two entries for each second below.
    listing.address = std::string(id) == "b" ? "" : "10.0.0.5";
    listing.port = 4000;
  }
  const auto times = run_ticks(station, 2100, 100);
  EXPECT_EQ(times.at("LIST"), (std::vector<kelprun::u64>{0, 2000}));
  EXPECT_EQ(times.at("PROBE"), (std::vector<kelprun::u64>{0, 0, 1000, 1000, 2000, 2000}));
  EXPECT_EQ(station.socket.sent_of("PROBE")[0].bytes, wire("PROBE", {"t=5000"}));
}

}  // namespace
}  // namespace talvok
