// The battle royale room as a whole: the ROSTER the host keeps every guest's picture with,
// the all-ready GO with its delay, and the start of the match.
#include "kelprun/saturating_numbers.h"
#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

// The lower bound of the wait between the GO and the host's start. At one ROSTER per 300 ms it
// leaves room for about four more copies of the GO counter, so a guest that lost the first can
// still catch it.
constexpr int MIN_GO_DELAY_MS = 1200;
constexpr kelprun::i64 ROSTER_PERIOD_MS = 300;
constexpr kelprun::i64 GUEST_SILENCE_MS = 6001;

}  // namespace

// A negative go_delay_ms_ means the environment has not been read yet; afterwards the cached value
// is returned. The setting can lengthen the delay but not shorten it: 500 gives 1200, 3000 gives
// 3000.
int LobbyClient::go_delay_ms() const {
  if (go_delay_ms_ < 0) {
    const auto text = environment("TALVOK_DEV_LOBBY_GO_MS");
    const int chosen = text ? kelprun::read_decimal(*text) : 0;
    go_delay_ms_ = chosen > MIN_GO_DELAY_MS ? chosen : MIN_GO_DELAY_MS;
  }
  return go_delay_ms_;
}

// Does nothing unless this client hosts a royale room. Each per-slot key is a letter followed by
// the slot number, so n2 is the name in slot 2, and take_roster reads the same keys back.
void LobbyClient::send_roster() {
  if (state.room_mode != 2 || state.room_role != 1) return;
  LobbyFields fields = {{"format", std::to_string(state.room_format)},
                        {"rounds", std::to_string(state.room_rounds)},
                        {"go", std::to_string(state.go_counter)},
                        {"delay", std::to_string(socket_.input_delay())},
                        {"room", room_display_name()},
                        {"code", state.room_code},
                        {"over", state.set_over ? "1" : "0"},
                        {"won", std::to_string(state.set_winner)},
                        {"id", state.room_id}};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    const RoomMember& member = state.slots[i];
    // Slot 0 always counts as present. Its values come from the host's profile and own state, not
    // from state.slots[0].
    const bool on = i == 0 || member.present;
    fields.emplace_back("on" + n, on ? "1" : "0");
    if (!on) continue;
    const bool self = i == 0;
    fields.insert(fields.end(),
                  {{"n" + n, self ? profile.name : member.name},
                   {"i" + n, self ? profile.icon : member.icon},
                   {"t" + n, self ? title_text(profile) : member.title},
                   {"c" + n, self ? profile.comment : member.comment},
                   {"k" + n, self ? profile.rank_label : member.rank},
                   {"g" + n, self ? profile.player_tag : member.tag},
                   {"x" + n, self ? connection_kind() : member.conn},
                   {"r" + n, (self ? state.my_ready : member.ready) ? "1" : "0"},
                   {"p" + n, std::to_string(self ? 0 : socket_.peer_ping_ms(i - 1))},
                   {"w" + n, std::to_string(state.slot_wins[i])},
                   {"q" + n, std::to_string(self ? state.my_pick : state.slot_picks[i])}});
  }
  for (int i = 1; i < 4; ++i) {
    const RoomMember& guest = state.slots[i];
    if (guest.present) send_to_peer(guest.address, guest.port, "ROSTER", fields);
  }
  // Set on each call, so a ROSTER sent because of a join, a removal or a GO also restarts the 300
  // ms period.
  state.last_roster_sent = now();
}

// The tick's part on the host: the ROSTER every 300 ms, and guests that fell silent.
void LobbyClient::royale_host_upkeep() {
  if (ms_since(state.last_roster_sent) >= ROSTER_PERIOD_MS) send_roster();
  for (int slot = 1; slot < 4; ++slot) {
    const RoomMember& guest = state.slots[slot];
    // Silence does not count during a match, so no guest is removed for it then. The removal sends
    // its own ROSTER.
    if (guest.present && !state.in_match && ms_since(guest.last_heard) >= GUEST_SILENCE_MS) {
      remove_royale_guest(slot, "stopped answering.");
    }
  }
}

// Returns 0 while the room waits and the value of start_royale_match once play begins. A guest
// starts as soon as take_roster has set go_pending, after sending a last card. The host raises the
// counter once, announces it, and holds back for go_delay_ms.
int LobbyClient::royale_ready_step() {
  if (state.room_role == 2) {
    if (!state.go_pending) return 0;
    send_card();
    return start_royale_match();
  }
  const bool all_ready =
      state.my_ready && state.slots[1].ready && state.slots[2].ready && state.slots[3].ready;
  // The go_pending test keeps the counter from rising again on each step while the delay runs.
  if (royale_player_count() == 4 && all_ready && !state.go_pending) {
    state.go_pending = true;
    state.go_counter += 1;
    state.go_time = now();
    send_roster();
    log("[lobby] battle royale: GO " + std::to_string(state.go_counter));
  }
  if (!state.go_pending || ms_since(state.go_time) < go_delay_ms()) return 0;
  // Two last copies of the GO before the host moves on; a guest that has already seen this counter
  // ignores them.
  send_roster();
  send_roster();
  return start_royale_match();
}

int LobbyClient::start_royale_match() {
  // Wins carry over from match to match and are cleared just when the previous set had ended.
  if (state.set_over) {
    state.set_over = false;
    state.slot_wins.fill(0);
  }
  state.in_match = true;
  state.quick_chat_open = false;
  state.go_pending = false;
  if (system_.set_rounds_override) system_.set_rounds_override(state.room_rounds);
  if (system_.mark_royale_handoff) system_.mark_royale_handoff(true);
  log("[lobby] battle royale: all four ready: " + std::string(FORMAT_NAMES[static_cast<std::size_t>(state.room_format)]) +
      ", slot " + std::to_string(state.my_slot) + ", on to the character select");
  return 3;
}

}  // namespace talvok
