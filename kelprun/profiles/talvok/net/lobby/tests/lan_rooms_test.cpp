/*
 * Checks how rooms heard on the local network become listings, and how a room is created.
 * Announcements are queued in the fake LAN socket and reach the listings only when lobby_lan_pump
 * runs. The creation tests read the start calls recorded by the fake socket, together with the
 * client's state and log.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "room_station.h"

namespace talvok {
namespace {

// Queues a fully encoded announcement together with its sender; the sender, not a field of the
// message, becomes the listing's address.
void hear(RoomStation& station, const LobbyFields& fields, const std::string& from = "192.168.1.9") {
  station.lan.waiting.emplace_back(build_lobby_message("ANNOUNCE", fields), from);
}

// Missing or odd fields are brought into range. Without a player count, "In match" means 2. A
// count of 9 is cut to the capacity, 2 normally and 4 in mode 2, and 0 is raised to 1. Format 7 is
// cut to 4, while a missing or empty format becomes 1.
TEST(LanRooms, AnnouncementsBecomeListings) {
  struct Case {
    LobbyFields fields;
    int players;
    int format;
    int capacity;
  };
  const Case cases[] = {
      {{{"id", "r1"}, {"status", "In match"}}, 2, 1, 2},
      {{{"id", "r1"}, {"status", "Waiting"}, {"players", "9"}}, 2, 1, 2},
      {{{"id", "r1"}, {"status", "Waiting"}, {"format", "7"}, {"mode", "2"}, {"players", "9"}}, 4, 4, 4},
      {{{"id", "r1"}, {"status", "Waiting"}, {"format", ""}, {"players", "0"}}, 1, 1, 2},
  };
  for (const Case& c : cases) {
    RoomStation station;
    ASSERT_TRUE(station.client.lobby_start(false));
    hear(station, c.fields);
    station.client.lobby_lan_pump();
    ASSERT_TRUE(station.state().rooms.contains("r1"));
    const RoomListing& listing = station.state().rooms.at("r1");
    EXPECT_EQ(listing.players, c.players);
    EXPECT_EQ(listing.format, c.format);
    EXPECT_EQ(listing.capacity, c.capacity);
    EXPECT_EQ(listing.source, "LAN");
    EXPECT_EQ(listing.address, "192.168.1.9");
  }
}

TEST(LanRooms, AHostNeverListsItsOwnRoomAndOtherKindsAreIgnored) {
  RoomStation station;
  station.host_room(false);
  station.client.lobby_tick();
  ASSERT_EQ(station.lan.announced.size(), 1u);
  // Plays the host's own announcement back to it, as a broadcast can. Neither this, nor a message
  // of another kind, nor unreadable bytes may produce a listing.
  station.lan.waiting.emplace_back(station.lan.announced[0], "127.0.0.1");
  station.lan.waiting.emplace_back(build_lobby_message("JOIN", {{"id", "x"}}), "127.0.0.1");
  station.lan.waiting.emplace_back("not a lobby datagram", "127.0.0.1");
  station.client.lobby_lan_pump();
  EXPECT_TRUE(station.state().rooms.empty());
}

TEST(LanRooms, ListingsExpireAfter6001MsAndOneIdKeepsTheLastFields) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  hear(station, {{"id", "r1"}, {"room", "First"}, {"port", "27801"}});
  // The same id from another address replaces the first entry instead of adding a second.
  hear(station, {{"id", "r1"}, {"room", "Second"}, {"port", "27802"}}, "192.168.1.10");
  station.client.lobby_lan_pump();
  ASSERT_EQ(station.state().rooms.size(), 1u);
  EXPECT_EQ(station.state().rooms.at("r1").room_name, "Second");
  EXPECT_EQ(station.state().rooms.at("r1").port, 27802);
  // A listing exactly 6000 ms old stays; one more millisecond removes it.
  station.advance_ms(6000);
  station.client.lobby_lan_pump();
  EXPECT_EQ(station.state().rooms.size(), 1u);
  station.advance_ms(1);
  station.client.lobby_lan_pump();
  EXPECT_TRUE(station.state().rooms.empty());
}

// Both limits apply to one pump. Of 70 announcements 64 are read and 6 wait. Of 131 queued
// messages 128 are read and 3 wait, so the unreadable one at the front uses up a place too.
TEST(LanRooms, ThePumpReadsAtMost64AnnouncementsAnd128QueuedMessagesAFrame) {
  RoomStation station;
  ASSERT_TRUE(station.client.lobby_start(false));
  for (int i = 0; i < 70; ++i) hear(station, {{"id", "r" + std::to_string(i)}});
  for (int i = 0; i < 130; ++i) station.socket.queue.push_back({build_lobby_message("PROBE", {{"t", "1"}}), "10.0.0.1", 9});
  station.socket.queue.push_front({"garbage", "10.0.0.1", 9});
  station.client.lobby_lan_pump();
  EXPECT_EQ(station.state().rooms.size(), 64u);
  EXPECT_EQ(station.lan.waiting.size(), 6u);
  EXPECT_EQ(station.socket.queue.size(), 3u);
}

// Only a private room gets a code. An empty development code leads to a generated one, a long one
// is cut to its first eight characters, and a public room ignores it.
TEST(CreateRoom, CodesNamesAndTheNetplaySide) {
  struct Case {
    bool is_private;
    const char* dev_code;
    int room_mode;
    const char* code_pattern;
    const char* start;
  };
  const Case cases[] = {
      {false, "", 0, "", "host 2"},
      {true, "", 0, "^(RUZI|VOLK|ZEPH|GATE|MOON|FANG|RAIN|BLUE)-[0-9]{3}$", "host 2"},
      {true, "ABCDEFGHIJKL", 1, "^ABCDEFGH$", "host 2"},
      {false, "ABCDEFGHIJKL", 2, "", "royale 0 2"},
  };
  for (const Case& c : cases) {
    FakeMachine machine;
    machine.environment["TALVOK_LOBBY_SERVER"] = "lan";
    machine.environment["TALVOK_DEV_LOBBY_CODE"] = c.dev_code;
    FakeSocket socket;
    LobbyClient client(machine.system(), socket);
    client.profile.room_mode = c.room_mode;
    ASSERT_TRUE(client.create_room(c.is_private, 3));
    // An empty pattern stands for "no code at all" and is matched as an empty string.
    EXPECT_TRUE(std::regex_match(client.state.room_code, std::regex(*c.code_pattern ? c.code_pattern : "^$")))
        << client.state.room_code;
    EXPECT_TRUE(std::regex_match(client.state.room_id, std::regex("^[0-9a-f]{16}$")));
    EXPECT_EQ(client.state.live_id.size(), 8u);
    ASSERT_EQ(socket.starts.size(), 1u);
    EXPECT_EQ(socket.starts[0], c.start);
    EXPECT_EQ(client.state.screen, 6);
    EXPECT_EQ(client.state.room_role, 1);
  }
}

TEST(CreateRoom, TheLogLineAndTheFailure) {
  RoomStation station;
  // Without a room name, the player's name is used to make one.
  station.client.profile.room_name = "";
  station.host_room(true);
  EXPECT_TRUE(station.machine.logged(
      "[lobby] room created: \"Rin's Room\", 1v1, First to 3, private MOON-042, UDP port 27800, server lobby.example:27900"));
  RoomStation lan(false);
  lan.client.profile.room_name = "Den";
  ASSERT_TRUE(lan.client.create_room(false, 4));
  EXPECT_TRUE(lan.machine.logged("[lobby] room created: \"Den\", 1v1, First to 10, public, UDP port 27800, LAN only"));
  RoomStation failing;
  // Port 0 asks the system for any free port. With both refused nothing can be opened, so the role
  // stays 0 and the player gets a message.
  failing.socket.taken_ports = {27800, 0};
  EXPECT_FALSE(failing.client.create_room(false, 1));
  EXPECT_EQ(failing.state().room_role, 0);
  EXPECT_EQ(failing.state().message_title, "Could not create the room");
  EXPECT_EQ(failing.state().message_text, "No UDP port could be opened.");
}

TEST(CreateRoom, RoomCodesComeFromTheRandomSource) {
  // The fake random source gives "00000000", then "11111111", ...: seeds 0 and 0x11111111.
  FakeMachine machine;
  FakeSocket socket;
  LobbyClient client(machine.system(), socket);
  std::mt19937 engine(0);
  // The order of the draws matters: the number comes first and the word second. Swapping them
  // would give another code from the same seed.
  const unsigned number = engine() % 1000;
  const char* words[] = {"RUZI", "VOLK", "ZEPH", "GATE", "MOON", "FANG", "RAIN", "BLUE"};
  char expected[16];
  std::snprintf(expected, sizeof expected, "%s-%03u", words[engine() & 7], number);
  machine.random_calls = 9;  // the next value is "00000000"
  EXPECT_EQ(client.make_room_code(), expected);
}

}  // namespace
}  // namespace talvok
