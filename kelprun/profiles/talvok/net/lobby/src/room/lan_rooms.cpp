// LAN rooms and the pump: announcements heard on the LAN socket become listings, queued
// lobby messages reach the dispatcher, and listings no one repeats expire.
#include <algorithm>

#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

// Both limits bound the work of one pump, so a flood of datagrams cannot hold up the caller; what
// is left waits for the next pump.
constexpr int LAN_READS_PER_PUMP = 64;
constexpr int QUEUE_READS_PER_PUMP = 128;
// Hosts announce about once a second, so a listing outlives several lost announcements before it
// goes.
constexpr LobbyTime LISTING_LIFETIME_NS = 6'001'000'000ull;

}  // namespace

void LobbyClient::open_lan_socket() {
  if (lan_) lan_->open();
}

void LobbyClient::close_lan_socket() {
  if (lan_) lan_->close();
}

void LobbyClient::take_announce(const LobbyMessage& message, const std::string& from_host) {
  RoomListing* listing = listing_for(get_field(message, "id"));
  if (listing == nullptr) return;
  listing->id = get_field(message, "id");
  listing->room_name = get_field(message, "room");
  listing->host_name = get_field(message, "name");
  listing->icon = get_field(message, "icon");
  listing->title = get_field(message, "title");
  listing->source = "LAN";
  listing->format = std::clamp(field_int(message, "format", 1), 0, 4);
  listing->status = get_field(message, "status");
  listing->mode = std::clamp(field_int(message, "mode", 0), 0, 2);
  // The capacity follows from the mode and has to be set before the player count, which is clamped
  // to it. Without a "players" field, "Waiting" counts as 1 and any other status as 2.
  listing->capacity = listing->mode == 2 ? 4 : 2;
  listing->players =
      std::clamp(field_int(message, "players", listing->status == "Waiting" ? 1 : 2), 1, listing->capacity);
  listing->is_private = get_field(message, "private") == "1";
  listing->code = get_field(message, "code");
  // The host comes from the datagram, but the port from the message: announcements leave through
  // the LAN socket, while the room listens on the lobby socket's port.
  listing->address = from_host;
  listing->port = field_int(message, "port", 0);
  listing->last_seen = now();
}

void LobbyClient::lobby_lan_pump() {
  char buffer[LOBBY_DATAGRAM_CAPACITY];
  std::string host;
  for (int i = 0; i < LAN_READS_PER_PUMP && lan_ && lan_->is_open(); ++i) {
    const int length = lan_->receive(buffer, sizeof buffer, host);
    if (length < 0) break;
    LobbyMessage message;
    if (!parse_lobby_message(buffer, static_cast<std::size_t>(length), message) || message.kind != "ANNOUNCE") continue;
    if (get_field(message, "id") == state.room_id) continue;  // this copy's own room
    take_announce(message, host);
  }
  // lobby_running is tested on each turn because a dispatched message can leave the lobby, as FULL
  // and DENIED do.
  for (int i = 0; i < QUEUE_READS_PER_PUMP && state.lobby_running; ++i) {
    int port = 0;
    const int length = socket_.pop_lobby_datagram(buffer, sizeof buffer, host, port);
    if (length < 0) break;
    LobbyMessage message;
    if (parse_lobby_message(buffer, static_cast<std::size_t>(length), message)) lobby_dispatch(message, host, port);
  }
  // Read after both loops, so that a listing refreshed just now is not newer than t; an unsigned
  // difference would turn that into a huge age and drop it.
  const LobbyTime t = now();
  std::erase_if(state.rooms, [t](const auto& entry) { return t - entry.second.last_seen >= LISTING_LIFETIME_NS; });
}

}  // namespace talvok
