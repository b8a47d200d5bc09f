// Lobby stations on real loopback sockets: a private LAN room found, refused to a stranger,
// joined by its code, cards traded both ways, and both players ready into their match.
#include <gtest/gtest.h>

#include <future>

#include "lobby_loopback_station.h"
#include "support/udp_relay.h"

namespace talvok {
namespace {

// A third party's raw JOIN, and the kind of the answer it gets.
std::string stranger_join(int host_port) {
  // The log is declared before the transport that holds a pointer to it, so it is destroyed after
  // it.
  std::ostringstream log;
  UdpTransport stranger{{}, &log};
  if (!stranger.open_socket(0, "", 0, 0, 0, 0, 1)) return "no socket";
  const std::string join = build_lobby_message("JOIN", {{"name", "Eve"}, {"id", "wrong"}, {"code", "NOPE-000"}});
  // Up to 200 turns with 5 ms sleeps give the host about a second to answer. The JOIN is repeated
  // every 20 turns, roughly each 100 ms, so a single lost datagram does not decide the result. The
  // loop always ends, which lets the caller wait on the result without hanging.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (attempt % 20 == 0) {
      stranger.send_datagram_to("127.0.0.1", host_port,
                                {reinterpret_cast<const kelprun::u8*>(join.data()), join.size()});
    }
    kelprun::u8 buffer[LOBBY_DATAGRAM_CAPACITY];
    std::string host;
    int port = 0;
    const int length = stranger.pop_lobby_datagram(buffer, sizeof buffer, host, port);
    LobbyMessage reply;
    if (length > 0 && parse_lobby_message(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length), reply)) {
      return reply.kind;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return "nothing";
}

// Takes a private room through its whole life: created, heard on the LAN, joined by code, cards
// exchanged, both ready, match started. Each stage waits on a condition over both stations'
// states, and both must be run for messages to cross. The stranger's attempt is made only when no
// fake line is set.
void lan_room_is_found_joined_and_started(const std::string& fake_line) {
  Station host("Rin", fake_line), guest("Kai", fake_line);
  ASSERT_TRUE(host.lan->is_open()) << "no LAN socket";
  ASSERT_TRUE(host.client->create_room(true, 1));
  const std::string code = host.state().room_code;
  const std::string id = host.state().room_id;
  ASSERT_TRUE(run_until({&host, &guest}, [&] { return guest.state().rooms.contains(id); }))
      << "the room was never heard";
  EXPECT_TRUE(host.state().rooms.empty());
  EXPECT_TRUE(guest.state().rooms.at(id).is_private);
  if (fake_line.empty()) {
    // Between the host's own passes: it answers while its screens run.
    std::future<std::string> answer = std::async(std::launch::async, stranger_join, host.transport.local_port());
    // The stranger blocks in its own loop, so it runs on another thread while the host is stepped
    // here. A zero wait only asks whether the answer is there and never stalls the host's passes.
    // The guest is left out, so it cannot take the seat meanwhile.
    run_until({&host}, [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 400);
    EXPECT_EQ(answer.get(), "DENIED");
    EXPECT_FALSE(host.state().opponent.present);
  }
  // No listing is passed: the code alone must pick out the room the guest has heard, which leaves
  // exactly one address to try.
  guest.client->join_room(nullptr, code, true);
  ASSERT_EQ(guest.state().join_candidates.size(), 1u);
  ASSERT_TRUE(run_until({&host, &guest}, [&] { return guest.state().room_role == 2 && !guest.state().joining; }))
      << guest.logs.back();
  EXPECT_EQ(guest.state().screen, 6);
  // Names and ids must have arrived on both sides. The guest's view of the host's id is compared
  // with the host's own profile, so a card that is present but wrong does not pass.
  ASSERT_TRUE(run_until({&host, &guest}, [&] {
    return host.state().opponent.name == "Kai" && guest.state().opponent.name == "Rin" &&
           !host.state().opponent.uuid.empty() && guest.state().opponent.uuid == host.client->profile.player_uuid;
  })) << "cards did not cross";
  ASSERT_TRUE(host.client->toggle_ready());
  ASSERT_TRUE(guest.client->toggle_ready());
  ASSERT_TRUE(run_until({&host, &guest}, [&] { return host.started == 3 && guest.started == 3; }))
      << host.netplay_log.str() << guest.netplay_log.str();
  EXPECT_TRUE(host.logged("[lobby] both ready: First to 3, set 0-0"));
  EXPECT_TRUE(guest.logged("[lobby] both ready: First to 3, set 0-0"));
  EXPECT_EQ(guest.state().opponent.chat_text, "I'm ready!");
}

// A public room hosted through the server, and a guest that finds it in ROOMS.
struct PublicRoom {
  // Members are destroyed in reverse order, so both stations go first, then the router, and the
  // server last. Neither station outlives what it sends to.
  ServerThread server;
  // The host's router, when its server traffic goes through one.
  std::unique_ptr<test_support::UdpRelay> router;
  std::unique_ptr<Station> host, guest;
  std::string id;

  // Only the host's server traffic passes through the router, by using the router's inside port as
  // its server address. The guest speaks to the server directly in either case. Both LAN sockets
  // are closed, so the room can be found only through the server.
  PublicRoom(const std::string& fake_line, std::vector<std::string> host_addresses, bool behind_router) {
    if (behind_router) router = std::make_unique<test_support::UdpRelay>(server.port());
    const std::string host_server = router ? "127.0.0.1:" + std::to_string(router->inside_port()) : server.endpoint();
    host = std::make_unique<Station>("Rin", fake_line, host_server, std::move(host_addresses));
    guest = std::make_unique<Station>("Kai", fake_line, server.endpoint());
    host->lan->close();
    guest->lan->close();
  }
  // Hosts, lists and joins; the guest ends in the room.
  void join() {
    // A failed ASSERT returns only from the function it stands in. The wrapper makes a failure in
    // the first half stop this one too, so that the second half does not wait for a join that
    // never began.
    ASSERT_NO_FATAL_FAILURE(start_joining());
    ASSERT_NO_FATAL_FAILURE(wait_until_joined());
  }
  // Stops once the join has been asked for, without waiting for it to finish. The port-restricted
  // test needs that gap to hold back the router's replies before the stations run again.
  void start_joining() {
    ASSERT_TRUE(host->client->create_room(false, 1));
    id = host->state().room_id;
    ASSERT_TRUE(guest->client->lobby_start(false));
    guest->state().screen = 2;
    ASSERT_TRUE(run_until({host.get(), guest.get()}, [&] { return guest->state().rooms.contains(id); })) << "no ROOMS row";
    const RoomListing listing = guest->state().rooms.at(id);
    EXPECT_EQ(listing.source, "Online");
    // The listing carries no address, which is why the join line below counts 0 direct addresses
    // and names the server as the way in.
    EXPECT_TRUE(listing.address.empty());
    guest->client->join_room(&listing, "", true);
    EXPECT_TRUE(guest->logged("[lobby] joining \"Rin's Room\" (0 direct address(es), through the server)"));
  }
  void wait_until_joined() {
    ASSERT_TRUE(run_until({host.get(), guest.get()}, [&] { return guest->state().room_role == 2 && !guest->state().joining; }))
        << guest->logs.back();
    // The ports differ from run to run, so these lines are matched only up to the colon.
    EXPECT_TRUE(guest->logged("[lobby] server: the host is at 127.0.0.1:"));
    EXPECT_TRUE(host->logged("[lobby] server: Kai is joining from 127.0.0.1:"));
    EXPECT_EQ(guest->state().screen, 6);
    EXPECT_TRUE(host->state().opponent.present);
  }
};

// The join itself ends the same way for each set of host addresses. What tells the routes apart is
// the nat line in the guest's log, so the caller passes the one it expects.
void public_room_is_joined_through_the_server(const std::string& fake_line, std::vector<std::string> host_addresses,
                                              const std::string& nat_line) {
  PublicRoom room(fake_line, std::move(host_addresses), false);
  ASSERT_NO_FATAL_FAILURE(room.join());
  EXPECT_TRUE(room.guest->logged(nat_line)) << nat_line;
}

TEST(LobbyRoomsLoopback, APublicRoomIsJoinedThroughTheServerByTheHostsOwnAddress) {
  public_room_is_joined_through_the_server("", {"127.0.0.1"}, "[lobby] nat: connected by the peer's own network address");
}

TEST(LobbyRoomsLoopback, APublicRoomIsJoinedThroughTheServerByTheAddressItSaw) {
  public_room_is_joined_through_the_server("", {"10.255.255.1"},
                                           "[lobby] nat: the peer speaks from the address the server saw");
}

TEST(LobbyRoomsLoopback, APublicRoomIsJoinedThroughTheServerOverAFakeLine) {
  public_room_is_joined_through_the_server("40:20:0", {"127.0.0.1"}, "[lobby] nat: connected by the peer's own network address");
}

// The host's server traffic goes through a router that lets in only the server's replies:
// the guest's JOIN to the address the server saw is dropped, and the host's PUNCH, sent from
// its own port, shows the guest the way in.
void room_behind_a_port_restricted_nat_is_joined_by_the_punch(const std::string& fake_line) {
  PublicRoom room(fake_line, {"10.255.255.1"}, true);
  ASSERT_NO_FATAL_FAILURE(room.start_joining());
  // The host's introduction waits at its router until the guest has tried the address the
  // server saw, so that the guest learns of the punch only after that.
  room.router->hold_replies(true);
  // Reads the router's whole list of dropped datagrams afresh on each call, so the result is a
  // total and not an increase. Each one must parse as a lobby message and come from the guest's
  // port; only JOINs are counted, since the guest may have sent other kinds.
  const auto joins_dropped = [&] {
    int joins = 0;
    for (const auto& dropped : room.router->dropped()) {
      LobbyMessage message;
      EXPECT_TRUE(parse_lobby_message(dropped.bytes.data(), dropped.bytes.size(), message));
      EXPECT_EQ(dropped.from_port, room.guest->transport.local_port());
      joins += message.kind == "JOIN" ? 1 : 0;
    }
    return joins;
  };
  ASSERT_TRUE(run_until({room.host.get(), room.guest.get()}, [&] { return joins_dropped() > 0; }))
      << "the guest never tried the address the server saw";
  // The JOIN was dropped and the host's introduction is still held, so the guest must not have got
  // in by another way.
  EXPECT_TRUE(room.guest->state().joining);
  // Releasing the replies lets the host hear of the guest and send its punch.
  room.router->hold_replies(false);
  ASSERT_NO_FATAL_FAILURE(room.wait_until_joined());
  // The host has two addresses here. The server sees the router's outside port, while the punch
  // goes straight to the guest from the host's own socket. The guest therefore gets a datagram
  // from a port the server never named, which is what its log line about separate mappings
  // reports.
  const int host_port = room.host->transport.local_port();
  const std::string seen = "127.0.0.1:" + std::to_string(room.router->outside_port());
  const std::string own = "127.0.0.1:" + std::to_string(host_port);
  EXPECT_TRUE(room.guest->logged("[lobby] nat: the peer speaks from " + own + ", the server saw " + seen +
                                 ": its NAT maps each destination apart"));
  EXPECT_TRUE(room.host->logged("[lobby] nat: the server sees this room at " + seen));
  // Tried in order: the address the server saw, the host's own LAN address, the punch's sender.
  std::vector<std::string> tried;
  for (const PeerAddress& candidate : room.guest->state().join_candidates) {
    tried.push_back(candidate.host + ":" + std::to_string(candidate.port));
  }
  // The whole list is compared, order included: the punch's sender must be added at the end,
  // behind the two addresses already known, and without replacing them.
  EXPECT_EQ(tried, (std::vector<std::string>{seen, "10.255.255.1:" + std::to_string(host_port), own}));
  EXPECT_EQ(room.guest->state().opponent.address, "127.0.0.1");
  EXPECT_EQ(room.guest->state().opponent.port, host_port);
  // The host was reached on its own port, where the guest's own network address speaks.
  EXPECT_TRUE(room.host->logged("[lobby] nat: connected by the peer's own network address (127.0.0.1:" +
                                std::to_string(room.guest->transport.local_port()) + ")"));
}

TEST(LobbyRoomsLoopback, APublicRoomBehindAPortRestrictedNatIsJoinedByTheHostsPunch) {
  room_behind_a_port_restricted_nat_is_joined_by_the_punch("");
}

TEST(LobbyRoomsLoopback, APublicRoomBehindAPortRestrictedNatIsJoinedOverAFakeLine) {
  room_behind_a_port_restricted_nat_is_joined_by_the_punch("40:20:0");
}

// A battle royale host with three guests seated in slots 1-3 from its private LAN room.
struct RoyaleRoom {
  Station host;
  std::vector<std::unique_ptr<Station>> guests;
  std::string code;

  // Four guests are made for three free seats, so that one is left over to be refused. The mode is
  // set in the profile before the room is created.
  explicit RoyaleRoom(const std::string& fake_line) : host("Host", fake_line) {
    host.client->profile.room_mode = 2;
    for (int n = 1; n <= 4; ++n) guests.push_back(std::make_unique<Station>("G" + std::to_string(n), fake_line));
  }
  // A station left out of this list is not stepped, and so falls silent to the others. all(3)
  // drops the refused fourth guest, and all(2) also stops the guest in slot 3.
  std::vector<Station*> all(int guest_count = 4) {
    std::vector<Station*> stations{&host};
    for (int n = 0; n < guest_count; ++n) stations.push_back(guests[static_cast<std::size_t>(n)].get());
    return stations;
  }
  // Guest slots count from 1 and the vector from 0, so slot 3 is guests[2], named G3. Valid slots
  // are 1 to 4, the fourth being the guest without a seat.
  Station& guest(int slot) { return *guests[static_cast<std::size_t>(slot - 1)]; }
  void seat_three() {
    ASSERT_TRUE(host.client->create_room(true, 1));
    code = host.state().room_code;
    const std::string id = host.state().room_id;
    // All four guests must have heard the room, the fourth included, because it later tries to
    // join by the same code.
    ASSERT_TRUE(run_until(all(), [&] {
      for (auto& g : guests) {
        if (!g->state().rooms.contains(id)) return false;
      }
      return true;
    })) << "the room was not heard by every guest";
    // One at a time, so that the slots follow the order of joining.
    for (int slot = 1; slot <= 3; ++slot) {
      guest(slot).client->join_room(nullptr, code, true);
      ASSERT_TRUE(run_until(all(), [&] { return guest(slot).state().screen == 6; })) << "slot " << slot;
      EXPECT_EQ(guest(slot).state().my_slot, slot);
    }
    EXPECT_EQ(host.client->royale_player_count(), 4);
  }
};

// Counts exact matches instead of only finding one, so that a message shown twice is caught.
int chat_lines(Station& station, const std::string& text) {
  int n = 0;
  for (const ChatLine& line : station.state().chat_log) n += line.text == text ? 1 : 0;
  return n;
}

void royale_room_fills_chats_and_starts(const std::string& fake_line) {
  RoyaleRoom room(fake_line);
  room.seat_three();
  Station& fourth = room.guest(4);
  fourth.client->join_room(nullptr, room.code, true);
  // The fourth guest must still be stepped here to receive its refusal. After this it is left out
  // of the runs, as it has no part in the match.
  ASSERT_TRUE(run_until(room.all(), [&] { return fourth.state().screen == 7; }));
  EXPECT_EQ(fourth.state().message_text, "That room is full.");
  room.guest(1).client->send_quick_chat(5);
  // The line must reach the host and both other guests, each exactly once.
  ASSERT_TRUE(run_until(room.all(3), [&] {
    return chat_lines(room.host, "Good games!") == 1 && chat_lines(room.guest(2), "Good games!") == 1 &&
           chat_lines(room.guest(3), "Good games!") == 1;
  }));
  // Repeats arriving late change nothing.
  run_until(room.all(3), [] { return false; }, 30);
  EXPECT_EQ(chat_lines(room.guest(3), "Good games!"), 1);
  for (int slot = 1; slot <= 3; ++slot) ASSERT_TRUE(room.guest(slot).client->toggle_ready());
  // The host readies last, and only once it has seen all three guests ready, so its own toggle is
  // what completes the four.
  ASSERT_TRUE(run_until(room.all(3), [&] {
    return room.host.state().slots[1].ready && room.host.state().slots[2].ready && room.host.state().slots[3].ready;
  }));
  ASSERT_TRUE(room.host.client->toggle_ready());
  // The host and the three seated guests must all start, each with 3, the same number the log
  // gives as First to 3.
  ASSERT_TRUE(run_until(room.all(3), [&] {
    for (Station* s : room.all(3)) {
      if (s->started != 3) return false;
    }
    return true;
  }));
  EXPECT_TRUE(room.host.logged("[lobby] battle royale: GO 1"));
  EXPECT_TRUE(room.guest(3).logged("[lobby] battle royale: all four ready: First to 3, slot 3"));
}

TEST(LobbyRoomsLoopback, ABattleRoyaleRoomFillsChatsAndStarts) { royale_room_fills_chats_and_starts(""); }

TEST(LobbyRoomsLoopback, ABattleRoyaleRoomStartsOverAFakeLine) { royale_room_fills_chats_and_starts("40:20:0"); }

TEST(LobbyRoomsLoopback, ABattleRoyaleGuestThatStopsIsRemovedAndTheHostsLeaveClosesTheRoom) {
  RoyaleRoom room("");
  room.seat_three();
  // Slot 3 stops: from its last message, 6.001 s on the host's clock.
  ASSERT_TRUE(run_until(room.all(2), [&] { return !room.host.state().slots[3].present; }, 600));
  EXPECT_TRUE(room.host.logged("[lobby] battle royale: slot 3 (G3) stopped answering."));
  // The remaining guests learn of the removal from the room, so they need further passes after the
  // host has freed the slot. The notice must show once in the chat.
  ASSERT_TRUE(run_until(room.all(2), [&] { return !room.guest(1).state().slots[3].present; }));
  EXPECT_EQ(chat_lines(room.guest(1), "G3 left."), 1);
  // The host leaving ends the room for everyone in it: both remaining guests are taken to the
  // message screen, instead of seeing one more player leave.
  room.host.client->lobby_leave(true);
  ASSERT_TRUE(run_until(room.all(2), [&] { return room.guest(1).state().screen == 7 && room.guest(2).state().screen == 7; }));
  EXPECT_EQ(room.guest(1).state().message_title, "Room closed");
  EXPECT_EQ(room.guest(2).state().message_text, "Host closed the room.");
}

TEST(LobbyRoomsLoopback, ALanRoomIsFoundJoinedByCodeAndStarted) { lan_room_is_found_joined_and_started(""); }

TEST(LobbyRoomsLoopback, TheSameOverAFakeLineWithLoss) { lan_room_is_found_joined_and_started("40:20:0"); }

}  // namespace
}  // namespace talvok
