// HOST, UNHOST, LIST and JOIN: the listed rooms and the introduction of a joining player.
#include <algorithm>

#include "service/listed_text.h"
#include "service/reply_text.h"
#include "service/service_state.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// Both limits apply to new rooms only.
constexpr std::size_t ROOMS_KEPT = 20'000;
constexpr std::size_t ROOMS_PER_PLAYER = 4;
// ROOMS replies hold whole rows only, and at most r0..r63 each.
constexpr int ROWS_PER_REPLY = 64;

// Anything unknown becomes "Waiting", so a client cannot put free text, or a "|", into the status
// column.
const std::string& known_status(const std::string& status) {
  static const std::string STATUSES[] = {"Waiting", "In match", "Full"};
  for (const std::string& known : STATUSES) {
    if (status == known) return known;
  }
  return STATUSES[0];
}

// The column order is part of the reply format, and the indexes of the free texts must follow it
// if a column moves. The empty column holds its place so that mode and players keep theirs.
std::string room_row(const Room& room) {
  // Free texts: room name (1), host name (2), title (4).
  return fitted_row({room.id, room.name, room.host_name, room.icon, room.title, std::to_string(room.format),
                     room.status, "", std::to_string(room.mode), std::to_string(room.players)},
                    {1, 2, 4});
}

}  // namespace

// Both lists a room and keeps it alive: a repeated HOST from the owner replaces the whole room, so
// fields left out fall back to their defaults rather than keep their earlier values.
void LobbyServiceState::on_host(Request& request) {
  const PlayerRecord* owner = owner_of_request(request);
  if (owner == nullptr) return;
  const LobbyMessage& m = request.message;
  const std::string id = listed_text(get_field(m, "id"), 32);
  if (id.empty()) {
    refuse(request, "The room has no id.");
    return;
  }
  std::optional<Room> existing = rooms_.find(id, request.now_ms);
  if (existing && existing->owner_uuid != owner->uuid) {
    refuse(request, "That room belongs to another player.");
    return;
  }
  // An owner at the limit can still refresh the rooms already listed; otherwise they would expire.
  if (!existing &&
      (rooms_.owned_by(owner->uuid, request.now_ms) >= ROOMS_PER_PLAYER || rooms_.size() >= ROOMS_KEPT)) {
    refuse(request, "The server cannot list more rooms.");
    return;
  }
  Room room;
  room.id = id;
  room.owner_uuid = owner->uuid;
  room.name = listed_text(get_field(m, "room"), 24);
  // Taken from the registered record, not from the message, so a room shows its owner's kept name.
  room.host_name = owner->name;
  room.icon = listed_text(get_field(m, "icon"), 8);
  room.title = listed_text(get_field(m, "title"), 24);
  room.status = known_status(get_field(m, "status"));
  room.code = listed_text(get_field(m, "code"), 16);
  room.lan = clean_text(get_field(m, "lan"), 96);
  room.format = std::clamp(field_int(m, "format", 1), 0, 4);
  room.mode = std::clamp(field_int(m, "mode", 0), 0, 2);
  // Depends on the mode clamped just above: 4 players stay 4 in mode 2 but become 2 in modes 0 and
  // 1.
  room.players = std::clamp(field_int(m, "players", 1), 1, room.mode == 2 ? 4 : 2);
  room.is_private = field_flag(m, "private");
  // The address the datagram came from, as seen by this server, is what joiners are given; the
  // reply tells the host the same one.
  room.pub = request.from;
  room.server = options_.server_id;
  room.last_host_ms = request.now_ms;
  rooms_.put(room);
  reply(request, "HOSTED", {{"pub", endpoint_text(request.from)}});
}

void LobbyServiceState::on_unhost(Request& request) {
  const PlayerRecord* owner = owner_of_request(request);
  if (owner == nullptr) return;
  const std::optional<Room> room = rooms_.find(get_field(request.message, "id"), request.now_ms);
  // A room that is already gone is no error, and a successful removal is not answered either.
  if (!room) return;
  if (room->owner_uuid != owner->uuid) {
    refuse(request, "That room belongs to another player.");
    return;
  }
  rooms_.erase(room->id);
}

// Splits the list over as many ROOMS replies as needed, with keys starting at r0 in each. A reply
// is closed before the row that would overflow it, and that row opens the next one.
void LobbyServiceState::on_list(Request& request) {
  const std::size_t row_bytes = room_for_rows(request.message, "ROOMS");
  LobbyFields rows;
  std::size_t length = 0;
  bool replied = false;
  for (const Room& room : rooms_.listed(request.now_ms)) {
    std::string row = room_row(room);
    // The key is counted at its longest, 3 bytes as in "r63", since the real key is made only
    // after a possible flush; a row of 90 bytes is thus tested as 95.
    if (rows.size() == ROWS_PER_REPLY || length + row_line_bytes(3, row.size()) > row_bytes) {
      reply(request, "ROOMS", std::move(rows));
      // A moved-from vector has no promised content, so it is cleared before reuse.
      rows.clear();
      length = 0;
      replied = true;
    }
    std::string key = "r" + std::to_string(rows.size());
    length += row_line_bytes(key.size(), row.size());
    rows.emplace_back(std::move(key), std::move(row));
  }
  // With no rooms listed one empty ROOMS is still sent, so the client can tell an empty list from
  // a lost reply.
  if (!rows.empty() || !replied) reply(request, "ROOMS", std::move(rows));
}

// An id alone opens public rooms. For a private room the id is passed over and the code has to
// find it; a public room found by id is returned without looking at the code.
std::optional<Room> LobbyServiceState::find_room_to_join(const std::string& id, const std::string& code,
                                                         kelprun::u64 now_ms) const {
  if (!id.empty()) {
    std::optional<Room> room = rooms_.find(id, now_ms);
    if (room && !room->is_private) return room;
  }
  // Rooms may be hosted without a code, so an empty one must not be searched for.
  if (code.empty()) return std::nullopt;
  return rooms_.find_by_code(code, now_ms);
}

void LobbyServiceState::on_join(Request& request) {
  // Checked before the lookup, so a blocked sender gets the same answer whether or not the room
  // exists, and the refusal is not noted as another failure.
  if (failed_joins_.blocked(request.from, request.now_ms)) {
    refuse(request, "Too many joins that found no room: wait a minute.");
    return;
  }
  const LobbyMessage& m = request.message;
  const std::optional<Room> room = find_room_to_join(get_field(m, "id"), get_field(m, "code"), request.now_ms);
  if (!room) {
    failed_joins_.note_failure(request.from, request.now_ms);
    refuse(request, "No open room has that id or code.");
    return;
  }
  std::string joiner = listed_text(get_field(m, "name"), 20);
  if (joiner.empty()) joiner = "Player";
  // The host hears of the joiner from its own server, the one its router lets through.
  request.out.push_back(OutDatagram{room->pub,
                                    build_lobby_message("INTRO", {{"id", room->id},
                                                                  {"name", joiner},
                                                                  {"pub", endpoint_text(request.from)},
                                                                  {"lan", clean_text(get_field(m, "lan"), 96)}}),
                                    room->server == options_.server_id ? std::string() : room->server});
  // The two INTROs mirror each other: each side gets the other's public and local address. Only
  // this one answers the request and echoes its "t".
  reply(request, "INTRO",
        {{"id", room->id}, {"name", room->host_name}, {"pub", endpoint_text(room->pub)}, {"lan", room->lan}});
}

}  // namespace talvok
