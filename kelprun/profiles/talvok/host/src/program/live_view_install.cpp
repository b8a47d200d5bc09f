#include "talvok/host/live_view_install.h"

#include <memory>

#include "talvok/live_switches/feature_hooks.h"
#include "talvok/lobby/lobby_client.h"
#include "talvok/netplay/build_fingerprint.h"
#include "talvok/netplay/program_lobby.h"
#include "talvok/live_view/replay_module_links.h"
#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

std::unique_ptr<SpectateState>& station() {
  static std::unique_ptr<SpectateState> held;
  return held;
}

SpectateSystem program_system() {
  SpectateSystem system = machine_spectate_system();
  system.lobby_server_address = [](std::string& host, kelprun::u16& port) {
    kelprun::u32 named = 0;
    if (!lobby_server_of_environment(host, named)) return false;
    port = static_cast<kelprun::u16>(named);
    return true;
  };
  system.build_fingerprint = netplay_fingerprint;
  return system;
}

void link_overlay(SpectateState& s) {
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.spectate_watching = [&s] { return s.spectate_watching(); };
  hooks.spectate_status = [&s] {
    const WatchStatus status = s.spectate_status();
    return SpectateStatus{static_cast<int>(status.watchers), status.set};
  };
}

// The lobby's relay and watching calls: the published match's set score and end, and the
// online screens' live list and watching.
void link_lobby(SpectateState& s, LobbySystem& lobby) {
  lobby.relay_match_over = [&s] { s.spectate_relay_match_over(); };
  lobby.relay_set_score = [&s](const std::string& score) { s.relay_set_score(score); };
  lobby.relay_aborted = [&s] { s.relay_abort(); };
  lobby.spectate_shutdown = [&s] { s.spectate_shutdown(); };
  lobby.request_live_list = [&s] { return s.spectate_request_live_list(true); };
  lobby.live_matches = [&s](bool& fresh) { return s.spectate_live_matches(fresh); };
  lobby.stop_live_list = [&s] { s.spectate_stop_live_list(); };
  lobby.spectate_join = [&s](const LiveMatch& match) { return s.spectate_join(match); };
  lobby.spectate_leave = [&s] { s.spectate_leave(); };
  lobby.spectate_status = [&s] { return s.spectate_status(); };
  lobby.spectate_game_ready = [&s](kelprun::u32 min_ticks) {
    std::string header;
    return s.spectate_take_game_header(header, min_ticks);
  };
  lobby.watched_side = [&s](int side, std::string& name, std::string& rank) {
    const WatchStatus status = s.spectate_status();
    if (side < 0 || side > 1 || !status.watching) return false;
    name = status.match.name[static_cast<std::size_t>(side)];
    rank = status.match.rank_label[static_cast<std::size_t>(side)];
    return true;
  };
}

}  // namespace

void install_spectating() {
  station() = std::make_unique<SpectateState>(program_system());
  link_replay_module(*station());
  link_overlay(*station());
  link_lobby(*station(), program_lobby().system());
}

void stop_spectating() {
  if (station()) station()->stop_thread();
}

}  // namespace talvok
