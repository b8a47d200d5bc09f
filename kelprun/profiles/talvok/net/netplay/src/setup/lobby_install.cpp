// The program's lobby client and the hooks through which the host, the overlay and the replays
// reach it.
#include <cstdio>

#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/local_play/local_players.h"
#include "talvok/lobby/online_screens.h"
#include "talvok/netplay/build_fingerprint.h"
#include "talvok/netplay/lobby_socket.h"
#include "talvok/netplay/program_lobby.h"
#include "talvok/replay/replay_links.h"
#include "program_netplay.h"

namespace talvok {

namespace {

// Starts from the machine's own system and replaces the calls that need the running program:
// rounds, replay and netplay state.
LobbySystem program_lobby_system() {
  LobbySystem system = machine_lobby_system();
  system.set_rounds_override = set_rounds_override;
  // The title menu's selection then becomes the battle royale's.
  system.mark_royale_handoff = set_royale_next;
  system.spectating = [] {
    const ReplayLinks& links = replay_links();
    // The link may be unset, which counts as not spectating.
    return links.spectate_status && links.spectate_status().watching;
  };
  system.netplay_is_host = [] { return netplay_state().is_host; };
  system.online_versus_active = [] { return netplay_state().online; };
  system.build_fingerprint = [] {
    // Sixteen hex digits and the closing zero; the leading zeros keep the length fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(netplay_fingerprint()));
    return std::string(text);
  };
  return system;
}

// Members are built in the order they are declared, and that order is needed: the LAN socket uses
// the system, and the client is given the system, the socket and the LAN socket. Moving the client
// up would hand it members not yet built.
struct ProgramLobby {
  // The fingerprint is taken once, when the lobby is created, and each match started through this
  // socket uses that value.
  NetplayLobbySocket socket{netplay_state(), program_netplay().transport, netplay_fingerprint()};
  LobbySystem system = program_lobby_system();
  std::unique_ptr<LanSocket> lan = machine_lan_socket(LanSocketConfig{}, system.environment, system.log);
  // The client gets a bare pointer; the LAN socket stays owned by this struct.
  LobbyClient client{system, socket, lan.get()};
};

// Points the host's lobby hooks at the program's one lobby client. The lambdas capture nothing and
// look the client up at each call, so they hold no reference that could go stale.
void fill_host_lobby_hooks() {
  HostFeatureHooks& hooks = host_feature_hooks();
  hooks.lobby_open = [] { program_lobby().lobby_enter_online(); };
  hooks.ranking_open = [] { program_lobby().lobby_enter_ranking(); };
  hooks.lobby_input = [](int device, const LobbyInput& input, LobbyScreenView& view) {
    return online_screens_frame(program_lobby(), device, input, view);
  };
  hooks.lobby_leave_all = [] { program_lobby().lobby_leave_all(); };
  hooks.lobby_shutdown = [] { program_lobby().lobby_shutdown(); };
  hooks.lobby_take_notice = [] { return program_lobby().lobby_take_notice(); };
  hooks.lobby_post_match_begin = [] { program_lobby().lobby_post_match_begin(); };
  hooks.lobby_post_match_step = [](int choice, PostMatchView& view) {
    return program_lobby().lobby_post_match_step(choice, view);
  };
  hooks.lobby_restart_netplay = [] { program_lobby().lobby_restart_netplay(); };
  hooks.lobby_room_live = [] { return program_lobby().lobby_room_live(); };
  hooks.online_hub_requested = [] { return program_lobby().online_hub_requested(); };
  hooks.clear_online_hub_request = [] { program_lobby().online_hub_clear(); };
  hooks.online_side_card = [](int side, SideCard& card) { return program_lobby().online_side_card(side, card); };
  hooks.royale_slot_card = [](int slot, RoyaleSlotCard& card) {
    SideCard side;
    // The card is left untouched when the slot has no side card to show.
    if (!program_lobby().royale_side_card(slot, side)) return false;
    card.name = side.name;
    card.rank_title = side.rank_title;
    card.this_player = side.is_me;
    return true;
  };
  hooks.lobby_set_score = [](LobbySetScore& score) { return program_lobby().online_set_score(score); };
}

// Gives the replay module the same lobby client that the host hooks use, so that both see one room
// and one pending notice. Some links only adapt arguments: the live match record swaps its two,
// and the side index changes from unsigned to int.
void fill_replay_lobby_links() {
  ReplayLinks& links = replay_links();
  links.lobby_live_match_record = [](std::string& id, LiveMatchInfo& info) {
    return program_lobby().lobby_live_match_info(info, id);
  };
  links.lobby_ranked_match = [] { return program_lobby().ranked_room_active(); };
  links.lobby_room_live = [] { return program_lobby().lobby_room_live(); };
  links.online_side_card = [](kelprun::u32 side, SideCard& card) {
    return program_lobby().online_side_card(static_cast<int>(side), card);
  };
  links.lobby_restart_netplay = [] { program_lobby().lobby_restart_netplay(); };
  links.lobby_match_result = [](kelprun::i32 winner, bool broken_off) {
    program_lobby().lobby_match_over(winner, broken_off);
  };
  links.lobby_after_match = [](const std::string& reason) { program_lobby().lobby_after_match(reason); };
  links.lobby_take_notice = [] { return program_lobby().lobby_take_notice(); };
  links.lobby_return_to_live_list = [] { program_lobby().lobby_return_to_live_list(); };
  links.profile_identity = [](SideCard& card) {
    // The local card is reported as present in every case, hence the fixed true.
    program_lobby().local_side_card(card);
    return true;
  };
}

ProgramLobby& the_program_lobby() {
  // Created at the first call. The state and the transport it refers to come from accessors, and
  // program_netplay's object likewise lives until exit.
  static ProgramLobby* lobby = new ProgramLobby();  // never destroyed before exit
  return *lobby;
}

// The direct netplay screen's link: the shared socket opened again on the developer's fake
// line, and the lobby socket's start, handshake and leaving.
void fill_direct_netplay_link(const FakeLine& fake) {
  HostFeatureHooks& hooks = host_feature_hooks();
  // The fake line is captured by value, because the hook outlives the call that passed the
  // reference. The socket is opened on the transport directly: the lobby socket's open would
  // return early if it were already open and ignore the ports asked for here.
  hooks.netplay_open_socket = [fake](const NetplaySocketRequest& request) {
    return program_netplay().transport.open_socket(request.bind_port, request.peer_host, request.peer_port, fake.delay_ms,
                                                   fake.jitter_ms, fake.loss_percent, request.seed);
  };
  // Goes through the lobby socket, so match_started begins the session just as it does for a lobby
  // room.
  hooks.netplay_start_from_lobby = [](bool host, int input_delay, int device) {
    the_program_lobby().socket.start_from_lobby(host, input_delay, device);
  };
  hooks.netplay_lobby_poll = [](bool ready, NetplayLobbyPoll& out) {
    RoomHandshake handshake;
    const bool going = the_program_lobby().socket.lobby_poll(ready, handshake);
    out.connected = handshake.connected;
    out.peer_ready = handshake.peer_ready;
    // This is the handshake's go, not merely two ready flags: it also needs this copy's go sent,
    // and the peer's go or the 1.5 s wait. The failed flag isn't passed on; the return value and
    // the error text tell the screen that the handshake ended.
    out.both_ready = handshake.go;
    out.ping = handshake.ping;
    out.error = handshake.error;
    return going;
  };
  hooks.netplay_leave = [] {
    the_program_lobby().socket.leave();
    // Leaving also gives the slots back to local play, which the socket's leave doesn't do.
    clear_local_players();
  };
  hooks.netplay_peer_address_text = [] { return program_netplay().transport.peer_text(); };
}

}  // namespace

// Hands out the client alone; its socket is reached only within this file.
LobbyClient& program_lobby() { return the_program_lobby().client; }

void install_program_lobby(kelprun::Runtime& runtime, const FakeLine& fake) {
  // Set before any hook is filled, so that no start can come through a hook while match_started is
  // still empty. The runtime is captured by reference and must live as long as the lobby.
  the_program_lobby().socket.match_started = [&runtime](int device) { start_program_session(runtime, device); };
  fill_host_lobby_hooks();
  fill_replay_lobby_links();
  fill_direct_netplay_link(fake);
}

}  // namespace talvok
