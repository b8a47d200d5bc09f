/*
 * Drives a LobbyClient through battle royale rooms from both ends, with the test playing the
 * remote machines. A fixture first puts the client in a room as host or as guest; messages then go
 * in through RoomStation::from, and the outcome is read from the client's state, the fake socket's
 * record of sent bytes and the log. The clock is moved by hand, so timeouts and the start delay
 * are checked to the millisecond. Because state builds up within a test, the order of joins, cards
 * and clock steps is part of what is being tested.
 */
#include <gtest/gtest.h>

#include "room_station.h"

namespace talvok {
namespace {

// A battle royale host; guests are at 10.0.0.<slot>, port 600<slot>.
struct RoyaleHost : ::testing::Test {
  RoomStation station;
  void SetUp() override {
    // The mode has to be in the profile before host_room creates the room; the ACCEPT a guest
    // receives then carries mode=2.
    station.client.profile.room_mode = 2;
    station.host_room(true);
  }
  // The default code is the one host_room forces through the environment, so a plain join(n) is
  // admitted while there is a free slot.
  void join(int n, const std::string& uuid = "", const std::string& code = "MOON-042") {
    station.from("10.0.0." + std::to_string(n), 6000 + n, "JOIN",
                 {{"name", "G" + std::to_string(n)}, {"code", code}, {"uuid", uuid}});
  }
  void from_guest(int n, const std::string& kind, const LobbyFields& fields) {
    station.from("10.0.0." + std::to_string(n), 6000 + n, kind, fields);
  }
};

TEST_F(RoyaleHost, GuestsAreSeatedInOrderAndAFourthIsFull) {
  join(1, "u1");
  join(2);
  join(3);
  join(4);
  const auto accepts = station.sent("ACCEPT");
  // Three ACCEPTs and one FULL answer the four joins, since the host itself takes slot 0 of the
  // four.
  ASSERT_EQ(accepts.size(), 3u);
  EXPECT_EQ(accepts[2].fields.at("slot"), "3");
  EXPECT_EQ(accepts[2].fields.at("mode"), "2");
  EXPECT_EQ(accepts[2].fields.at("delay"), "2");
  ASSERT_EQ(station.socket.sent_of("FULL").size(), 1u);
  EXPECT_EQ(station.socket.sent_of("FULL")[0].host, "10.0.0.4");
  // Links are indexed by slot minus one because the host has no link to itself: the guest in slot
  // 3 is links[2].
  EXPECT_EQ(station.socket.links[2], "10.0.0.3:6003");
  // The count includes the host: three guests and itself make 4.
  EXPECT_EQ(station.client.royale_player_count(), 4);
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale: G2 joined from 10.0.0.2:6002 as slot 2"));
  // A wrong code is refused even from a seated guest.
  join(1, "u1", "BAD");
  EXPECT_EQ(station.socket.sent_of("DENIED").size(), 1u);
  // The same player from a new address keeps its slot and is moved by its first CARD there.
  station.from("10.0.0.9", 7000, "JOIN", {{"name", "G1"}, {"code", "MOON-042"}, {"uuid", "u1"}});
  // The repeated uuid is what ties the new address to slot 1. The JOIN alone gets an ACCEPT there
  // but leaves the slot's address as it was; the CARD then moves both the address and the link.
  EXPECT_EQ(station.sent("ACCEPT").back().fields.at("slot"), "1");
  EXPECT_EQ(station.state().slots[1].address, "10.0.0.1");
  station.from("10.0.0.9", 7000, "CARD", {{"uuid", "u1"}, {"ready", "1"}});
  EXPECT_EQ(station.state().slots[1].address, "10.0.0.9");
  EXPECT_TRUE(station.state().slots[1].ready);
  EXPECT_EQ(station.socket.links[0], "10.0.0.9:7000");
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale: slot 1 is now at 10.0.0.9:7000 (was 10.0.0.1:6001)"));
}

TEST_F(RoyaleHost, TheRosterOfOneGuestBytes) {
  // A fixed room id makes the id line of the roster predictable, as the forced code does for the
  // code line.
  station.state().room_id = "r1";
  join(1);
  station.socket.link_pings[0] = 42;
  // Dropping what the join sent leaves the roster as the one message to compare.
  station.socket.sent.clear();
  station.client.send_roster();
  ASSERT_EQ(station.socket.sent.size(), 1u);
  // The digit at the end of a key is the slot it describes. The ping set on links[0] therefore
  // comes out as p1=42, and the empty slots 2 and 3 are reduced to their on2=0 and on3=0 lines.
  // Order counts too, as the whole text is compared.
  EXPECT_EQ(station.socket.sent[0].bytes,
            wire("ROSTER", {"format=1", "rounds=0", "go=0", "delay=2", "room=Rin's Room", "code=MOON-042", "over=0",
                            "won=-1", "id=r1", "on0=1", "n0=Rin", "i0=la0", "t0=Substitute Ash Warden", "c0=",
                            "k0=UNRANKED", "g0=", "x0=LAN", "r0=0", "p0=0", "w0=0", "q0=-1", "on1=1", "n1=G1",
                            "i1=la0", "t1=", "c1=", "k1=UNRANKED", "g1=", "x1=", "r1=0", "p1=42", "w1=0", "q1=-1",
                            "on2=0", "on3=0"}));
}

TEST_F(RoyaleHost, ChatIsShownOnceAndRelayedTwiceToTheOthers) {
  join(1);
  join(2);
  join(3);
  station.socket.sent.clear();
  // The three copies share id 6 and seq 4, so they count as one chat message. The later message
  // with id 8 has a new seq, yet nothing of it is relayed.
  for (int i = 0; i < 3; ++i) from_guest(2, "CHAT", {{"id", "6"}, {"seq", "4"}, {"slot", "2"}});
  from_guest(2, "CHAT", {{"id", "8"}, {"seq", "5"}});
  const auto relayed = station.socket.sent_of("CHAT");
  // Two other guests times two copies each gives 4. Both copies for one guest go out before the
  // next guest's, which is why index 2 is already 10.0.0.3.
  ASSERT_EQ(relayed.size(), 4u);
  EXPECT_EQ(relayed[0].host, "10.0.0.1");
  EXPECT_EQ(relayed[2].host, "10.0.0.3");
  EXPECT_EQ(relayed[0].bytes, wire("CHAT", {"id=6", "seq=4", "slot=2"}));
  EXPECT_EQ(station.state().chat_log.back().text, "Nice combo!");
  EXPECT_EQ(station.count_logged("[lobby] G2: Nice combo!"), 1u);
}

TEST_F(RoyaleHost, AllFourReadyGiveGoAndTheMatchStartsAfterTheDelay) {
  join(1);
  join(2);
  join(3);
  // Guests report readiness in a CARD, whereas the host changes its own flag with toggle_ready.
  for (int n = 1; n <= 3; ++n) from_guest(n, "CARD", {{"ready", "1"}});
  EXPECT_EQ(station.client.room_ready_step(), 0);  // the host is not ready yet
  ASSERT_TRUE(station.client.toggle_ready());
  // This step still returns 0 although everyone is ready: GO has been announced in the roster, but
  // the delay has to run out first.
  EXPECT_EQ(station.client.room_ready_step(), 0);
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale: GO 1"));
  EXPECT_EQ(station.sent("ROSTER").back().fields.at("go"), "1");
  EXPECT_FALSE(station.client.toggle_ready());  // no toggling while GO is pending
  // The default delay is 1200 ms: at 1199 the step still returns 0, and one millisecond later it
  // returns 3 and the match is on.
  station.advance_ms(1199);
  EXPECT_EQ(station.client.room_ready_step(), 0);
  station.advance_ms(1);
  EXPECT_EQ(station.client.room_ready_step(), 3);
  EXPECT_TRUE(station.state().in_match);
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale: all four ready: First to 3, slot 0, on to the character select"));
}

TEST_F(RoyaleHost, AGuestThatLeavesOrFallsSilentFreesItsSlotAndEveryReadyFlag) {
  join(1);
  join(2);
  from_guest(2, "CARD", {{"ready", "1"}});
  ASSERT_TRUE(station.client.toggle_ready());
  from_guest(1, "LEAVE", {});
  EXPECT_FALSE(station.state().slots[1].present);
  // One departure clears the readiness of the host and of the remaining guest as well, so a GO
  // can't rest on flags given for a different set of players.
  EXPECT_FALSE(station.state().my_ready);
  EXPECT_FALSE(station.state().slots[2].ready);
  EXPECT_TRUE(station.socket.links[0].empty());
  EXPECT_EQ(station.state().timed_notice, "G1 left the room. Waiting for players.");
  EXPECT_EQ(station.sent("ROSTER").back().fields.at("on1"), "0");
  // Slot 2 keeps talking until 6000 ms, then goes quiet: gone at 6.001 s.
  station.advance_ms(6000);
  station.client.lobby_tick();
  EXPECT_TRUE(station.state().slots[2].present);
  station.advance_ms(1);
  station.client.lobby_tick();
  EXPECT_FALSE(station.state().slots[2].present);
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale: slot 2 (G2) stopped answering."));
}

TEST(RoyaleGoDelay, TheSwitchCountsOnlyAbove1200) {
  struct Case {
    const char* value;
    int delay;
  };
  // A value below the default is raised to it (500 gives 1200), text that is no number gives the
  // default, and one too large for an int stops at 2147483647.
  const Case cases[] = {{nullptr, 1200}, {"500", 1200}, {"3000", 3000}, {"99999999999999", 2147483647}, {"x", 1200}};
  for (const Case& c : cases) {
    RoomStation station;
    // The variable is set after the client has been built, so go_delay_ms has to see the
    // environment as it is at the call.
    if (c.value) station.machine.environment["TALVOK_DEV_LOBBY_GO_MS"] = c.value;
    EXPECT_EQ(station.client.go_delay_ms(), c.delay) << (c.value ? c.value : "unset");
  }
}

// A guest seated in slot 2 of a room whose host is at 10.0.0.8:5001.
struct RoyaleGuest : ::testing::Test {
  RoomStation station;
  void SetUp() override {
    station.client.join_room(nullptr, "GATE-007", true);
    // The ACCEPT supplies the slot and the room id; the id r1 is what later lets a roster from
    // another address be recognised as the same host.
    station.from("10.0.0.8", 5001, "ACCEPT",
                 {{"name", "Host"}, {"code", "GATE-007"}, {"id", "r1"}, {"mode", "2"}, {"slot", "2"}});
    // A fatal failure in SetUp keeps the test body from running, so the tests below can count on
    // being in slot 2.
    ASSERT_EQ(station.state().my_slot, 2);
  }
  void roster(const LobbyFields& fields, const std::string& from = "10.0.0.8") { station.from(from, 5001, "ROSTER", fields); }
};

TEST_F(RoyaleGuest, TheRosterIsMirroredWithinLimitsButNeverIntoItsOwnSlot) {
  // The message is built by hand and dispatched directly, without the build and parse steps of
  // from, so the limits seen here are applied when the roster is taken in.
  LobbyMessage hostile{"ROSTER",
                       {{"format", "9"}, {"rounds", "-3"}, {"won", "7"}, {"on0", "1"}, {"n0", std::string(90, 'n')},
                        {"c0", std::string(90, 'c')}, {"k0", std::string(40, 'k')}, {"i0", std::string(30, 'i')},
                        {"g0", "TAGTAG"}, {"x0", "WIFIX"}, {"t0", std::string(50, 't')}, {"on1", "1"}, {"on2", "1"},
                        {"n2", "Me?"}, {"w2", "3"}, {"r0", "1"}}};
  station.client.lobby_dispatch(hostile, "10.0.0.8", 5001);
  const RoomMember& host = station.state().slots[0];
  EXPECT_EQ(host.name.size(), 20u);
  EXPECT_EQ(host.title.size(), 24u);
  EXPECT_EQ(host.comment.size(), 56u);
  EXPECT_EQ(host.rank.size(), 16u);
  EXPECT_EQ(host.icon.size(), 8u);
  EXPECT_EQ(host.tag, "TAGT");
  EXPECT_EQ(host.conn, "WIFI");
  // Numbers outside their range are replaced: won 7 becomes -1, format 9 becomes 4 and rounds -3
  // becomes 0.
  EXPECT_EQ(station.state().set_winner, -1);
  EXPECT_EQ(station.state().room_format, 4);
  EXPECT_EQ(station.state().room_rounds, 0);
  // The host's r0 flag also sets opponent_ready, so slot 0 and the opponent fields are kept in
  // step.
  EXPECT_TRUE(station.state().opponent_ready);
  EXPECT_FALSE(station.state().slots[2].present);  // its own slot: only the score
  EXPECT_EQ(station.state().slot_wins[2], 3);
  EXPECT_EQ(station.state().chat_log.back().text, "Player joined.");
  // Without a name the notice falls back to "A player". The next roster has no on1 field, which
  // counts as slot 1 having emptied, while its missing format leaves the earlier 4 in place.
  station.state().slots[1].name.clear();
  roster({{"on0", "1"}});
  EXPECT_EQ(station.state().chat_log.back().text, "A player left.");
  EXPECT_EQ(station.state().room_format, 4);
}

TEST_F(RoyaleGuest, ANewGoStartsTheMatchOnceWithoutTheDelay) {
  roster({{"on0", "1"}, {"go", "0"}});
  EXPECT_EQ(station.client.room_ready_step(), 0);
  roster({{"on0", "1"}, {"go", "1"}});
  station.socket.sent.clear();
  EXPECT_EQ(station.client.room_ready_step(), 3);
  EXPECT_EQ(station.socket.sent_of("CARD").size(), 1u);
  // Clearing in_match by hand shows that the repeated go number itself prevents a second start,
  // not the match flag.
  station.state().in_match = false;
  roster({{"on0", "1"}, {"go", "1"}});
  EXPECT_EQ(station.client.room_ready_step(), 0);
}

TEST_F(RoyaleGuest, TheHostIsFollowedOnlyWithTheRoomIdAndItsLeaveClosesTheRoom) {
  // This roster carries no room id, so the address it came from isn't adopted; the same sender
  // with id r1 is followed.
  roster({{"on0", "1"}, {"n0", "Moved"}}, "10.0.0.99");
  EXPECT_EQ(station.state().opponent.address, "10.0.0.8");
  roster({{"on0", "1"}, {"id", "r1"}}, "10.0.0.99");
  EXPECT_EQ(station.state().opponent.address, "10.0.0.99");
  EXPECT_TRUE(station.machine.logged("[lobby] battle royale: the host is now at 10.0.0.99:5001 (was 10.0.0.8)"));
  // After the move the old address no longer counts as the host, and its chat is dropped.
  station.from("10.0.0.8", 5001, "CHAT", {{"id", "1"}, {"seq", "1"}, {"slot", "1"}});
  EXPECT_TRUE(station.state().chat_log.empty());
  for (int i = 0; i < 2; ++i) station.from("10.0.0.99", 5001, "CHAT", {{"id", "1"}, {"seq", "1"}, {"slot", "1"}});
  // Slot 2 is this guest's own, so the line isn't shown even though its seq is new. With the
  // duplicate above also dropped, one entry remains.
  station.from("10.0.0.99", 5001, "CHAT", {{"id", "1"}, {"seq", "9"}, {"slot", "2"}});
  ASSERT_EQ(station.state().chat_log.size(), 1u);
  EXPECT_EQ(station.state().chat_log[0].text, "Give me a second.");
  station.state().opponent.name.clear();
  station.from("10.0.0.99", 5001, "LEAVE", {});
  EXPECT_EQ(station.state().message_title, "Room closed");
  EXPECT_EQ(station.state().message_text, "The host closed the room.");
}

TEST_F(RoyaleGuest, ASilentHostClosesTheRoomAfterMoreThan6000Ms) {
  // Silence is counted from the ACCEPT in SetUp, with the same exclusive limit the host applies to
  // guests.
  station.advance_ms(6000);
  station.client.lobby_tick();
  EXPECT_EQ(station.state().room_role, 2);
  station.advance_ms(1);
  station.client.lobby_tick();
  EXPECT_EQ(station.state().room_role, 0);
  EXPECT_EQ(station.state().message_text, "Host stopped answering.");
}

}  // namespace
}  // namespace talvok
