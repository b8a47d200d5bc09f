// One frame of the online screens (the lobby's pump and tick, the screen's controller and the
// view rebuilt) on the menu, Search Rooms with 64 rooms, a battle royale room with a full chat
// log, the leaderboard, 20 live matches and the open keyboard. Each reports its share of a
// 16.683 ms frame; the aim is under 0.2 ms each.
#include <benchmark/benchmark.h>

#include <string>

#include "lobby_fakes.h"
#include "talvok/lobby/online_screens.h"
#include "talvok/lobby/text_entry.h"

namespace {

using namespace talvok;

// The length of a frame in microseconds, against which run() sets its time: a step of 166.83 us
// reports as 1 per cent, and the 0.2 ms aim as about 1.2.
constexpr double FRAME_US = 16683.0;

// A lobby client on fake machine, socket and LAN. The client is declared after the fakes and so is
// destroyed before them. A callback keeps this object's address, so a Screens must stay where it
// was made.
struct Screens {
  FakeMachine machine;
  FakeSocket socket;
  FakeLan lan;
  std::vector<LiveMatch> live;
  std::unique_ptr<LobbyClient> client;
  LobbyScreenView view;

  Screens() {
    machine.environment["TALVOK_LOBBY_SERVER"] = "lobby.example:27900";
    machine.environment["TALVOK_CONNECTION"] = "lan";
    machine.environment["TALVOK_DEV_LOBBY_CODE"] = "MOON-042";
    lan.open();
    LobbySystem system = machine.system();
    system.request_live_list = [] { return true; };
    // Copies the list as it stands at the call, so a benchmark can fill it after construction. It
    // reports the list as fresh on every call, so the client is never told that nothing has
    // changed.
    system.live_matches = [this](bool& fresh) {
      fresh = true;
      return live;
    };
    system.faces = [] { return std::vector<std::pair<std::string, std::string>>{{"la0", "Lan"}, {"shn", "Shen"}}; };
    client = std::make_unique<LobbyClient>(system, socket, &lan);
    client->profile.player_uuid = std::string(32, 'a');
    client->profile.player_secret = std::string(64, 'b');
    client->profile.profile_path = "/nonexistent/talvok_profile.ini";
    // The profile is filled in by hand and marked as loaded, with made-up identity strings of 32
    // and 64 characters.
    client->profile.loaded = true;
  }
  LobbyState& state() { return client->state; }
};

// Steps the same client over and over with an input that presses nothing, so state left by one
// frame carries into the next. The caller sets the screen up first, outside the timed loop.
void run(benchmark::State& bench, Screens& screens) {
  const LobbyInput idle;
  for (auto _ : bench) {
    benchmark::DoNotOptimize(online_screens_frame(*screens.client, 4, idle, screens.view));
    // The fake socket keeps what is sent to it; emptying it now and then stops a long run from
    // growing it without bound.
    if (screens.socket.sent.size() > 4096) screens.socket.sent.clear();
  }
  // Inverted rate: seconds / (iterations x frame / 1e8) is the per cent of a frame each took.
  bench.counters["frame_share_percent"] = benchmark::Counter(static_cast<double>(bench.iterations()) * FRAME_US / 1e8,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Measures the screen a newly made client stands on, with nothing set up beyond the constructor.
void BM_Menu(benchmark::State& bench) {
  Screens screens;
  run(bench, screens);
}

void BM_SearchRooms64(benchmark::State& bench) {
  Screens screens;
  screens.client->lobby_start(false);
  // Set after lobby_start, so the screen measured is this one whatever the start call chose.
  screens.state().screen = 2;
  for (int i = 0; i < 64; ++i) {
    RoomListing& room = screens.state().rooms["r" + std::to_string(i)];
    room.id = "r" + std::to_string(i);
    room.room_name = "Room " + std::to_string(i);
    room.host_name = "Host";
    // The rows are mixed so that both forms of each column are drawn: rooms 0, 3, 6 and so on are
    // full (22 of 64), and every fifth from room 0 has a ping of -1 (13 of 64). The others run
    // from 11 to 73.
    room.status = i % 3 ? "Waiting" : "Full";
    room.ping = i % 5 ? 10 + i : -1;
    room.server_ping = "42";
    room.source = "Online";
    room.last_seen = screens.machine.now_ns;
  }
  run(bench, screens);
}

void BM_RoyaleRoomFullChat(benchmark::State& bench) {
  Screens screens;
  // The mode is set before create_room, so that it is in place when the room is made.
  screens.client->profile.room_mode = 2;
  screens.client->create_room(true, 1);
  LobbyState& state = screens.state();
  // Guests go into slots 1 to 3; slot 0 stays as create_room left it. Each is stamped as heard at
  // the fake machine's present time.
  for (int slot = 1; slot <= 3; ++slot) {
    RoomMember& member = state.slots[static_cast<std::size_t>(slot)];
    member.present = true;
    member.name = "Guest " + std::to_string(slot);
    member.address = "10.0.0." + std::to_string(slot);
    member.port = 6000 + slot;
    member.last_heard = screens.machine.now_ns;
  }
  for (std::size_t i = 0; i < CHAT_LOG_LINES; ++i) screens.client->add_chat_line(1, "Guest 1", "Nice combo!");
  state.screen = 6;
  run(bench, screens);
}

void BM_Leaderboard(benchmark::State& bench) {
  Screens screens;
  // Entering the ranking comes first; the rows and the loaded flag are then written straight into
  // the state, in place of a server's answer.
  screens.client->lobby_enter_ranking();
  LobbyState& state = screens.state();
  for (int i = 0; i < 10; ++i) state.board_rows.push_back({i + 1, "Player " + std::to_string(i), "0042", "CAPTAIN", 900, 1600, 7, 2, true});
  state.board_loaded = true;
  state.board_players = 412;
  run(bench, screens);
}

void BM_LiveMatches20(benchmark::State& bench) {
  Screens screens;
  for (int i = 0; i < 20; ++i) {
    LiveMatch match;
    match.id = "m" + std::to_string(i);
    match.name = {"Left", "Right"};
    match.set = "1-0";
    screens.live.push_back(match);
  }
  // The matches are not put into the state here: they reach the client through the live_matches
  // callback, which reads screens.live.
  screens.state().screen = 9;
  run(bench, screens);
}

void BM_OpenKeyboard(benchmark::State& bench) {
  Screens screens;
  screens.state().screen = 3;
  // Opens the keyboard on the profile's name; the idle input then types nothing during the run.
  begin_text_entry(screens.state(), screens.client->profile.name);
  run(bench, screens);
}

BENCHMARK(BM_Menu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchRooms64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoyaleRoomFullChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Leaderboard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveMatches20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenKeyboard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
