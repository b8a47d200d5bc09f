/*
 * Covers rooms from the hosting request to the introduction of two players: what is listed, who
 * may join by id or by code, when a room lapses and how a long list is split. The host and the
 * joiner are registered up front, and hosting is signed with the host's identity, while LIST and
 * JOIN are sent with an address only. Replies are read from the vector each request returns, and
 * room ages follow server.now_ms.
 */
#include <gtest/gtest.h>

#include <set>

#include "service_harness.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {
namespace {

struct RoomsFixture : ::testing::Test {
  ServiceHarness server;
  TestPlayer host = test_player(1, "Hosta");
  TestPlayer joiner = test_player(2, "Joiner");
  void SetUp() override {
    server.register_player(host);
    server.register_player(joiner);
  }
};

TEST_F(RoomsFixture, HostIsAnsweredWithTheSendersAddressAndListedWhilePublic) {
  const auto hosted = server.host(host, "00112233aabbccdd", "ASH-123", false, "Evening");
  ASSERT_EQ(hosted.size(), 1u);
  EXPECT_EQ(hosted[0].message.kind, "HOSTED");
  // The public address is the one the datagram came from, not something the host states.
  EXPECT_EQ(get_field(hosted[0].message, "pub"), "10.0.0.1:40001");
  // The same host opens a second, private room. It does not replace the first one, and it must not
  // show up in the list below.
  server.host(host, "ffffffff00000000", "ASH-999", true);

  const auto rooms = server.send(joiner.at, "LIST", {});
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].message.kind, "ROOMS");
  // The columns are id, room, host name, icon, title, format and status, then one that is empty
  // here, then mode and players. A change in their order breaks clients that read rows by
  // position.
  EXPECT_EQ(get_field(rooms[0].message, "r0"), "00112233aabbccdd|Evening|Hosta|la0|Lab Monster|1|Waiting||0|1");
  EXPECT_EQ(get_field(rooms[0].message, "r1", "none"), "none");
  EXPECT_EQ(get_field(rooms[0].message, "t"), std::to_string(server.now_ms));
}

TEST_F(RoomsFixture, JoinByIdOrCodeIntroducesBothSides) {
  server.host(host, "00112233aabbccdd", "ASH-123", true);
  struct Case {
    const char* id;
    const char* code;
    bool found;
  };
  // A private room is reached by its code only.
  const Case cases[] = {{"", "ASH-123", true}, {"00112233aabbccdd", "", false}, {"", "ASH-124", false}};
  for (const Case& c : cases) {
    // An unused key is sent as an empty value, so the refusal in the third case comes from the
    // wrong code and not from a missing field.
    const auto sent = server.send(joiner.at, "JOIN", {{"id", c.id}, {"code", c.code}, {"lan", "192.168.1.9:5000"}, {"name", "Joiner"}});
    if (!c.found) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].message.kind, "ERROR");
      EXPECT_EQ(get_field(sent[0].message, "re"), "JOIN");
      EXPECT_FALSE(get_field(sent[0].message, "reason").empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 2u);
    // The order of the two introductions is left open, so they are told apart by their address.
    const Sent& to_host = sent[0].to == host.at ? sent[0] : sent[1];
    const Sent& to_joiner = sent[0].to == host.at ? sent[1] : sent[0];
    EXPECT_EQ(to_joiner.to, joiner.at);
    EXPECT_EQ(to_host.message.kind, "INTRO");
    EXPECT_EQ(get_field(to_host.message, "name"), "Joiner");
    EXPECT_EQ(get_field(to_host.message, "pub"), "10.0.0.2:40002");
    EXPECT_EQ(get_field(to_host.message, "lan"), "192.168.1.9:5000");
    // Only the joiner asked for something, so only its INTRO echoes a "t".
    EXPECT_EQ(get_field(to_host.message, "t", "none"), "none");
    EXPECT_EQ(to_joiner.message.kind, "INTRO");
    EXPECT_EQ(get_field(to_joiner.message, "id"), "00112233aabbccdd");
    EXPECT_EQ(get_field(to_joiner.message, "name"), "Hosta");
    EXPECT_EQ(get_field(to_joiner.message, "pub"), "10.0.0.1:40001");
    // This is the LAN address the harness put in the HOST request; each side receives the other's
    // public and LAN address.
    EXPECT_EQ(get_field(to_joiner.message, "lan"), "192.168.1.5:27800");
    EXPECT_EQ(get_field(to_joiner.message, "t"), std::to_string(server.now_ms));
  }
  // A public room, unlike the private one above, can be joined by its id with an empty code.
  server.host(host, "aaaabbbbccccdddd", "ASH-555", false);
  EXPECT_EQ(server.send(joiner.at, "JOIN", {{"id", "aaaabbbbccccdddd"}, {"code", ""}}).size(), 2u);
}

TEST_F(RoomsFixture, ARoomIsListedForSixSecondsAfterItsLastHost) {
  server.host(host, "00112233aabbccdd", "ASH-123", false);
  // The limit is inclusive: at exactly 6000 ms the room is still listed, and 1 ms later it is
  // gone.
  server.now_ms += 6000;
  EXPECT_FALSE(get_field(server.send(joiner.at, "LIST", {})[0].message, "r0").empty());
  server.now_ms += 1;
  // LIST is still answered when there are no rooms, with a reply that has no r0. The lapsed room
  // cannot be joined by its code either.
  EXPECT_TRUE(get_field(server.send(joiner.at, "LIST", {})[0].message, "r0").empty());
  EXPECT_EQ(server.send(joiner.at, "JOIN", {{"code", "ASH-123"}})[0].message.kind, "ERROR");
}

TEST_F(RoomsFixture, EightyLongRoomsGoOutAsWholeRowsInSeveralReplies) {
  std::vector<TestPlayer> hosts;
  const std::string long_text(96, 'W');
  for (int i = 0; i < 20; ++i) {
    // Numbers from 10 up keep these hosts apart from the fixture's players 1 and 2, since the
    // number decides both the identity and the address.
    hosts.push_back(test_player(10 + i, std::string(20, 'N')));
    server.register_player(hosts.back());
    for (int r = 0; r < 4; ++r) {
      char id[17];
      // Ids run from 0 to 79 (i * 4 + r) as 16 hex digits, so each of the 80 rooms is distinct.
      std::snprintf(id, sizeof id, "%016x", i * 4 + r);
      LobbyFields fields = {{"icon", long_text}, {"title", long_text}, {"id", id}, {"room", long_text},
                            {"format", "4"}, {"status", "In match"}, {"private", "0"}, {"code", ""}, {"mode", "2"},
                            {"players", "4"}};
      ASSERT_EQ(server.send_as(hosts.back(), "HOST", fields)[0].message.kind, "HOSTED");
    }
  }
  const auto replies = server.send(joiner.at, "LIST", {});
  EXPECT_GT(replies.size(), 1u);
  std::set<std::string> ids;
  for (const Sent& reply : replies) {
    EXPECT_EQ(reply.message.kind, "ROOMS");
    // Each reply has to fit one datagram by itself, and each echoes the "t" of the one LIST.
    EXPECT_LE(reply.bytes, LOBBY_DATAGRAM_CAPACITY);
    EXPECT_EQ(get_field(reply.message, "t"), std::to_string(server.now_ms));
    // Rows are numbered from r0 again in each reply, and the first missing row ends it.
    for (int i = 0;; ++i) {
      const std::string row = get_field(reply.message, "r" + std::to_string(i));
      if (row.empty()) break;
      EXPECT_LE(row.size(), LOBBY_VALUE_LIMIT);
      const auto columns = split_row(row);
      // Three texts of 96 characters strain the limit of a value. Whatever is shortened, the row
      // must keep its ten columns, with the short ones after the long texts intact.
      ASSERT_EQ(columns.size(), 10u) << row;
      EXPECT_EQ(columns[6], "In match");
      EXPECT_EQ(columns[8], "2");
      EXPECT_EQ(columns[9], "4");
      ids.insert(columns[0]);
    }
  }
  // Rows from all replies together must name each room, so none is lost where one reply ends and
  // the next begins.
  EXPECT_EQ(ids.size(), 80u);
}

}  // namespace
}  // namespace talvok
