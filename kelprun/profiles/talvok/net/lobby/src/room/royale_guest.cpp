// The battle royale guest: the host's ROSTER mirrored into the slots, its relayed chat, a host
// that moved, and a host that closed the room.
#include <algorithm>

#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

// Returns false for a message that is not from the host, or whose kind is unknown here. The host's
// record is state.opponent, and its port must match in every case. The address alone may change,
// and only through a ROSTER carrying this room's id: a CHAT or LEAVE from a new address is refused
// until such a ROSTER has moved the record and the socket's peer.
bool LobbyClient::royale_guest_message(const LobbyMessage& message, const std::string& from_host, int from_port) {
  RoomMember& host = state.opponent;
  if (state.room_mode != 2 || state.room_role != 2 || !host.present || from_port != host.port) return false;
  if (from_host != host.address) {
    const std::string id = get_field(message, "id");
    if (message.kind != "ROSTER" || id.empty() || id != state.room_id) return false;
    log("[lobby] battle royale: the host is now at " + from_host + ":" + std::to_string(from_port) + " (was " +
        host.address + ")");
    host.address = from_host;
    socket_.set_peer(from_host, from_port);
  }
  // Stamped before the kind is looked at, so an unknown kind from the host still counts as a sign
  // of life although the method then returns false.
  host.last_heard = now();
  if (message.kind == "ROSTER") {
    take_roster(message);
  } else if (message.kind == "CHAT") {
    take_relayed_chat(message);
  } else if (message.kind == "LEAVE") {
    royale_host_gone(" closed the room.");
  } else {
    return false;
  }
  return true;
}

void LobbyClient::royale_host_gone(const std::string& ending) {
  // Copied before the lobby is left, so the message does not depend on what leaving does to
  // state.opponent.
  const std::string name = state.opponent.name.empty() ? "The host" : state.opponent.name;
  lobby_leave(false);
  lobby_start(false);
  show_lobby_message("Room closed", name + ending, 2);
}

void LobbyClient::take_roster(const LobbyMessage& message) {
  // A missing field keeps the present value, and the clamp holds the format within 0 to 4, the
  // range start_royale_match relies on when it indexes FORMAT_NAMES.
  state.room_format = std::clamp(field_int(message, "format", state.room_format), 0, 4);
  state.room_rounds = std::clamp(field_int(message, "rounds", state.room_rounds), 0, 5);
  state.set_over = get_field(message, "over") == "1";
  const int won = field_int(message, "won", -1);
  // An out-of-range winner becomes -1 rather than being clamped: clamping 4 to 3 would credit slot
  // 3 with a win.
  state.set_winner = won >= 0 && won <= 3 ? won : -1;
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    state.slot_wins[i] = field_int(message, "w" + n, 0);
    // The guest's own card and ready flag stay local; the ROSTER sets just the win count for its
    // own slot.
    if (i == state.my_slot) continue;
    RoomMember& member = state.slots[i];
    const bool was = member.present;
    if (get_field(message, "on" + n) != "1") {
      if (was) add_chat_line(-1, "", (member.name.empty() ? "A player" : member.name) + " left.");
      member = RoomMember{};
      continue;
    }
    // A hostile host fills the datagram: its texts are kept within the host's own limits.
    const std::string name = clean_text(get_field(message, "n" + n, "Player"), 20);
    // Chat reports a change of presence, not each ROSTER, and slot 0 is left out because the host
    // was there before the guest.
    if (!was && i != 0) add_chat_line(-1, "", name + " joined.");
    member.present = true;
    member.name = name;
    member.icon = clean_text(get_field(message, "i" + n, FALLBACK_ICON), 8);
    member.title = clean_text(get_field(message, "t" + n), 24);
    member.comment = clean_text(get_field(message, "c" + n), 56);
    member.rank = clean_text(get_field(message, "k" + n, "UNRANKED"), 16);
    member.tag = clean_text(get_field(message, "g" + n), 4);
    member.conn = clean_text(get_field(message, "x" + n), 4);
    member.ready = get_field(message, "r" + n) == "1";
    member.last_heard = now();
    state.slot_picks[i] = field_int(message, "q" + n, -1);
  }
  const bool host_ready = get_field(message, "r0") == "1";
  state.slots[0].ready = host_ready;
  state.opponent_ready = host_ready;
  const int go = field_int(message, "go", 0);
  // The GO counter is repeated in later ROSTERs, so it fires just when it rises: with 2 already
  // seen, another 2 does nothing and a 3 sets go_pending, which royale_ready_step acts on.
  if (go > 0 && go > state.last_go_seen) {
    state.last_go_seen = go;
    state.go_pending = true;
  }
}

void LobbyClient::take_relayed_chat(const LobbyMessage& message) {
  const int slot = std::clamp(field_int(message, "slot", 0), 0, 3);
  const int sequence = field_int(message, "seq", -1);
  const int id = field_int(message, "id", -1);
  // The host sends each relay twice under one sequence number, so the second copy is dropped here,
  // as are a guest's own line and an id outside QUICK_CHAT.
  if (slot == state.my_slot || sequence == state.slot_chat_sequence[slot] || id < 0 ||
      id >= static_cast<int>(QUICK_CHAT.size())) {
    return;
  }
  state.slot_chat_sequence[slot] = sequence;
  RoomMember& member = state.slots[slot];
  member.chat_text = QUICK_CHAT[static_cast<std::size_t>(id)];
  member.chat_time = now();
  add_chat_line(slot, member.name, member.chat_text);
  log("[lobby] " + member.name + ": " + member.chat_text);
}

}  // namespace talvok
