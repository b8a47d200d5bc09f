/*
 * Covers the time in the room before a match: the ready switch, the cards and quick chats it
 * sends, and the step that watches the connection. room_ready_step reads the socket's handshake
 * and silence, and either starts the match, waits or gives up the opponent. When a host loses its
 * opponent, the room is made again.
 */
#include <gtest/gtest.h>

#include "room_station.h"

namespace talvok {
namespace {

struct HostRoom : ::testing::Test {
  RoomStation station;
  void SetUp() override {
    station.host_room(true);
    // Differs from the default of 0, so the card test can see that the room's rounds are sent.
    station.state().room_rounds = 3;
  }
  void admit() {
    station.from("10.0.0.8", 5001, "JOIN", {{"name", "Kai"}, {"code", "MOON-042"}});
    station.socket.sent.clear();
  }
};

TEST_F(HostRoom, ReadyNeedsSomeoneElseThenSendsTheCardAndTheReadyChat) {
  // Alone in the room, the switch refuses and sends nothing.
  EXPECT_FALSE(station.client.toggle_ready());
  EXPECT_FALSE(station.state().my_ready);
  EXPECT_TRUE(station.socket.sent.empty());
  admit();
  station.state().host_wins = 1;
  ASSERT_TRUE(station.client.toggle_ready());
  // One card, then three copies of the ready chat. The copies share a sequence number, by which
  // the receiver takes them as one message.
  ASSERT_EQ(station.socket.sent.size(), 4u);
  EXPECT_EQ(station.socket.sent[0].bytes,
            wire("CARD", with(MY_CARD, {"ready=1", "format=1", "rounds=3", "wh=1", "wj=0"})));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(station.socket.sent[i].bytes, wire("CHAT", {"id=0", "seq=1"}));
  EXPECT_TRUE(station.machine.logged("[lobby] READY"));
  EXPECT_TRUE(station.machine.logged("[lobby] chat: I'm ready!"));
  station.socket.sent.clear();
  ASSERT_TRUE(station.client.toggle_ready());
  // Taking ready back sends the card without a chat.
  EXPECT_EQ(station.socket.sent.size(), 1u);
  EXPECT_TRUE(station.machine.logged("[lobby] GIVE ME A SEC..."));
  station.client.send_pick(2);
  EXPECT_EQ(station.socket.sent.back().bytes, wire("PICK", {"choice=2"}));
  station.socket.sent.clear();
  // Quick chat ids end at 7, so 8 is not sent.
  station.client.send_quick_chat(8);
  EXPECT_TRUE(station.socket.sent.empty());
}

TEST(RoomReady, AGuestsCardCarriesNoRoomFields) {
  RoomStation station;
  station.client.join_room(nullptr, "GATE-007", true);
  station.from("10.0.0.8", 5001, "ACCEPT", {{"name", "Kai"}, {"code", "GATE-007"}});
  station.socket.sent.clear();
  station.client.send_card();
  ASSERT_EQ(station.socket.sent.size(), 1u);
  // The card ends at ready: format, rounds and score are the host's to tell.
  EXPECT_EQ(station.socket.sent[0].bytes, wire("CARD", with(MY_CARD, {"ready=0"})));
  EXPECT_EQ(station.socket.sent[0].host, "10.0.0.8");
}

TEST_F(HostRoom, BothReadyStartsTheMatch) {
  admit();
  // A finished set, which the start of the match must reset to 0-0.
  station.state().set_over = true;
  station.state().host_wins = 3;
  station.socket.handshake.connected = true;
  station.socket.handshake.peer_ready = true;
  station.socket.handshake.ping = 31;
  // Both being ready is not enough; the step returns 3 once the handshake also reports go.
  EXPECT_EQ(station.client.room_ready_step(), 0);
  EXPECT_TRUE(station.state().opponent_ready);
  EXPECT_EQ(station.state().opponent_ping, 31);
  station.socket.handshake.go = true;
  EXPECT_EQ(station.client.room_ready_step(), 3);
  EXPECT_TRUE(station.state().in_match);
  EXPECT_EQ(station.state().host_wins, 0);
  EXPECT_TRUE(station.machine.logged("[lobby] both ready: First to 3, set 0-0, on to the character select"));
}

TEST_F(HostRoom, HandshakeFailuresEndOrRemakeTheRoom) {
  struct Case {
    bool opponent;
    bool failed;
    const char* error;
    const char* reason;
  };
  // Without an opponent the room is remade and no reason is checked. With one, the failed flag
  // gives the fixed reason and hides the error text, which is shown only when the flag is not set.
  const Case cases[] = {{false, false, "", nullptr},
                        {true, true, "x", "left the room."},
                        {true, false, "Both copies are set to the same role (Host/Join).",
                         "Both copies are set to the same role (Host/Join)."}};
  for (const Case& c : cases) {
    SetUp();
    if (c.opponent) admit();
    const std::string old_id = station.state().room_id;
    station.state().room_code = "FANG-123";
    station.socket.handshake_ok = false;
    station.socket.handshake.failed = c.failed;
    station.socket.handshake.error = c.error;
    EXPECT_EQ(station.client.room_ready_step(), 0);
    EXPECT_NE(station.state().room_id, old_id);
    EXPECT_EQ(station.state().room_code, "FANG-123");
    EXPECT_FALSE(station.state().opponent.present);
    if (c.reason) {
      EXPECT_TRUE(station.machine.logged(std::string("[lobby] peer gone: ") + c.reason)) << c.reason;
    }
    // Restored so that the next pass hosts and admits over a working handshake.
    station.socket.handshake_ok = true;
  }
}

TEST_F(HostRoom, ASilentOpponentIsGoneAfter5000Ms) {
  admit();
  station.socket.peer_silence_ms = 4999;
  EXPECT_EQ(station.client.room_ready_step(), 0);
  EXPECT_TRUE(station.state().opponent.present);
  station.socket.peer_silence_ms = 5000;
  EXPECT_EQ(station.client.room_ready_step(), 0);
  EXPECT_FALSE(station.state().opponent.present);
  EXPECT_TRUE(station.machine.logged("[lobby] peer gone: stopped answering."));
}

TEST(RoomReady, TheChatLogKeepsTheNewestSeven) {
  RoomStation station;
  // Nine lines numbered 0 to 8 go in; the two oldest drop out, leaving 2 to 8.
  for (int i = 0; i < 9; ++i) station.client.add_chat_line(i % 4, "p", std::to_string(i));
  ASSERT_EQ(station.state().chat_log.size(), 7u);
  EXPECT_EQ(station.state().chat_log.front().text, "2");
  EXPECT_EQ(station.state().chat_log.back().text, "8");
}

}  // namespace
}  // namespace talvok
