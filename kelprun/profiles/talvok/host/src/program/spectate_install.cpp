/*
 * Owns the spectating object and lets the replay module and the overlay reach it through hooks.
 * Game starts, ticks and endings go from the replay module into the object, while headers, ticks
 * and status come back to it for watching. Each link captures a reference, so the object must
 * outlive them all.
 */
#include "talvok/host/spectate_install.h"

#include <memory>

#include "talvok/live_switches/feature_hooks.h"
#include "talvok/lobby/lobby_client.h"
#include "talvok/netplay/build_fingerprint.h"
#include "talvok/replay/replay_links.h"
#include "talvok/spectate/spectate_state.h"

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
    // The address lookup gives a 32-bit port, and only its low 16 bits are kept.
    port = static_cast<kelprun::u16>(named);
    return true;
  };
  system.build_fingerprint = netplay_fingerprint;
  return system;
}

void link_replay_module(SpectateState& s) {
  ReplayLinks& links = replay_links();
  links.relay_game_begin = [&s](const std::string& id, const LiveMatchInfo& info, const std::string& header) {
    s.relay_game_begin(id, info, header);
  };
  links.relay_tick = [&s](kelprun::u64 tick, const SpectateTick& record) {
    // Ticks are 64 bits wide on the replay side and 32 bits here, so only numbers below 2^32 pass
    // unchanged.
    s.relay_tick(static_cast<kelprun::u32>(tick), record);
  };
  links.relay_game_over = [&s](kelprun::u64 ticks) { s.relay_game_over(static_cast<kelprun::u32>(ticks)); };
  links.spectate_status = [&s] {
    const WatchStatus status = s.spectate_status();
    return SpectateView{status.watching, status.ticks_held};
  };
  links.spectate_take_game_header = [&s](kelprun::u32 need, std::string& header) {
    // The two arguments change places between the link and the object.
    return s.spectate_take_game_header(header, need);
  };
  links.spectate_tick = [&s](kelprun::u64 tick, kelprun::u32 need, SpectateTick& out, kelprun::i64& final_ticks) {
    kelprun::u32 known = 0;
    const int answer = s.spectate_tick(static_cast<kelprun::u32>(tick), need, out, known);
    // The final count is passed on only when it is known. With answer -2 or a count of 0,
    // final_ticks keeps the caller's value; with any other answer and a count of 3600, it becomes
    // 3600.
    if (answer != -2 && known > 0) final_ticks = known;
    return answer;
  };
  links.spectate_leave = [&s] { s.spectate_leave(); };
  links.spectate_set_watching = [&s](bool on) { s.spectate_set_watching(on); };
  links.spectate_game_watched = [&s] { s.spectate_game_watched(); };
}

void link_overlay(SpectateState& s) {
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.spectate_watching = [&s] { return s.spectate_watching(); };
  hooks.spectate_status = [&s] {
    const WatchStatus status = s.spectate_status();
    // The overlay receives the number of watchers, while the replay link takes the watching flag
    // and ticks held from the same status.
    return SpectateStatus{static_cast<int>(status.watchers), status.set};
  };
}

}  // namespace

void install_spectating() {
  // The object is made before the links, which dereference the holder. A second install would
  // destroy the old object before the links are set again.
  station() = std::make_unique<SpectateState>(program_system());
  link_replay_module(*station());
  link_overlay(*station());
}

void stop_spectating() {
  // Can be called before any install, when the holder is still empty.
  if (station()) station()->stop_thread();
}

}  // namespace talvok
