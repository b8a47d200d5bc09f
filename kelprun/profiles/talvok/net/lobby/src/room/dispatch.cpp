// Where a lobby message goes: the server's replies, the room's requests and the opponent's
// messages, told apart by their sender.
#include <algorithm>

#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/lobby_text.h"
#include "room_addresses.h"

namespace talvok {

// The sender's address and what is known about it. The host is a reference to lobby_dispatch's
// argument, so a Sender must not outlive that call.
struct LobbyClient::Sender {
  const std::string& host;
  int port;
  bool from_server;
  bool from_opponent;
};

// Runs for each parsed datagram that lobby_lan_pump takes from the queue. The server's replies are
// tried first, then room messages, which strangers may send too, and last the messages that only
// the seated opponent may send. The first handler that returns true ends the search; a server
// message that its handler does not take falls through to the others.
void LobbyClient::lobby_dispatch(const LobbyMessage& message, const std::string& from_host, int from_port) {
  Sender sender{from_host, from_port, false, false};
  RoomMember& opponent = state.opponent;
  sender.from_server = state.server_known && from_port == static_cast<int>(state.server_port) &&
                       from_host == state.server_address;
  sender.from_opponent = opponent.present && from_host == opponent.address && from_port == opponent.port;
  // A router that moved the opponent to another port: only its card, with its uuid, moves it.
  if (opponent.present && !sender.from_opponent && from_host == opponent.address && message.kind == "CARD" &&
      !opponent.uuid.empty() && get_field(message, "uuid") == opponent.uuid) {
    log("[lobby] nat: the peer's port is now " + std::to_string(from_port) + " (was " +
        std::to_string(opponent.port) + ")");
    opponent.port = from_port;
    // The socket keeps its own peer address, so it has to move together with the record. Marking
    // the sender as the opponent lets this same CARD be read further down.
    socket_.set_peer(from_host, from_port);
    sender.from_opponent = true;
  }
  if (sender.from_server) {
    // The ping is measured only from the second server message on; the first one just marks the
    // server as heard. The field "t" is compared with this copy's own clock.
    const bool heard_before = state.server_heard;
    state.server_heard = true;
    state.server_last_heard = now();
    if (heard_before && message.fields.contains("t")) {
      state.server_ping = static_cast<kelprun::i32>(clock_ms() - field_time(message));
    }
    if (dispatch_server_reply(message, from_host, from_port)) return;
  }
  if (dispatch_room_message(message, sender)) return;
  if (sender.from_opponent) dispatch_opponent_message(message);
}

// Returns true when the message is used up. PROBE and PROBEACK are answered in any state, the
// royale handlers see a message before the one-to-one JOIN does, and everything after the joining
// check matters only to a guest still looking for its host.
bool LobbyClient::dispatch_room_message(const LobbyMessage& message, Sender& sender) {
  const std::string& kind = message.kind;
  if (kind == "PROBE") {
    if (state.room_role == 1) {
      // The prober's time goes back unchanged, so the round trip is measured on the prober's clock
      // alone and the two clocks need not agree.
      send_to_peer(sender.host, sender.port, "PROBEACK", {{"t", get_field(message, "t")}, {"id", state.room_id}});
    }
    return true;
  }
  if (kind == "PROBEACK") {
    const auto found = state.rooms.find(get_field(message, "id"));
    // The room id finds the listing again; an answer for a listing that has expired meanwhile is
    // dropped.
    if (found != state.rooms.end()) found->second.ping = static_cast<kelprun::i32>(clock_ms() - field_time(message));
    return true;
  }
  if (royale_host_message(message, sender.host, sender.port)) return true;
  if (royale_guest_message(message, sender.host, sender.port)) return true;
  if (kind == "JOIN" && state.room_role == 1) {
    admit_join(message, sender.host, sender.port, sender.from_opponent);
    return true;
  }
  // Once a guest is seated, joining is false, so late ACCEPT copies stop here and cannot reset the
  // score or restart the session.
  if (!state.joining) return false;
  if (kind == "ACCEPT" && accept_is_for_this_join(message)) {
    enter_joined_room(sender.host, sender.port, message);
    return true;
  }
  if (kind == "FULL" || kind == "DENIED") {
    lobby_leave(false);
    show_lobby_message("Could not join", kind == "FULL" ? "That room is full." : "That room code is not right.", 2);
    return true;
  }
  if (kind == "PUNCH") {
    // A punch shows the address the host really sends from, which may differ from the ones already
    // known. It joins the candidates, and the next JOIN round tries it as well.
    add_new_address(state.join_candidates, {sender.host, sender.port});
    return true;
  }
  return false;
}

void LobbyClient::dispatch_opponent_message(const LobbyMessage& message) {
  state.opponent.last_heard = now();
  if (message.kind == "CARD") {
    read_opponent_card(message);
  } else if (message.kind == "CHAT") {
    take_opponent_chat(message);
  } else if (message.kind == "LEAVE") {
    lobby_peer_gone("left the room.");
  } else if (message.kind == "PICK") {
    // A missing choice becomes -1, no pick; others are forced into -1 to 3, so a 9 is stored as 3.
    state.opponent_pick = std::clamp(field_int(message, "choice", -1), -1, 3);
  }
}

// A guest repeats its JOIN every 200 ms until an ACCEPT arrives, so this has to work for a guest
// already seated: the card is refreshed and the ACCEPT sent again, but the score and the peer
// address are left alone. A lost ACCEPT is made good that way.
void LobbyClient::admit_join(const LobbyMessage& message, const std::string& from_host, int from_port,
                             bool from_opponent) {
  RoomMember& opponent = state.opponent;
  // A private room opens to its code or to its room id; a public one needs neither.
  const bool allowed = !state.room_private || get_field(message, "code") == state.room_code ||
                       get_field(message, "id") == state.room_id;
  // Checked before the code, so a stranger to an occupied room hears FULL whether or not its code
  // was right.
  if (opponent.present && !from_opponent) {
    send_to_peer(from_host, from_port, "FULL", {});
    return;
  }
  if (!allowed) {
    send_to_peer(from_host, from_port, "DENIED", {});
    return;
  }
  if (!opponent.present) {
    socket_.set_peer(from_host, from_port);
    opponent.present = true;
    opponent.address = from_host;
    opponent.port = from_port;
    state.host_wins = 0;
    state.joiner_wins = 0;
    state.set_over = false;
    // The guest has been reached, so the punching in send_host_announcements can stop.
    state.punch_targets.clear();
    report_nat_path(from_host, from_port);
    log("[lobby] " + get_field(message, "name") + " joined from " + from_host + ":" + std::to_string(from_port));
  }
  opponent.name = get_field(message, "name", "Player");
  opponent.icon = get_field(message, "icon", FALLBACK_ICON);
  opponent.title = get_field(message, "title");
  opponent.comment = clean_text(get_field(message, "comment"), 56);
  opponent.rank = clean_text(get_field(message, "rank", "UNRANKED"), 16);
  read_card_extras(message);
  opponent.last_heard = now();
  LobbyFields reply = my_card_fields();
  // The guest compares "id" and "code" with what it asked for in accept_is_for_this_join; without
  // a match it would ignore this ACCEPT.
  reply.insert(reply.end(), {{"format", std::to_string(state.room_format)},
                             {"rounds", std::to_string(state.room_rounds)},
                             {"room", room_display_name()},
                             {"id", state.room_id},
                             {"code", state.room_code}});
  send_to_peer(from_host, from_port, "ACCEPT", reply);
}

// Each field falls back to its present value, so a card that leaves some out does not blank them.
// An empty rank becomes UNRANKED.
void LobbyClient::read_opponent_card(const LobbyMessage& message) {
  RoomMember& opponent = state.opponent;
  opponent.name = get_field(message, "name", opponent.name);
  opponent.icon = get_field(message, "icon", opponent.icon);
  opponent.title = get_field(message, "title", opponent.title);
  opponent.comment = clean_text(get_field(message, "comment", opponent.comment), 56);
  opponent.rank = clean_text(get_field(message, "rank", opponent.rank.empty() ? "UNRANKED" : opponent.rank), 16);
  read_card_extras(message);
  // Only a guest goes on: the host owns the format, rounds and score and must not take them from a
  // guest's card.
  if (state.room_role != 2) return;
  // The host's card carries the room's format and the set score it keeps.
  state.room_format = std::clamp(field_int(message, "format", state.room_format), 0, 4);
  state.room_rounds = std::clamp(field_int(message, "rounds", state.room_rounds), 0, 5);
  state.host_wins = field_int(message, "wh", state.host_wins);
  state.joiner_wins = field_int(message, "wj", state.joiner_wins);
}

// Shared by the JOIN, ACCEPT and CARD paths. Fields that are missing keep their value. The uuid
// stored here is what lets lobby_dispatch recognise an opponent whose port has changed.
void LobbyClient::read_card_extras(const LobbyMessage& message) {
  RoomMember& opponent = state.opponent;
  opponent.tag = clean_text(get_field(message, "tag", opponent.tag), 4);
  opponent.conn = clean_text(get_field(message, "conn", opponent.conn), 4);
  opponent.uuid = clean_text(get_field(message, "uuid", opponent.uuid), 32);
  opponent.sp = field_int(message, "sp", opponent.sp);
  opponent.elo = field_int(message, "sr", opponent.elo);
}

void LobbyClient::take_opponent_chat(const LobbyMessage& message) {
  RoomMember& opponent = state.opponent;
  const int sequence = field_int(message, "seq", -1);
  const int id = field_int(message, "id", -1);
  // The sender repeats each chat three times under one sequence number. With 5 as the last number
  // seen, further copies of 5 are dropped and 6 is shown. Only the latest number is remembered.
  // The id is checked because it indexes QUICK_CHAT.
  if (sequence == opponent.chat_sequence || id < 0 || id >= static_cast<int>(QUICK_CHAT.size())) return;
  opponent.chat_sequence = sequence;
  opponent.chat_text = QUICK_CHAT[static_cast<std::size_t>(id)];
  opponent.chat_time = now();
  log("[lobby] " + opponent.name + ": " + opponent.chat_text);
}

}  // namespace talvok
