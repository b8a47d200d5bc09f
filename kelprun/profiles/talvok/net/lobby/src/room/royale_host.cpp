// The battle royale host: guests seated by JOIN, their cards, chat and picks, a guest that
// moved, and a guest that left or fell silent.
#include <algorithm>

#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// One past the last guest slot. Slot 0 is the host, so guest loops run from 1 to 3, and the
// socket's link for a guest is its slot minus one: slot 3 uses link 2.
constexpr int GUEST_SLOTS_END = 4;

}  // namespace

// The sender is first looked up by address and port. JOIN goes through whether or not the sender
// is seated; the other kinds need a seat, or the method returns false. Once a sender is known the
// message counts as handled, even if its kind has no branch.
bool LobbyClient::royale_host_message(const LobbyMessage& message, const std::string& from_host, int from_port) {
  if (!royale_room_active() || state.room_role != 1) return false;
  int sender = -1;
  for (int slot = 1; slot < GUEST_SLOTS_END; ++slot) {
    const RoomMember& guest = state.slots[slot];
    if (guest.present && guest.address == from_host && guest.port == from_port) sender = slot;
  }
  if (message.kind == "JOIN") {
    royale_join(message, from_host, from_port, sender);
    return true;
  }
  const std::string uuid = clean_text(get_field(message, "uuid"), 32);
  // A CARD from an unknown address can still belong to a seated guest that moved. A matching uuid
  // shifts the slot and its link to the new address, and the card is then taken as usual. An empty
  // uuid is excluded, since it would match guests that sent none.
  if (sender < 0 && message.kind == "CARD" && !uuid.empty()) {
    for (int slot = 1; slot < GUEST_SLOTS_END && sender < 0; ++slot) {
      RoomMember& guest = state.slots[slot];
      if (!guest.present || guest.uuid != uuid) continue;
      log("[lobby] battle royale: slot " + std::to_string(slot) + " is now at " + from_host + ":" +
          std::to_string(from_port) + " (was " + guest.address + ":" + std::to_string(guest.port) + ")");
      guest.address = from_host;
      guest.port = from_port;
      socket_.set_link_peer(slot - 1, from_host, from_port);
      sender = slot;
    }
  }
  if (sender < 0) return false;
  // Any message from a seated guest puts off the silence check in royale_host_upkeep.
  state.slots[sender].last_heard = now();
  if (message.kind == "CARD") {
    take_guest_card(sender, message);
  } else if (message.kind == "CHAT") {
    take_guest_chat(sender, message);
  } else if (message.kind == "PICK") {
    // The pick is held between -1 and 3, where -1 stands for no choice, also when the field is
    // missing.
    state.slot_picks[sender] = std::clamp(field_int(message, "choice", -1), -1, 3);
  } else if (message.kind == "LEAVE") {
    remove_royale_guest(sender, "left the room.");
  }
  return true;
}

LobbyFields LobbyClient::royale_accept_fields(int slot) {
  LobbyFields fields = my_card_fields();
  fields.insert(fields.end(), {{"format", std::to_string(state.room_format)},
                               {"rounds", std::to_string(state.room_rounds)},
                               {"room", room_display_name()},
                               {"id", state.room_id},
                               {"code", state.room_code},
                               {"mode", "2"},
                               {"slot", std::to_string(slot)},
                               {"delay", std::to_string(socket_.input_delay())},
                               {"go", std::to_string(state.go_counter)}});
  return fields;
}

// Decides between three cases: a known sender or a known uuid keeps its slot, a newcomer gets the
// lowest free one, and the rest are answered with DENIED or FULL. A JOIN repeated from the same
// address refreshes the card and gets ACCEPT again, so a lost reply is made good by asking once
// more.
void LobbyClient::royale_join(const LobbyMessage& message, const std::string& from_host, int from_port,
                              int sender_slot) {
  // A private room opens to either its code or its id; a JOIN is denied when neither matches.
  if (state.room_private && get_field(message, "code") != state.room_code && get_field(message, "id") != state.room_id) {
    send_to_peer(from_host, from_port, "DENIED", {});
    return;
  }
  const std::string uuid = clean_text(get_field(message, "uuid"), 32);
  int slot = sender_slot;
  for (int i = 1; i < GUEST_SLOTS_END && slot < 0 && !uuid.empty(); ++i) {
    if (state.slots[i].present && state.slots[i].uuid == uuid) slot = i;
  }
  // Fixed before the search for a free slot, because that search also sets slot and a newcomer
  // could then no longer be told from a returning player.
  const bool seating = slot < 0;
  for (int i = 1; i < GUEST_SLOTS_END && slot < 0; ++i) {
    if (!state.slots[i].present) slot = i;
  }
  // A running match shuts out newcomers but not a player who already holds a slot.
  if (slot < 0 || (seating && state.in_match)) {
    send_to_peer(from_host, from_port, "FULL", {});
    return;
  }
  RoomMember& guest = state.slots[slot];
  if (seating) {
    // The slot is wiped first so nothing of its previous holder survives, and its link is pointed
    // at the newcomer before the ACCEPT goes out.
    guest = RoomMember{};
    guest.present = true;
    guest.address = from_host;
    guest.port = from_port;
    socket_.set_link_peer(slot - 1, from_host, from_port);
    state.slot_wins[slot] = 0;
    state.punch_targets.clear();
    report_nat_path(from_host, from_port);
    log("[lobby] battle royale: " + get_field(message, "name") + " joined from " + from_host + ":" +
        std::to_string(from_port) + " as slot " + std::to_string(slot));
    add_chat_line(-1, "", get_field(message, "name", "Player") + " joined.");
  } else if (guest.address != from_host || guest.port != from_port) {
    // The same player from a new address: its old slot, moved by its first CARD from there.
    send_to_peer(from_host, from_port, "ACCEPT", royale_accept_fields(slot));
    return;
  }
  guest.name = get_field(message, "name", "Player");
  guest.icon = get_field(message, "icon", FALLBACK_ICON);
  guest.title = get_field(message, "title");
  guest.comment = clean_text(get_field(message, "comment"), 56);
  guest.rank = clean_text(get_field(message, "rank", "UNRANKED"), 16);
  guest.tag = clean_text(get_field(message, "tag"), 4);
  guest.conn = clean_text(get_field(message, "conn"), 4);
  guest.uuid = uuid;
  guest.last_heard = now();
  send_to_peer(from_host, from_port, "ACCEPT", royale_accept_fields(slot));
  // Sent at once rather than at the next period, so the other guests see the new card without
  // waiting.
  send_roster();
}

// A field missing from the CARD keeps its old value, except for ready: without ready set to 1 the
// guest counts as not ready.
void LobbyClient::take_guest_card(int slot, const LobbyMessage& message) {
  RoomMember& guest = state.slots[slot];
  guest.name = get_field(message, "name", guest.name);
  guest.icon = get_field(message, "icon", guest.icon);
  guest.title = get_field(message, "title", guest.title);
  guest.comment = clean_text(get_field(message, "comment", guest.comment), 56);
  guest.rank = clean_text(get_field(message, "rank", guest.rank.empty() ? "UNRANKED" : guest.rank), 16);
  guest.tag = clean_text(get_field(message, "tag", guest.tag), 4);
  guest.conn = clean_text(get_field(message, "conn", guest.conn), 4);
  const bool ready = get_field(message, "ready") == "1";
  if (ready != guest.ready) {
    log("[lobby] battle royale: slot " + std::to_string(slot) + (ready ? " READY" : " not ready"));
  }
  guest.ready = ready;
}

void LobbyClient::take_guest_chat(int slot, const LobbyMessage& message) {
  const int sequence = field_int(message, "seq", -1);
  const int id = field_int(message, "id", -1);
  // Compared with the last number taken from this slot, so a line sent again under the same number
  // is neither shown nor relayed twice.
  if (sequence == state.slot_chat_sequence[slot] || id < 0 || id >= static_cast<int>(QUICK_CHAT.size())) return;
  state.slot_chat_sequence[slot] = sequence;
  RoomMember& guest = state.slots[slot];
  guest.chat_text = QUICK_CHAT[static_cast<std::size_t>(id)];
  guest.chat_time = now();
  add_chat_line(slot, guest.name, guest.chat_text);
  log("[lobby] " + guest.name + ": " + guest.chat_text);
  const LobbyFields relay = {{"id", std::to_string(id)}, {"seq", std::to_string(sequence)}, {"slot", std::to_string(slot)}};
  for (int other = 1; other < GUEST_SLOTS_END; ++other) {
    const RoomMember& to = state.slots[other];
    if (other == slot || !to.present) continue;
    // Sent twice against datagram loss; the guest drops the second copy by its sequence number.
    // The original number is passed on unchanged for that reason.
    for (int i = 0; i < 2; ++i) send_to_peer(to.address, to.port, "CHAT", relay);
  }
}

// Serves both a LEAVE and a guest that fell silent. An empty slot or one outside 1 to 3 is
// ignored, so a repeated LEAVE does no harm.
void LobbyClient::remove_royale_guest(int slot, const std::string& reason) {
  if (slot < 1 || slot >= GUEST_SLOTS_END || !state.slots[slot].present) return;
  // The name is copied because the slot is wiped before the chat line and the notice are built.
  const std::string name = state.slots[slot].name.empty() ? "A player" : state.slots[slot].name;
  log("[lobby] battle royale: slot " + std::to_string(slot) + " (" + name + ") " + reason);
  state.slots[slot] = RoomMember{};
  socket_.drop_link_peer(slot - 1);
  state.slot_wins[slot] = 0;
  state.slot_picks[slot] = -1;
  // Everyone has to ready up again, the host included, since the GO needs four players and the
  // group has changed.
  state.my_ready = false;
  for (RoomMember& member : state.slots) member.ready = false;
  add_chat_line(-1, "", name + " " + reason);
  show_timed_notice(name + " " + reason + " Waiting for players.");
  // Goes out after the wipe, so it marks the slot as off for the guests that remain.
  send_roster();
}

}  // namespace talvok
