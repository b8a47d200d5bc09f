/*
 * Connects netplay to the program at start-up and, when the developer switches ask for it, starts
 * a match without the lobby. netplay_setup_with fills the hooks, installs the lobby and then picks
 * at most one developer match from the switches. A developer start parses its switch, opens the
 * socket, sets masks and peers in the shared NetplayState and ends in start_program_session, where
 * lobby matches arrive too. That function reads the masks, so they must be set before it runs.
 */
#include "talvok/netplay/netplay_setup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/input/local_devices.h"
#include "talvok/local_play/local_play_hooks.h"
#include "talvok/local_play/local_players.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/lobby_match.h"
#include "talvok/netplay/lobby_nudge.h"
#include "talvok/netplay/netplay_session.h"
#include "talvok/netplay/program_lobby.h"
#include "talvok/platform/timer_resolution.h"
#include "talvok/replay/replay.h"
#include "talvok/replay/replay_links.h"
#include "program_netplay.h"

namespace talvok {
namespace {

using kelprun::i64;

// The most ticks a copy may run past the last confirmed one.
constexpr i64 kMaxAheadLimit = 10;
// Bounds delay and lead together in delay_fits.
constexpr i64 kRingTicks = 1024;
constexpr kelprun::u64 kSeedMultiplier = 0x9E3779B97F4A7C15ull;
// Fighter 0's object word in object slot 0, its in-use word, and its position x.
constexpr kelprun::u32 kSlot0InUse = 0x08A40B40;
constexpr kelprun::u32 kSlot0Fighter = 0x08A40B44;
constexpr kelprun::u32 kPositionX = 1280;

const char* const kDirectForm =
    "[netplay] TALVOK_DEV_NETPLAY is <slots hex>:<port>:<peer host>:<peer port>[:<input delay>[:<max ahead, 1-10>]]; "
    "not started\n";

const char* const kRoyaleForm =
    "[netplay] TALVOK_DEV_NETPLAY_ROYALE is <slot>:<port>:<input delay>:<max ahead>:<ip:port>[,...] (the host names "
    "three joiners, a joiner its host); not started\n";

// The slots this copy plays: all four offline.
kelprun::u32 program_slot_mask() { return netplay_state().online ? netplay_state().local_mask : 15u; }

// Collects what the session needs from the program around it. The runtime is captured by reference
// and must outlive the session that holds these calls.
NetplayHostCalls booted_host_calls(kelprun::Runtime& runtime) {
  NetplayHostCalls host;
  host.window_open = host_window_open;
  // The replay module's call is looked up each time and not copied, so it may be set or changed
  // after the session has started.
  host.restart_pacing = [] {
    if (replay_host_calls().restart_pacing) replay_host_calls().restart_pacing();
  };
  // Turns the replay's yes or no into an optional; no value means that the replay has no input for
  // that slot and tick.
  host.stream_input = [](kelprun::u32 slot, i64 tick) -> std::optional<SlotInput> {
    SlotInput input;
    if (!replay_slot_input(slot, tick, input.buttons, input.extra)) return std::nullopt;
    return input;
  };
  host.build_identification = build_identification;
  host.pump_while_waiting = window_pump_while_waiting;
  host.lobby = lobby_nudge(program_lobby(), program_netplay().transport);
  // A test aid that makes this copy differ on purpose. It flips the lowest bit of fighter 0's
  // position x, the smallest change possible, and returns false without touching memory while that
  // fighter isn't there.
  host.flip_fighter_position = [&runtime] {
    kelprun::GuestMemory& m = runtime.memory;
    // The eight bytes cover both words, the in-use word and the fighter's object word right after
    // it.
    if (!m.in_range(kSlot0InUse, 8) || m.load32(kSlot0InUse) != 1) return false;
    const kelprun::u32 position = m.load32(kSlot0Fighter) + kPositionX;
    // The address was computed from a word in guest memory, so it is checked again before it is
    // used.
    if (!m.in_range(position, 4)) return false;
    m.store32(position, m.load32(position) ^ 1);
    return true;
  };
  return host;
}

// Opens the shared transport on the fake line that the switch describes; with no switch, the line
// keeps its default figures.
bool open_developer_socket(int local_port, const std::string& host, int port, const SwitchText& text) {
  const FakeLine line = parse_fake_line(text("TALVOK_DEV_NETPLAY_FAKE").value_or(""));
  // The seed depends on the port alone, so a run on the same port gets the same seed again, while
  // two copies on different ports get different ones. The product wraps at 64 bits.
  const kelprun::u64 seed = static_cast<kelprun::u64>(local_port) * kSeedMultiplier;
  return program_netplay().transport.open_socket(local_port, host, port, line.delay_ms, line.jitter_ms,
                                                 line.loss_percent, seed);
}

// What both developer matches do once the state is set: the guesses' start, the local
// players, the test aids and the exchange.
void start_developer_exchange(kelprun::Runtime& runtime, const SwitchText& text) {
  NetplayState& state = netplay_state();
  state.rollback_on = state.online = true;
  // A slot with no input known yet is guessed as zero but for its last extra word, -1.
  for (SlotInput& known : state.last_known) {
    known = {};
    std::fill(known.extra.end() - 4, known.extra.end(), 0xFF);
  }
  // Aids that no switch sets keep their defaults.
  NetplayTestAids aids;
  if (const std::optional<std::string> fault = text("TALVOK_DEV_NETPLAY_FAULT")) aids.fault_tick = std::atoll(fault->c_str());
  const std::string blackout = text("TALVOK_DEV_NETPLAY_BLACKOUT").value_or("");
  long long tick = -1;
  int ms = 0;
  // Both numbers are needed: "300:2000" sets a blackout of 2000 ms at tick 300, while "300" alone
  // sets none.
  if (std::sscanf(blackout.c_str(), "%lld:%d", &tick, &ms) == 2) aids.blackout_tick = tick, aids.blackout_ms = ms;
  // Last, because the session start reads the masks and flags set before it.
  start_program_session(runtime, netplay_local_device(state.local_mask), aids);
}

// Starts a two-copy match from the developer switch. The socket comes first, so a failed opening
// leaves the match state as it was.
void start_direct_match(kelprun::Runtime& runtime, const DirectMatch& match, const SwitchText& text) {
  NetplayState& state = netplay_state();
  if (!open_developer_socket(match.local_port, match.peer_host, match.peer_port, text)) {
    *state.log << kDirectForm;
    return;
  }
  state.local_mask = match.local_mask;
  // The peer plays whatever this copy doesn't: 0b0011 here leaves 0b1100 there.
  state.remote_mask = match.local_mask ^ 0b1111;
  state.peer_count = 1;
  state.peers[0].slots = state.remote_mask;
  state.input_delay = match.input_delay;
  state.max_ahead = match.max_ahead;
  start_developer_exchange(runtime, text);
  char line_text[256];
  std::snprintf(line_text, sizeof line_text,
                "[netplay] slots %x here, %x from the peer; input delay %lld ticks, at most %lld ticks past the last "
                "confirmed; a snapshot every frame\n",
                state.local_mask, state.remote_mask, static_cast<long long>(state.input_delay),
                static_cast<long long>(state.max_ahead));
  *state.log << line_text;
}

// Starts a royale from the developer switch. The host names three joiners and gets three links; a
// joiner names only the host and gets one. parse_royale_match has already matched the number of
// addresses to the slot.
void start_royale_match(kelprun::Runtime& runtime, const RoyaleMatch& match, const SwitchText& text) {
  NetplayState& state = netplay_state();
  // The parser lets no match through without an address, so front() always has one.
  const auto& first = match.addresses.front();
  if (!open_developer_socket(match.local_port, first.first, first.second, text)) {
    *state.log << kRoyaleForm;
    return;
  }
  // The first address became the socket's peer when it was opened; the host's other two are set
  // here as links 1 and 2. A joiner has one address and skips the loop.
  for (std::size_t k = 1; k < match.addresses.size(); ++k) {
    if (!program_netplay().transport.set_slot_address(static_cast<int>(k), match.addresses[k].first,
                                                      match.addresses[k].second)) {
      *state.log << kRoyaleForm;
      return;
    }
  }
  state.royale = true;
  state.is_host = match.slot == 0;
  state.local_mask = 1u << match.slot;
  state.remote_mask = state.local_mask ^ 0b1111;
  state.peer_count = state.is_host ? 3 : 1;
  if (state.is_host) {
    // Addresses are given in slot order: link 0 is slot 1, link 1 is slot 2 and link 2 is slot 3.
    for (std::size_t k = 0; k < 3; ++k) state.peers[k].slots = 2u << k;
  } else {
    state.peers[0].slots = state.remote_mask;
  }
  state.input_delay = match.input_delay;
  state.max_ahead = match.max_ahead;
  start_developer_exchange(runtime, text);
  char line_text[256];
  std::snprintf(line_text, sizeof line_text,
                "[netplay] battle royale (developer): slot %u here, %d peer(s); input delay %lld ticks, at most %lld "
                "ticks past the last confirmed; a snapshot every frame\n",
                match.slot, state.peer_count, static_cast<long long>(state.input_delay),
                static_cast<long long>(state.max_ahead));
  *state.log << line_text;
}

// The delay and the lead, with two ticks to spare, must fit in the ring: at a lead of 8 the delay
// may be at most 1014.
bool delay_fits(i64 delay, i64 ahead) { return delay >= 0 && ahead >= 1 && ahead <= kMaxAheadLimit && delay + ahead + 2 <= kRingTicks; }

}  // namespace

// Reads the direct form; four fields are needed, and a missing delay or lead keeps its default.
// "5:7000:peer:7001" plays slots 0 and 2 with delay 2 and lead 8.
std::optional<DirectMatch> parse_direct_match(const std::string& text) {
  DirectMatch match;
  unsigned mask = 0;
  char host[128] = {};
  long long delay = 2, ahead = 8;
  // The host is read up to the next colon and at most 127 characters, which leaves room for the
  // closing zero.
  const int read = std::sscanf(text.c_str(), "%x:%d:%127[^:]:%d:%lld:%lld", &mask, &match.local_port, host,
                               &match.peer_port, &delay, &ahead);
  // Masks 0 and 15 are refused, because each side must play at least one of the four slots.
  if (read < 4 || mask < 1 || mask > 14 || !delay_fits(delay, ahead)) return std::nullopt;
  match.local_mask = mask;
  match.peer_host = host;
  match.input_delay = delay;
  match.max_ahead = ahead;
  return match;
}

// Unlike the direct form, all five fields are required, so the defaults here never reach a match.
std::optional<RoyaleMatch> parse_royale_match(const std::string& text) {
  RoyaleMatch match;
  int slot = -1;
  long long delay = 2, ahead = 8;
  char list[512] = {};
  if (std::sscanf(text.c_str(), "%d:%d:%lld:%lld:%511s", &slot, &match.local_port, &delay, &ahead, list) != 5) {
    return std::nullopt;
  }
  const std::string items = list;
  // Cuts the list at its commas. For "a:1,b:2" the items start at 0 and 4; the last one ends at
  // the text's length, 7, and the next start, 8, ends the loop.
  for (std::size_t at = 0; at <= items.size();) {
    const std::size_t end = std::min(items.find(',', at), items.size());
    const std::string item = items.substr(at, end - at);
    const std::size_t colon = item.find(':');
    // An item without a colon is skipped, so "a:1,b,c:3" gives two addresses and the count below
    // refuses it for a host.
    if (colon != std::string::npos) match.addresses.emplace_back(item.substr(0, colon), std::atoi(item.c_str() + colon + 1));
    at = end + 1;
  }
  // A host needs its three joiners, any other slot just the host.
  const std::size_t wanted = slot == 0 ? 3 : 1;
  if (slot < 0 || slot > 3 || match.addresses.size() != wanted || !delay_fits(delay, ahead)) return std::nullopt;
  match.slot = static_cast<kelprun::u32>(slot);
  match.input_delay = delay;
  match.max_ahead = ahead;
  return match;
}

FakeLine parse_fake_line(const std::string& text) {
  FakeLine line;
  // The text's order is delay, loss, jitter, while open_socket takes jitter before loss: "40:5:10"
  // means 40 ms delay, 5 percent loss and 10 ms jitter. Fields that can't be read keep their
  // defaults.
  std::sscanf(text.c_str(), "%d:%d:%d", &line.delay_ms, &line.loss_percent, &line.jitter_ms);
  return line;
}

namespace {

// The replay module's view of the online match: its state, the battle-start exchange at a
// lobby battle's begin, the end text and leaving.
void fill_replay_links(kelprun::Runtime& runtime) {
  ReplayLinks& links = replay_links();
  links.online_versus_active = [] { return netplay_state().online; };
  links.online_royale_active = [] { return netplay_state().online && netplay_state().royale; };
  links.online_match_from_lobby = [] { return netplay_state().online && netplay_state().from_lobby; };
  links.online_match_cut_short = [] {
    const NetplayState& state = netplay_state();
    // The match still counts as online here, since an abort or the peer's leaving doesn't clear
    // that flag; only leaving or stopping does.
    return state.online && (state.peer_left || state.aborted);
  };
  links.netplay_end_reason_text = [] { return netplay_end_reason_text(netplay_state()); };
  links.netplay_bootstrap = [&runtime](kelprun::u32& seed) {
    return netplay_bootstrap(netplay_state(), program_netplay().line, runtime.memory, seed);
  };
  links.netplay_leave = [] {
    netplay_leave(netplay_state(), program_netplay().line);
    // Gives the slots back to local play once the netplay state is offline.
    clear_local_players();
  };
}

// The host's view of the online match: the link figures and which slots play here.
void fill_netplay_link() {
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.netplay_link_figures = [](LinkFigures& figures) {
    HudStatus status;
    // Offline there is nothing to show, and the figures are left untouched.
    if (!netplay_hud_status(netplay_state(), status)) return false;
    figures = {status.ping, static_cast<int>(status.depth), static_cast<int>(status.delay)};
    return true;
  };
  hooks.online_versus_active = [] { return netplay_state().online; };
  hooks.online_royale_active = [] { return netplay_state().online && netplay_state().royale; };
  hooks.local_slot_mask = program_slot_mask;
}

}  // namespace

// Begins the match for lobby and developer starts alike. The caller must have set the local and
// remote masks, which decide who plays which slot here.
void start_program_session(kelprun::Runtime& runtime, int device, NetplayTestAids aids) {
  NetplayState& state = netplay_state();
  set_local_players(state.local_mask, state.remote_mask, device);
  // The waits and the pacing of the match sleep 1 ms at a time.
  platform::set_timer_resolution(std::chrono::milliseconds(1));
  ProgramNetplay& netplay = program_netplay();
  // Takes the place of the session of an earlier match, if there was one; attach follows once the
  // new one is stored.
  netplay.session = std::make_unique<NetplaySession>(state, netplay.transport, booted_host_calls(runtime), aids);
  netplay.session->attach();
  local_play_hooks().netplay_slot_mask = program_slot_mask;
}

// Holds the one transport, line and session that the lobby, the replays and the developer matches
// share. It is created at the first call.
ProgramNetplay& program_netplay() {
  static ProgramNetplay* netplay = new ProgramNetplay();  // never destroyed before exit
  return *netplay;
}

// Takes the switches through a function, so a caller can supply them from elsewhere than the
// environment. Hooks and lobby are installed in every case; the developer part follows only when
// TALVOK_DEV is exactly "1".
void netplay_setup_with(kelprun::Runtime& runtime, const SwitchText& text) {
  install_rollback_hooks();
  fill_netplay_link();
  fill_replay_links(runtime);
  install_program_lobby(runtime, parse_fake_line(text("TALVOK_DEV_NETPLAY_FAKE").value_or("")));
  if (text("TALVOK_DEV").value_or("") != "1") return;
  const std::string royale = text("TALVOK_DEV_NETPLAY_ROYALE").value_or("");
  // The royale switch comes before the direct one. If it is set but malformed, its form is logged
  // and nothing else is tried.
  if (!royale.empty()) {
    const std::optional<RoyaleMatch> match = parse_royale_match(royale);
    if (match) {
      start_royale_match(runtime, *match, text);
    } else {
      *netplay_state().log << kRoyaleForm;
    }
    return;
  }
  const std::string direct = text("TALVOK_DEV_NETPLAY").value_or("");
  if (direct.empty()) {
    // The rollback switches are read only when neither developer match is asked for.
    read_rollback_switches(netplay_state(), text);
    return;
  }
  const std::optional<DirectMatch> match = parse_direct_match(direct);
  if (!match) {
    *netplay_state().log << kDirectForm;
    return;
  }
  start_direct_match(runtime, *match, text);
}

namespace {

// Each switch is read by its own name.
std::optional<std::string> environment_switch(const char* name) {
  using Read = std::optional<std::string> (*)();
  // Only the names in this table can be read: a new switch needs an entry here, or it will seem
  // unset whatever the environment holds.
  static const std::pair<std::string_view, Read> reads[] = {
      {"TALVOK_DEV", [] { return kelprun::env_string("TALVOK_DEV"); }},
      {"TALVOK_DEV_NETPLAY_ROYALE", [] { return kelprun::env_string("TALVOK_DEV_NETPLAY_ROYALE"); }},
      {"TALVOK_DEV_NETPLAY", [] { return kelprun::env_string("TALVOK_DEV_NETPLAY"); }},
      {"TALVOK_DEV_NETPLAY_FAKE", [] { return kelprun::env_string("TALVOK_DEV_NETPLAY_FAKE"); }},
      {"TALVOK_DEV_NETPLAY_FAULT", [] { return kelprun::env_string("TALVOK_DEV_NETPLAY_FAULT"); }},
      {"TALVOK_DEV_NETPLAY_BLACKOUT", [] { return kelprun::env_string("TALVOK_DEV_NETPLAY_BLACKOUT"); }},
      {"TALVOK_DEV_ROLLBACK_NETSIM", [] { return kelprun::env_string("TALVOK_DEV_ROLLBACK_NETSIM"); }},
      {"TALVOK_DEV_ROLLBACK_TEST", [] { return kelprun::env_string("TALVOK_DEV_ROLLBACK_TEST"); }},
      {"TALVOK_DEV_ROLLBACK_DIFF", [] { return kelprun::env_string("TALVOK_DEV_ROLLBACK_DIFF"); }},
  };
  for (const auto& [known, read] : reads) {
    // Compares the text of the names, not their addresses, because known is a string_view.
    if (known == name) return read();
  }
  return std::nullopt;
}

}  // namespace

// The program's normal entry, with the switches taken from the environment.
void netplay_setup(kelprun::Runtime& runtime) { netplay_setup_with(runtime, environment_switch); }

void netplay_exit_summary(std::ostream& out) { rollback_exit_summary(netplay_state(), out); }

}  // namespace talvok
