// Inside a room: the card, quick chat and picks sent to the others, the ready toggle, the
// one-to-one start, and the room's end when the opponent is gone.
#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

constexpr int READY_STEP_STARTS = 3;
constexpr kelprun::i64 PEER_SILENCE_MS = 5000;

}  // namespace

void LobbyClient::show_timed_notice(const std::string& text, int duration_ms) {
  state.timed_notice = text;
  state.timed_notice_time = now();
  state.timed_notice_duration = duration_ms;
  log("[lobby] " + text);
}

void LobbyClient::show_lobby_message(const std::string& title, const std::string& text, int return_screen) {
  state.screen = 7;
  state.message_title = title;
  state.message_text = text;
  state.message_return_screen = return_screen;
  state.cursor = 0;
  log("[lobby] " + title + ": " + text);
}

void LobbyClient::clear_opponent() {
  state.opponent = RoomMember{};
  state.opponent_ready = false;
  // -1 stands for not measured; room_ready_step replaces it only with a ping of 0 or more.
  state.opponent_ping = -1;
}

void LobbyClient::add_chat_line(int slot, const std::string& name, const std::string& text) {
  state.chat_log.push_back({slot, name, text});
  while (state.chat_log.size() > CHAT_LOG_LINES) state.chat_log.pop_front();
}

// Counts this copy as one and skips its own slot, whether or not that slot is filled in. In slot 0
// with guests in slots 1 and 3 the result is 3. Outside a royale room it is 0.
int LobbyClient::royale_player_count() const {
  if (state.room_mode != 2 || state.room_role == 0) return 0;
  int players = 1;
  for (std::size_t slot = 0; slot < state.slots.size(); ++slot) {
    if (static_cast<int>(slot) != state.my_slot && state.slots[slot].present) ++players;
  }
  return players;
}

bool LobbyClient::room_has_opponent() const {
  return state.room_mode == 2 ? royale_player_count() >= 2 : state.opponent.present;
}

void LobbyClient::send_card() {
  if (!state.opponent.present) return;
  LobbyFields fields = my_card_fields();
  fields.emplace_back("ready", state.my_ready ? "1" : "0");
  // Only the host of a one-to-one room sends format, rounds and score; read_opponent_card takes
  // them over on the guest's side.
  if (state.room_role == 1 && state.room_mode != 2) {
    fields.insert(fields.end(), {{"format", std::to_string(state.room_format)},
                                 {"rounds", std::to_string(state.room_rounds)},
                                 {"wh", std::to_string(state.host_wins)},
                                 {"wj", std::to_string(state.joiner_wins)}});
  }
  send_to_peer(state.opponent.address, state.opponent.port, "CARD", fields);
  // lobby_tick counts its one-second pause from here, so a card sent early by toggle_ready also
  // puts off the next regular one.
  state.last_card_sent = now();
}

void LobbyClient::send_quick_chat(int id) {
  if (id < 0 || id >= static_cast<int>(QUICK_CHAT.size())) return;
  const std::string text(QUICK_CHAT[static_cast<std::size_t>(id)]);
  state.chat_text = text;
  state.chat_time = now();
  // Raised once per chat and not per datagram, so the receiver can tell the three copies of one
  // line from a new line with the same words.
  state.chat_sequence += 1;
  const std::string sequence = std::to_string(state.chat_sequence);
  if (state.room_mode == 2) {
    add_chat_line(state.my_slot, profile.name, text);
    const LobbyFields fields = {{"id", std::to_string(id)}, {"seq", sequence}, {"slot", std::to_string(state.my_slot)}};
    // The host sends to every seated guest, a guest to the host alone; the slot field names the
    // speaker.
    for (int i = 0; i < 3; ++i) {
      if (state.room_role == 1) {
        for (std::size_t slot = 1; slot < state.slots.size(); ++slot) {
          const RoomMember& guest = state.slots[slot];
          if (guest.present) send_to_peer(guest.address, guest.port, "CHAT", fields);
        }
      } else {
        send_to_peer(state.opponent.address, state.opponent.port, "CHAT", fields);
      }
    }
  } else if (state.opponent.present) {
    const LobbyFields fields = {{"id", std::to_string(id)}, {"seq", sequence}};
    for (int i = 0; i < 3; ++i) send_to_peer(state.opponent.address, state.opponent.port, "CHAT", fields);
  }
  log("[lobby] chat: " + text);
}

void LobbyClient::send_pick(int choice) {
  if (state.opponent.present) {
    send_to_peer(state.opponent.address, state.opponent.port, "PICK", {{"choice", std::to_string(choice)}});
  }
  state.last_pick_sent = now();
}

// Refused with nobody else in the room, or once a start is pending, when taking READY back would
// come too late. The card goes out at once, so the others need not wait for the next regular one;
// becoming ready also says quick chat 0.
bool LobbyClient::toggle_ready() {
  if (!room_has_opponent() || state.go_pending) return false;
  state.my_ready = !state.my_ready;
  log(state.my_ready ? "[lobby] READY" : "[lobby] GIVE ME A SEC...");
  send_card();
  if (state.my_ready) send_quick_chat(0);
  return true;
}

// Polled while in the room; returns READY_STEP_STARTS when the match begins and otherwise 0 in a
// one-to-one room. A true lobby_poll means the handshake is still alive, a false one that it has
// ended, which the lower half sorts out.
int LobbyClient::room_ready_step() {
  if (state.room_mode == 2) return royale_ready_step();
  if (!state.netplay_started_by_lobby) return 0;
  RoomHandshake handshake;
  if (socket_.lobby_poll(state.my_ready, handshake)) {
    state.opponent_ready = handshake.peer_ready;
    if (handshake.ping >= 0) state.opponent_ping = handshake.ping;
    if (state.opponent.present && socket_.ms_since_peer_heard() >= PEER_SILENCE_MS) {
      lobby_peer_gone("stopped answering.");
      return 0;
    }
    if (!handshake.go) return 0;
    // The score of a finished set stays visible until the next match starts, and only then goes
    // back to 0-0.
    if (state.set_over) {
      state.set_over = false;
      state.host_wins = 0;
      state.joiner_wins = 0;
    }
    state.in_match = true;
    state.quick_chat_open = false;
    if (system_.set_rounds_override) system_.set_rounds_override(state.room_rounds);
    log("[lobby] both ready: " + std::string(FORMAT_NAMES[static_cast<std::size_t>(state.room_format)]) + ", set " +
        std::to_string(state.host_wins) + "-" + std::to_string(state.joiner_wins) + ", on to the character select");
    return READY_STEP_STARTS;
  }
  if (!state.opponent.present) {
    // The handshake ended with nobody seated, so the host opens its room again under the same
    // code.
    if (state.room_role == 1) recreate_room(state.room_private, state.room_format, state.room_code);
  } else if (handshake.failed || handshake.error.empty()) {
    lobby_peer_gone("left the room.");
  } else {
    lobby_peer_gone(handshake.error);
  }
  return 0;
}

void LobbyClient::lobby_peer_gone(const std::string& reason) {
  // Copied first, because both recreate_room and lobby_leave wipe the opponent's record.
  const std::string name = state.opponent.name.empty() ? "The other player" : state.opponent.name;
  log("[lobby] peer gone: " + reason);
  if (state.room_role == 1) {
    // The host keeps its room open under the old code. The reason reaches only the log here; the
    // notice says the same for every cause.
    recreate_room(state.room_private, state.room_format, state.room_code);
    show_timed_notice(name + " left the room. Waiting for a new challenger.");
    return;
  }
  lobby_leave(false);
  // lobby_leave has stopped the lobby, so it is started again for the room list, screen 2, to
  // which the message returns.
  lobby_start(false);
  show_lobby_message("Room closed", name + " " + reason, 2);
}

}  // namespace talvok
