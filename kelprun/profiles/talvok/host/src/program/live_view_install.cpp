/*
 * Creates the one spectating object and connects it to the replay module, the overlay hooks and
 * the program's lobby. The links refer to the object itself, so it is built first and stays held
 * after its thread is stopped.
 */
#include "talvok/host/live_view_install.h"

#include <memory>

#include "talvok/live_switches/feature_hooks.h"
#include "talvok/lobby/lobby_client.h"
#include "talvok/netplay/build_fingerprint.h"
#include "talvok/netplay/program_lobby.h"
#include "talvok/live_view/lobby_links.h"
#include "talvok/live_view/replay_module_links.h"
#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

std::unique_ptr<SpectateState>& station() {
  // Built on first use and empty until install_spectating fills it.
  static std::unique_ptr<SpectateState> held;
  return held;
}

SpectateSystem program_system() {
  SpectateSystem system = machine_spectate_system();
  system.lobby_server_address = [](std::string& host, kelprun::u16& port) {
    kelprun::u32 named = 0;
    if (!lobby_server_of_environment(host, named)) return false;
    // The cast keeps the low 16 bits: 7000 stays 7000, but 70000 would become 4464.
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

}  // namespace

void install_spectating() {
  station() = std::make_unique<SpectateState>(program_system());
  link_replay_module(*station());
  link_overlay(*station());
  link_lobby(*station(), program_lobby().system());
}

void stop_spectating() {
  // Does nothing if spectating was never installed. Only the thread stops; the object remains, so
  // the hooks that refer to it stay valid.
  if (station()) station()->stop_thread();
}

}  // namespace talvok
