// The program's lobby as TalvokNative makes it, in a process of its own whose settings come
// from its environment: it joins a room through the lobby server over loopback sockets and its
// match begins, and each failure of its settings ends as the lobby says.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "lobby_loopback_station.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "talvok/netplay/build_fingerprint.h"

namespace talvok {
namespace {

using namespace std::chrono_literals;
using test_support::ChildEnvironment;
using test_support::RunningChild;

constexpr int kLanPort = 27850;

// Every setting the program's lobby and netplay read, kept from the station unless a test gives it.
const std::vector<std::string> kProgramSettings = {
    "TALVOK_PROFILE_FILE", "TALVOK_PROFILE_NAME", "TALVOK_PROFILE_COMMENT", "TALVOK_PROFILE_ICON",
    "TALVOK_PROFILE_UUID", "TALVOK_PROFILE_SECRET", "TALVOK_NETPLAY_PORT", "TALVOK_LOBBY_SERVER",
    "TALVOK_CONNECTION", "TALVOK_DEV_NETPLAY_FAKE", "TALVOK_LOBBY_LAN", "TALVOK_DEV_LOBBY_CODE",
    "TALVOK_DEV_LOBBY_GO_MS", "TALVOK_LIVE", "TALVOK_DEV_LOBBY_AUTOREADY", "TALVOK_DEV_SPECTATE_AUTO",
    "TALVOK_DEV", "TALVOK_DEV_NETPLAY", "TALVOK_DEV_NETPLAY_ROYALE"};

// A UDP port held by a socket of this process (0: any free one); without address reuse no
// other socket can bind it, with it another copy of the program can. The port is -1 when it
// could not be held.
class HeldPort {
 public:
  explicit HeldPort(int port, bool reuse = false) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    if (fd_ >= 0 && reuse) {
      ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~HeldPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = -1;
};

// A UDP port that was free a moment ago.
int free_udp_port() { return HeldPort(0).port(); }

// A station's settings: a profile file of its own named Kai, a free port for its rooms, and no
// LAN rooms unless asked.
ChildEnvironment station_settings(const test_support::TempDir& dir, const ChildEnvironment& more) {
  ChildEnvironment settings = {{"TALVOK_PROFILE_FILE", (dir.path() / "talvok_profile.ini").string()},
                               {"TALVOK_PROFILE_NAME", "Kai"},
                               {"TALVOK_CONNECTION", "lan"},
                               {"TALVOK_LOBBY_LAN", "0"},
                               {"TALVOK_NETPLAY_PORT", std::to_string(free_udp_port())}};
  settings.insert(settings.end(), more.begin(), more.end());
  return settings;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A station in this process makes a room by quick match on the server; the program's quick
// match joins it, both ready up and both matches begin.
void program_joins_through_the_server(const std::string& fake_line) {
  ServerThread server;
  Station host("Rin", "", server.endpoint(), {"127.0.0.1"}, netplay_fingerprint());
  host.lan->close();
  host.frame();
  host.frame(cross());
  ASSERT_TRUE(frames_until({&host}, [&] { return host.state().screen == 6; }));
  test_support::TempDir dir;
  ChildEnvironment more = {{"TALVOK_LOBBY_SERVER", server.endpoint()}};
  if (!fake_line.empty()) more.emplace_back("TALVOK_DEV_NETPLAY_FAKE", fake_line);
  RunningChild program({TALVOK_PROGRAM_LOBBY_STATION, "join"}, station_settings(dir, more), kProgramSettings);

  // The host's frames, paced as the program's online loop paces them, ready once the program is in.
  bool readied = false;
  const bool begun = run_bounded(
      {&host},
      [&](Station& s) {
        if (s.outcome == kLobbyMatchBegins) return;
        const bool ready_now = !readied && s.state().opponent.present;
        s.frame(ready_now ? cross() : LobbyInput{});
        readied |= ready_now;
        std::this_thread::sleep_for(14ms);
      },
      [&] {
        return !program.running() ||
               (host.outcome == kLobbyMatchBegins && has(program.output_so_far(), "[station] the match begins"));
      },
      2000);
  program.send_signal(SIGUSR1);
  const test_support::ChildResult result = program.wait(10s);
  ASSERT_TRUE(begun && host.outcome == kLobbyMatchBegins) << result.out << result.err;
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;

  const std::string host_address = "127.0.0.1:" + std::to_string(host.transport.local_port());
  EXPECT_TRUE(has(result.out, "[lobby] quick match: joining \"Rin's Room\" (Online, ping ")) << result.out;
  EXPECT_TRUE(has(result.out, "[station] in the room of Rin\n")) << result.out;
  EXPECT_TRUE(has(result.out, "[lobby] nat: connected by the peer's own network address (" + host_address + ")"))
      << result.out;
  EXPECT_TRUE(has(result.out, "[station] the match begins: host 0, royale 0, from the lobby 1, session 1, local "
                              "players 10, peer " + host_address + "\n"))
      << result.out;
  EXPECT_FALSE(has(result.out, "[lobby] LAN:")) << "TALVOK_LOBBY_LAN=0 keeps the LAN socket closed";
  if (!fake_line.empty()) {
    EXPECT_TRUE(has(result.out, "; fake line: 40 ms (+0-0) one way, 20% lost\n")) << result.out;
  }
  EXPECT_EQ(host.state().opponent.name, "Kai");
  EXPECT_EQ(host.view.other_card.name, "Kai");
}

TEST(ProgramLobby, TheProgramJoinsARoomThroughTheServerAndItsMatchBegins) { program_joins_through_the_server(""); }

TEST(ProgramLobby, TheProgramJoinsOverItsFakeLine) { program_joins_through_the_server("40:20:0"); }

// The room code in the program's "[station] room <id> code <code> ..." line; empty before it.
std::string announced_code(const std::string& out) {
  const std::size_t line = out.find("[station] room ");
  const std::size_t at = line == std::string::npos ? line : out.find(" code ", line);
  if (at == std::string::npos) return "";
  const std::size_t end = out.find(' ', at + 6);
  return end == std::string::npos ? "" : out.substr(at + 6, end - at - 6);
}

// Passes of stations in this process, each round paced as the program's frames, until the
// condition holds.
template <typename Condition>
bool paced_passes(const std::vector<Station*>& stations, Condition done) {
  return run_bounded(
      stations,
      [&](Station& s) {
        s.pass();
        if (&s == stations.back()) std::this_thread::sleep_for(14ms);
      },
      done, 2000);
}

TEST(ProgramLobby, TheProgramHostsABattleRoyaleThroughTheServerAndItsMatchBegins) {
  ServerThread server;
  test_support::TempDir dir;
  RunningChild program({TALVOK_PROGRAM_LOBBY_STATION, "royale"},
                       station_settings(dir, {{"TALVOK_LOBBY_SERVER", server.endpoint()}}), kProgramSettings);
  std::vector<std::unique_ptr<Station>> guests;
  std::vector<Station*> stations;
  for (int slot = 1; slot <= 3; ++slot) {
    guests.push_back(std::make_unique<Station>("G" + std::to_string(slot), "", server.endpoint(),
                                               std::vector<std::string>{"127.0.0.1"}, netplay_fingerprint()));
    guests.back()->lan->close();
    stations.push_back(guests.back().get());
  }
  std::string code;
  ASSERT_TRUE(paced_passes(stations, [&] { return !(code = announced_code(program.output_so_far())).empty(); }))
      << program.output_so_far();
  // One at a time, so that the slots follow the order of joining.
  for (int slot = 1; slot <= 3; ++slot) {
    Station& guest = *guests[static_cast<std::size_t>(slot - 1)];
    guest.client->join_room(nullptr, code, true);
    ASSERT_TRUE(paced_passes(stations, [&] { return guest.state().screen == 6; }))
        << "slot " << slot << "\n" << guest.logs.back() << "\n" << program.output_so_far();
    EXPECT_EQ(guest.state().my_slot, slot);
  }
  for (Station* guest : stations) ASSERT_TRUE(guest->client->toggle_ready());
  const bool begun = paced_passes(stations, [&] {
    return std::all_of(stations.begin(), stations.end(), [](Station* s) { return s->started == 3; }) &&
           has(program.output_so_far(), "[station] the match begins");
  });
  program.send_signal(SIGUSR1);
  const test_support::ChildResult result = program.wait(10s);
  ASSERT_TRUE(begun) << result.out << result.err;
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;

  EXPECT_TRUE(has(result.out, "[lobby] battle royale: GO 1\n")) << result.out;
  EXPECT_TRUE(
      has(result.out, "[lobby] battle royale: all four ready: First to 3, slot 0, on to the character select\n"))
      << result.out;
  EXPECT_TRUE(has(result.out, "[local] the next online handoff is Battle Royale's\n")) << result.out;
  EXPECT_TRUE(has(result.out, "[station] the match begins: host 1, royale 1, from the lobby 1, session 1, local "
                              "players 1, peer 127.0.0.1:" + std::to_string(guests[0]->transport.local_port()) + "\n"))
      << result.out;
  for (int slot = 1; slot <= 3; ++slot) {
    Station& guest = *guests[static_cast<std::size_t>(slot - 1)];
    EXPECT_TRUE(guest.logged("[lobby] battle royale: all four ready: First to 3, slot " + std::to_string(slot)));
    EXPECT_EQ(guest.state().opponent.name, "Kai") << "a guest's opponent record is its host";
  }
}

TEST(ProgramLobby, EachSettingEndsAsTheLobbySays) {
  const HeldPort netplay_port(0);
  ASSERT_GT(netplay_port.port(), 0);
  const std::string held = std::to_string(netplay_port.port());
  const std::string free = std::to_string(free_udp_port());
  enum class LanHolder { nothing, another_copy, a_program_without_reuse };
  struct Case {
    const char* what;
    const char* mode;
    LanHolder lan_holder;  // what holds the LAN rooms' port while the station runs
    ChildEnvironment settings;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"a server name that does not resolve", "enter", LanHolder::nothing, {{"TALVOK_LOBBY_SERVER", "bad..host"}},
       {"[lobby] the lobby server bad..host cannot be resolved: LAN rooms only\n",
        "[station] server known 0, lobby running 1\n"},
       {}},
      {"LAN rooms only, the LAN socket off", "enter", LanHolder::nothing, {{"TALVOK_LOBBY_SERVER", "lan"}},
       {"[station] server known 0, lobby running 0\n"},
       {"[lobby] LAN:", "[netplay] UDP port"}},
      {"LAN rooms only, the LAN socket on beside another copy's", "enter", LanHolder::another_copy,
       {{"TALVOK_LOBBY_SERVER", "LAN"}, {"TALVOK_LOBBY_LAN", "1"}},
       {"[lobby] LAN: listening on 239.255.66.72:27850\n", "[station] server known 0, lobby running 0\n"},
       {}},
      {"the profile's port", "host", LanHolder::nothing,
       {{"TALVOK_LOBBY_SERVER", "lan"}, {"TALVOK_NETPLAY_PORT", free}},
       {"[netplay] UDP port " + free + ", listening for a peer\n", " on UDP port " + free + "\n"},
       {"cannot listen"}},
      {"the profile's port taken", "host", LanHolder::nothing,
       {{"TALVOK_LOBBY_SERVER", "lan"}, {"TALVOK_NETPLAY_PORT", held}},
       {"[netplay] cannot listen on UDP port " + held + ": error ", "[lobby] room created: \"Kai's Room\""},
       {" on UDP port " + held + "\n"}},
      {"the LAN rooms' port taken", "enter", LanHolder::a_program_without_reuse,
       {{"TALVOK_LOBBY_SERVER", "lan"}, {"TALVOK_LOBBY_LAN", "yes"}},
       {"[lobby] LAN: cannot listen on UDP port 27850: error 98\n"},
       {"[lobby] LAN: listening"}},
  };
  for (const Case& c : cases) {
    std::optional<HeldPort> lan_port;
    if (c.lan_holder != LanHolder::nothing &&
        lan_port.emplace(kLanPort, c.lan_holder == LanHolder::another_copy).port() != kLanPort) {
      std::cout << "not checked: " << c.what << " (another program holds UDP port 27850)\n";
      continue;
    }
    test_support::TempDir dir;
    const test_support::ChildResult result = test_support::run_child(
        {TALVOK_PROGRAM_LOBBY_STATION, c.mode}, station_settings(dir, c.settings), kProgramSettings, "", 30s);
    EXPECT_EQ(result.exit_code, 0) << c.what << "\n" << result.out << result.err;
    for (const std::string& line : c.present) {
      EXPECT_TRUE(has(result.out, line)) << c.what << ": " << line << "\n" << result.out;
    }
    for (const std::string& line : c.absent) {
      EXPECT_FALSE(has(result.out, line)) << c.what << ": " << line << "\n" << result.out;
    }
  }
}

}  // namespace
}  // namespace talvok
