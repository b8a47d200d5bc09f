// The program's lobby in a process of its own, as TalvokNative makes it: netplay's set-up from
// the environment, then the online screens driven through the host's hooks, one frame each
// 16 ms, as the online loop calls them. Its lines go to standard output beside the lobby's.
//
//   program_lobby_station enter   enters the online screens and tells what the session has
//   program_lobby_station host    creates a room from the menu and tells its code and port
//   program_lobby_station join    quick matches, readies up in the room found, waits for the
//                                 match to begin, then stays until SIGUSR1 (the other side's
//                                 handshake still hears it)
//   program_lobby_station royale  creates a private battle royale room, readies up once three
//                                 guests are in, then as join
// Exits 0 when the mode's end was reached within 30 s, 1 when not.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "kelprun/runtime.h"
#include "setup/program_netplay.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/lobby/online_screens.h"
#include "talvok/local_play/local_players.h"
#include "talvok/netplay/netplay_setup.h"
#include "talvok/netplay/program_lobby.h"

namespace talvok {
namespace {

constexpr int kKeyboard = 4;
constexpr int kMaxFrames = 1800;
// Set by SIGUSR1: the test has seen what it waited for.
volatile std::sig_atomic_t g_told_to_end = 0;

LobbyInput cross() {
  LobbyInput input;
  input.pad_a = input.confirm = true;
  return input;
}

LobbyInput pad_down() {
  LobbyInput input;
  input.pad_down = input.down = true;
  return input;
}

LobbyInput pad_right() {
  LobbyInput input;
  input.pad_right = input.right = true;
  return input;
}

class ProgramStation {
 public:
  ProgramStation() : hooks_(host_feature_hooks()) {}

  int frame(const LobbyInput& input = {}) {
    const int result = hooks_.lobby_input(kKeyboard, input, view_);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    return result;
  }

  // Frames with no key until the condition holds; false past the bound.
  bool frames_until(const std::function<bool(int result)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int n = 0; n < kMaxFrames && std::chrono::steady_clock::now() < deadline; ++n) {
      if (done(frame())) return true;
    }
    return false;
  }

  LobbyState& state() { return program_lobby().state; }

 private:
  const HostFeatureHooks& hooks_;
  LobbyScreenView view_;
};

void say(const std::string& line) {
  std::fputs(("[station] " + line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

int enter(ProgramStation& station) {
  LobbyState& state = station.state();
  say("server known " + std::to_string(state.server_known) + ", lobby running " + std::to_string(state.lobby_running));
  return 0;
}

// Create Room from the menu, its mode row stepped `mode_steps` times and its private row
// turned on when asked, then Create; true once this copy hosts the room.
bool create_room(ProgramStation& station, int mode_steps, bool is_private) {
  for (int n = 0; n < 3; ++n) station.frame(pad_down());
  station.frame(cross());
  station.frame(pad_down());
  for (int n = 0; n < mode_steps; ++n) station.frame(pad_right());
  station.frame(pad_down());
  if (is_private) station.frame(cross());
  for (int n = 0; n < 4; ++n) station.frame(pad_down());
  station.frame(cross());
  LobbyState& state = station.state();
  if (!station.frames_until([&](int) { return state.screen == 6 && state.room_role == 1; })) {
    say("no room was made");
    return false;
  }
  say("room " + state.room_id + " code " + state.room_code + " on UDP port " +
      std::to_string(program_netplay().transport.local_port()));
  return true;
}

// Readies up and waits for the match to begin; then stays until told to end.
int ready_until_the_match(ProgramStation& station) {
  station.frame(cross());
  if (!station.frames_until([](int result) { return result == kLobbyMatchBegins; })) {
    say("the match did not begin");
    return 1;
  }
  const NetplayState& netplay = netplay_state();
  say("the match begins: host " + std::to_string(netplay.is_host) + ", royale " + std::to_string(netplay.royale) +
      ", from the lobby " + std::to_string(netplay.from_lobby) + ", session " +
      std::to_string(static_cast<bool>(netplay.exchange)) + ", local players " +
      std::to_string(local_players().local_mask) + ", peer " + program_netplay().transport.peer_text());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (g_told_to_end == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

int host(ProgramStation& station) { return create_room(station, 0, false) ? 0 : 1; }

int royale(ProgramStation& station) {
  if (!create_room(station, 2, true)) return 1;
  const LobbyState& state = station.state();
  const auto full = [&](int) { return state.slots[1].present && state.slots[2].present && state.slots[3].present; };
  if (!station.frames_until(full)) {
    say("the room did not fill");
    return 1;
  }
  return ready_until_the_match(station);
}

int join(ProgramStation& station) {
  LobbyState& state = station.state();
  station.frame(cross());  // Quick Match
  if (!station.frames_until([&](int) { return state.screen == 6 && state.opponent.present; })) {
    say("found no room");
    return 1;
  }
  say("in the room of " + state.opponent.name);
  return ready_until_the_match(station);
}

int run(const std::string& mode) {
  kelprun::Runtime runtime{0x2000000};
  netplay_setup(runtime);
  const HostFeatureHooks& hooks = host_feature_hooks();
  if (!hooks.lobby_open || !hooks.lobby_input) {
    say("the program's lobby hooks are not filled");
    return 1;
  }
  hooks.lobby_open();
  ProgramStation station;
  station.frame();
  if (mode == "enter") return enter(station);
  if (mode == "host") return host(station);
  if (mode == "join") return join(station);
  if (mode == "royale") return royale(station);
  say("unknown mode " + mode);
  return 1;
}

}  // namespace
}  // namespace talvok

int main(int argc, char** argv) {
  std::signal(SIGUSR1, [](int) { talvok::g_told_to_end = 1; });
  const int code = talvok::run(argc > 1 ? argv[1] : "");
  // Out of the room with goodbyes, as the program's exit leaves it.
  talvok::program_lobby().lobby_shutdown();
  std::fflush(stdout);
  return code;
}
