/*
 * Checks how a LobbyClient gets from its settings to a running session: which server it picks, how
 * the socket is opened, what its senders put on the wire and which connection kind it reports.
 * Most tests give a FakeMachine its environment first, build a client on a FakeSocket, and compare
 * the recorded openings, sends and log lines. The route tests instead write a small routing table
 * and interface tree into a temporary directory. Sending depends on lobby_start having run, so the
 * order of calls matters.
 */
#include <gtest/gtest.h>

#include "lobby_fakes.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

TEST(LobbyServerAddress, EndpointsFromTheProfileAndTheEnvironment) {
  struct Case {
    const char* profile;
    std::optional<std::string> environment;
    bool known;
    const char* host;
    kelprun::u32 port;
  };
  // The environment wins over the profile, and its "LaN" shows that the words for no server match
  // in any letter case. Ports are forced into 1 to 65535: 0 and the unreadable x become 1, 99999
  // becomes 65535, and a missing port means 27900. An entry with a port but no host counts as no
  // server.
  const Case cases[] = {
      {"", std::nullopt, true, "127.0.0.1", 27900},
      {"lobby.example:1234", std::nullopt, true, "lobby.example", 1234},
      {"lobby.example:1234", "LaN", false, "", 0},
      {"lobby.example:1234", "", true, "lobby.example", 1234},
      {"OFF", std::nullopt, false, "", 0},
      {"none", std::nullopt, false, "", 0},
      {"host:0", std::nullopt, true, "host", 1},
      {"host:99999", std::nullopt, true, "host", 65535},
      {"host:x", std::nullopt, true, "host", 1},
      {"host", std::nullopt, true, "host", 27900},
      {":27900", std::nullopt, false, "", 27900},
  };
  for (const Case& c : cases) {
    FakeMachine machine;
    if (c.environment) machine.environment["TALVOK_LOBBY_SERVER"] = *c.environment;
    FakeSocket socket;
    LobbyClient client(machine.system(), socket);
    client.profile.lobby_server = c.profile;
    std::string host = "unset";
    kelprun::u32 port = 0;
    EXPECT_EQ(client.lobby_server_address(host, port), c.known) << c.profile;
    // When no server is known the outputs carry no promise, so they are compared just for the
    // known cases.
    if (c.known) {
      EXPECT_EQ(host, c.host) << c.profile;
      EXPECT_EQ(port, c.port) << c.profile;
    }
  }
}

TEST(LobbyStart, OpensTheSocketResolvesOnceAndFallsBackToAnyPort) {
  FakeMachine machine;
  // The three numbers are delay, loss and jitter in that order, as the second opening shows: 80
  // ms, 5 percent, 20 ms.
  machine.environment["TALVOK_DEV_NETPLAY_FAKE"] = "80:5:20";
  FakeSocket socket;
  // With 27800 taken the first opening fails, and the client tries again with port 0, which lets
  // the system choose a free one.
  socket.taken_ports = {27800};
  LobbyClient client(machine.system(), socket);
  ASSERT_TRUE(client.lobby_start(true));
  ASSERT_EQ(socket.openings.size(), 2u);
  EXPECT_EQ(socket.openings[0].port, 27800);
  EXPECT_EQ(socket.openings[1].port, 0);
  EXPECT_EQ(socket.openings[1].delay_ms, 80);
  EXPECT_EQ(socket.openings[1].loss_percent, 5);
  EXPECT_EQ(socket.openings[1].jitter_ms, 20);
  EXPECT_EQ(socket.openings[1].seed, 5000ull * 0x9E3779B97F4A7C15ull);
  EXPECT_TRUE(socket.resets_ignored);
  EXPECT_TRUE(client.state.lobby_running);
  EXPECT_TRUE(client.state.server_known);
  EXPECT_EQ(client.state.server_address, "127.0.0.1");
  EXPECT_EQ(client.state.session_start, machine.now_ns);
  EXPECT_EQ(machine.lookups, 1);
  // Starting a running lobby succeeds without another lookup or opening, so callers may repeat it
  // freely.
  ASSERT_TRUE(client.lobby_start(false));
  EXPECT_EQ(machine.lookups, 1);
  EXPECT_EQ(socket.openings.size(), 2u);
}

TEST(LobbyStart, WithoutASocketOrAServerName) {
  FakeMachine machine;
  FakeSocket socket;
  // Passing false skips the fixed port and goes straight to port 0. With that refused there is
  // nothing left to try, hence a single opening and a failed start.
  socket.taken_ports = {0};
  LobbyClient refused(machine.system(), socket);
  EXPECT_FALSE(refused.lobby_start(false));
  EXPECT_EQ(socket.openings.size(), 1u);
  EXPECT_FALSE(refused.state.lobby_running);

  FakeSocket open_socket;
  machine.environment["TALVOK_LOBBY_SERVER"] = "unknown.example";
  LobbyClient lan_only(machine.system(), open_socket);
  // A name that can't be resolved doesn't fail the start: LAN rooms still work, and server_known
  // stays false so that send_to_server drops its messages.
  EXPECT_TRUE(lan_only.lobby_start(false));
  EXPECT_FALSE(lan_only.state.server_known);
  EXPECT_TRUE(machine.logged("[lobby] the lobby server unknown.example cannot be resolved: LAN rooms only"));
  lan_only.send_to_server("LIST", {});
  EXPECT_TRUE(open_socket.sent.empty());
}

TEST(LobbySenders, ServerRequestsEndWithTheClockAndPeersGetNoneAdded) {
  FakeMachine machine;
  // The time is 0x100000005 ms, whose low 32 bits are 5; the REGISTER below therefore ends in t=5.
  machine.now_ns = (0x1'0000'0005ull) * 1'000'000ull;  // past 32 bits of milliseconds
  machine.environment["TALVOK_LOBBY_SERVER"] = "lobby.example:4000";
  FakeSocket socket;
  LobbyClient client(machine.system(), socket);
  // Before lobby_start both senders drop their message instead of queueing it, so nothing from
  // here turns up in the later count.
  client.send_to_peer("10.0.0.9", 5000, "CARD", {});
  client.send_to_server("LIST", {});
  EXPECT_TRUE(socket.sent.empty());
  ASSERT_TRUE(client.lobby_start(false));
  // The caller's own t stays where it was and the clock's t is appended after it, so the key
  // appears twice on the wire.
  client.send_to_server("REGISTER", {{"uuid", "u"}, {"t", "caller's"}});
  client.send_to_peer("10.0.0.9", 5000, "CARD", {{"ready", "1"}});
  client.send_to_peer("", 5000, "CARD", {});
  client.send_to_peer("10.0.0.9", 0, "CARD", {});
  // The sends without a host and with port 0 are dropped, leaving the server request and the one
  // valid peer message.
  ASSERT_EQ(socket.sent.size(), 2u);
  EXPECT_EQ(socket.sent[0].host, "lobby.example");
  EXPECT_EQ(socket.sent[0].port, 4000);
  EXPECT_EQ(socket.sent[0].bytes, "TNL1 REGISTER\nuuid=u\nt=caller's\nt=5\n");
  EXPECT_EQ(socket.sent[1].bytes, "TNL1 CARD\nready=1\n");
}

TEST(LobbySenders, CardFieldsEndWithStandingOnlyWithATag) {
  FakeMachine machine;
  machine.environment["TALVOK_CONNECTION"] = "wifi";
  FakeSocket socket;
  LobbyClient client(machine.system(), socket);
  client.profile.player_uuid = std::string(32, 'a');
  auto keys = [](const LobbyFields& fields) {
    std::string joined;
    for (const auto& [key, value] : fields) joined += key + "=" + value + ";";
    return joined;
  };
  EXPECT_EQ(keys(client.my_card_fields()),
            "name=Player;icon=la0;title=Substitute Ash Warden;comment=;rank=UNRANKED;tag=;conn=WIFI;uuid=" +
                std::string(32, 'a') + ";");
  client.profile.player_tag = "0042";
  client.profile.ranked_sp = 30;
  const std::string tagged = keys(client.my_card_fields());
  // The last 15 characters are exactly the two standing fields. The test sets sp to 30, while 1500
  // is the value sr has without being set.
  EXPECT_EQ(tagged.substr(tagged.size() - 15), ";sp=30;sr=1500;");
  EXPECT_TRUE(machine.logged("[lobby] connection: Wi-Fi"));
  // The card was built twice, yet the connection is logged once.
  EXPECT_EQ(machine.logs.size(), 1u);
}

TEST(ConnectionKind, TheDefaultRoutesInterfaceDecides) {
  test_support::TempDir dir;
  const std::string head = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
  // Lays a row out in the column order of the header above; flags are hexadecimal, with bit 1 for
  // a route that is up and bit 2 for one through a gateway.
  auto route = [](const char* name, const char* destination, const char* flags, int metric) {
    return std::string(name) + "\t" + destination + "\t010200C0\t" + flags + "\t0\t0\t" + std::to_string(metric) +
           "\t00000000\t0\t0\t0\n";
  };
  dir.write_file("net/eth0/type", "1\n");
  dir.write_file("net/wlan0/type", "1\n");
  // Both eth0 and wlan0 have type 1, so the wireless directory is what tells them apart. The
  // placeholder file exists to create it.
  dir.write_file("net/wlan0/wireless/.keep", "");
  dir.write_file("net/tun0/type", "65534\n");
  struct Case {
    std::string routes;
    const char* kind;
  };
  // The default route with the lowest metric decides, and on a tie the first row does. A tunnel in
  // front gives no kind even with eth0 behind it. Rows for another destination, rows whose up bit
  // is missing (0002) and an interface name with path parts give none either.
  const Case cases[] = {
      {route("eth0", "00000000", "0003", 100), "LAN"},
      {route("eth0", "00000000", "0003", 600) + route("wlan0", "00000000", "0003", 100), "WIFI"},
      {route("wlan0", "00000000", "0003", 100) + route("eth0", "00000000", "0003", 100), "WIFI"},
      {route("tun0", "00000000", "0003", 0) + route("eth0", "00000000", "0003", 100), ""},
      {route("eth0", "000200C0", "0001", 0), ""},
      {route("eth0", "00000000", "0002", 0), ""},
      {route("../../etc", "00000000", "0003", 0), ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    dir.write_file("route", head + c.routes);
    EXPECT_EQ(connection_kind_of_routes({dir.path() / "route", dir.path() / "net"}), c.kind) << c.routes;
  }
  // A routing table that can't be opened is treated as no known kind rather than as an error.
  EXPECT_EQ(connection_kind_of_routes({dir.path() / "none", dir.path() / "net"}), "");
}

TEST(ConnectionKind, TheEnvironmentNamesOnlyExactKinds) {
  // Here the letter case matters: all-lower and all-upper forms are taken, but "Wifi" gives no
  // kind, unlike the server setting, which accepts "LaN".
  const std::pair<const char*, const char*> cases[] = {
      {"wifi", "WIFI"}, {"WIFI", "WIFI"}, {"lan", "LAN"}, {"LAN", "LAN"}, {"Wifi", ""}, {"cable", ""}};
  for (const auto& [value, kind] : cases) {
    FakeMachine machine;
    machine.environment["TALVOK_CONNECTION"] = value;
    FakeSocket socket;
    const LobbyClient client(machine.system(), socket);
    EXPECT_EQ(client.detect_connection(), kind) << value;
  }
}

}  // namespace
}  // namespace talvok
