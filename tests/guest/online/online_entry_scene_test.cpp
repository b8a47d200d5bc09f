// TalvokNative as a child on the online entry scene, in a window on a private X server, with the
// menu pictures' disc: the title menu's "LNO" opens the lobby. On a lobby server of this test's
// own on 127.0.0.1 the menu script opens the Fighter Card, goes back, starts a quick match that
// finds no room and makes one, and leaves the room and the lobby; without a server Ranked Match
// says it needs one. Either way the scene gets the host's answer at its next frame. Each
// golden equals a shot, a person having looked at them; on a miss every shot is left in the
// build folder's shots/. Each run is bounded in dispatches and in time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"
#include "support/xvfb_server.h"
#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_server/server_program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The lobby server's service on its UDP socket, served on a thread until the test ends.
class LoopbackLobbyServer {
 public:
  LoopbackLobbyServer() : service_(store_, options()), server_(talvok::UdpLobbyServer::bind("127.0.0.1", 0)) {
    if (server_) thread_ = std::thread([this] { server_->serve(service_, nullptr, [this] { return stop_.load(); }); });
  }
  ~LoopbackLobbyServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  bool running() const { return server_ != nullptr; }
  std::string address() const { return server_->bound_text(); }

 private:
  static talvok::ServiceOptions options() {
    talvok::ServiceOptions options;
    options.random = [n = kelprun::u64{0x5EED}]() mutable { return n = n * 6364136223846793005ull + 1442695040888963407ull; };
    return options;
  }
  talvok::LobbyStore store_;
  talvok::LobbyService service_;
  std::unique_ptr<talvok::UdpLobbyServer> server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A UDP port free on 127.0.0.1 just now: the room's port, away from other tests' rooms.
int free_udp_port() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) ::close(fd);
  return port;
}

// The shots' file names in the order they were written.
std::vector<fs::path> shots_in(const fs::path& folder) {
  std::vector<fs::path> shots;
  if (fs::exists(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) shots.push_back(entry.path());
  }
  std::sort(shots.begin(), shots.end());
  return shots;
}

bool same_picture(const fs::path& a, const fs::path& b) {
  const auto one = test_support::read_png_rgba(a);
  const auto two = test_support::read_png_rgba(b);
  return one && two && one->width == two->width && one->height == two->height && one->pixels == two->pixels;
}

// The place of the first shot from `from` on that equals the golden, or shots.size().
std::size_t find_golden(const std::vector<fs::path>& shots, std::size_t from, const std::string& golden) {
  for (std::size_t n = from; n < shots.size(); ++n) {
    if (same_picture(shots[n], fs::path(ONLINE_ENTRY_GOLDENS) / golden)) return n;
  }
  return shots.size();
}

// Every shot of a run that missed a golden, in the build folder to be looked at.
void leave_shots(const std::vector<fs::path>& shots) {
  const fs::path folder = fs::path(ONLINE_ENTRY_ACTUALS) / "shots";
  fs::create_directories(folder);
  for (const fs::path& shot : shots) fs::copy_file(shot, folder / shot.filename(), fs::copy_options::overwrite_existing);
}

using test_support::contains;

struct SceneRun {
  std::unique_ptr<test_support::TempDir> dir = std::make_unique<test_support::TempDir>();
  test_support::ChildResult child;
  std::vector<fs::path> shots;
};

// The scene in a window on its own X server, with the lobby server `lobby_server` ("lan": none)
// and the menu script `keys`; bounded in dispatches and in time.
SceneRun run_scene(const std::string& lobby_server, const std::string& keys) {
  test_support::XvfbServer server(1280, 720);
  EXPECT_TRUE(server.running());
  SceneRun run;
  const test_support::TempDir& dir = *run.dir;
  const fs::path disc = dir.path() / "disc.iso";
  std::ofstream(disc, std::ios::binary) << test_support::disc_with_menu_packs();
  fs::create_directories(dir.path() / "font");
  std::ofstream(dir.path() / "font" / "jpn0.pgf", std::ios::binary)
      << test_support::build_pgf(test_support::menu_page_pgf_spec());
  fs::create_directories(dir.path() / "empty");
  const fs::path shots = dir.path() / "shots";
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  env.insert(env.end(), {{"TALVOK_WINDOW_SCALE", "1"},
                         {"TALVOK_PACING", "0"},
                         {"TALVOK_CONTROLLER", "0"},
                         {"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_MAX_DISPATCHES", "2000000"},
                         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
                         {"TALVOK_PROFILE_FILE", (dir.path() / "talvok_profile.ini").string()},
                         {"TALVOK_REPLAY_DIR", (dir.path() / "replays").string()},
                         {"TALVOK_FONT_DIR", (dir.path() / "font").string()},
                         {"TALVOK_BGM_DIR", (dir.path() / "empty").string()},
                         {"TALVOK_TEXTURE_DIR", (dir.path() / "empty").string()},
                         {"TALVOK_MENU_SHOT_DIR", shots.string()},
                         {"FONTCONFIG_FILE", TALVOK_PINNED_FONTS},
                         {"TALVOK_LOBBY_SERVER", lobby_server},
                         {"TALVOK_LOBBY_LAN", "0"},
                         // One identity and one kind of line on every machine.
                         {"TALVOK_PROFILE_UUID", "0123456789abcdef0123456789abcdef"},
                         {"TALVOK_PROFILE_SECRET", std::string(64, 'c')},
                         {"TALVOK_CONNECTION", "LAN"},
                         {"TALVOK_NETPLAY_PORT", std::to_string(free_udp_port())},
                         {"TALVOK_MENU_SCRIPT", keys}});
  run.child = test_support::run_child(
      {ONLINE_ENTRY_NATIVE_PATH, ONLINE_ENTRY_EBOOT_PATH, disc.string()}, env,
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_RENDER_SCALE", "TALVOK_RENDERER", "TALVOK_DEV", "TALVOK_KEYBOARD",
       "TALVOK_KEY_SCRIPT", "TALVOK_PAD_SCRIPT", "TALVOK_INPUT_SCRIPT", "TALVOK_DEV_LOBBY_AUTOREADY",
       "TALVOK_DEV_LOBBY_CODE", "TALVOK_PROFILE_NAME", "TALVOK_PROFILE_COMMENT", "TALVOK_PROFILE_ICON",
       "TALVOK_DEV_NETPLAY_FAKE"},
      "", 120s);
  run.shots = shots_in(shots);
  return run;
}

// The run ended on the host's answer to the scene, and its log holds the lines.
void expect_log(const SceneRun& run, std::initializer_list<const char*> lines) {
  const std::string log = run.child.out + run.child.err;
  ASSERT_FALSE(run.child.timed_out) << log;
  ASSERT_EQ(run.child.exit_code, 0) << log;
  // The scene's second frame end found the answer: it ended long before its frame cap.
  for (const char* line : {"[local] オンライン対戦 chosen (frame 0)\n", "[host] curtain: lobby faded in\n",
                           "Runtime stopped: All PSP threads have ended\n", ", 2 sceDisplaySetFrameBuf calls,"}) {
    EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
  }
  for (const char* line : lines) EXPECT_TRUE(contains(log, line)) << line << "\n" << log;
}

// Each golden equals a shot, in the goldens' order; else every shot is left in the build folder.
void expect_goldens(const SceneRun& run, std::initializer_list<const char*> goldens) {
  ASSERT_FALSE(run.shots.empty()) << run.child.out;
  std::size_t at = 0;
  for (const char* golden : goldens) {
    SCOPED_TRACE(golden);
    at = find_golden(run.shots, at, golden);
    EXPECT_LT(at, run.shots.size()) << "no shot from here on equals the golden";
  }
  if (at >= run.shots.size()) leave_shots(run.shots);
}

TEST(OnlineEntryScene, OnALoopbackServerTheLobbyShowsTheFighterCardAndMakesAQuickMatchRoom) {
  LoopbackLobbyServer lobby_server;
  ASSERT_TRUE(lobby_server.running());
  // Down to the Fighter Card and in; back and up to Quick Match, which makes a room after
  // 2.5 s; out of the room, out of the lobby.
  const SceneRun run = run_scene(lobby_server.address(), "800:DOWN+DOWN+DOWN+DOWN+DOWN+ENTER,"
                                                         "1800:ESCAPE+UP+UP+UP+UP+UP+ENTER,7000:ESCAPE,8000:ESCAPE");
  expect_log(run, {"[lobby] registered with the lobby server: Player #", "[lobby] quick match: looking for an open room\n",
                   "[lobby] quick match: no open room, making one\n", "[lobby] room created: \"Player's Room\", 1v1, "});
  // The menu's line about the server carries a measured time: only the card and the room
  // are compared.
  expect_goldens(run, {"fighter_card.png", "quick_match_room.png"});
}

TEST(OnlineEntryScene, WithoutALobbyServerTheMenuSaysRankedMatchesNeedOne) {
  // Down to Ranked Match and in: the message; back to the menu and out of the lobby.
  const SceneRun run = run_scene("lan", "800:DOWN,1600:ENTER,2400:ENTER,3200:ESCAPE");
  expect_log(run, {"[lobby] Ranked Match: Ranked matches need the lobby server, and this copy is in LAN mode "});
  expect_goldens(run, {"lan_menu_ranked_row.png", "lan_ranked_message.png"});
}

}  // namespace
