// What the spectate socket sends to the lobby server and how it sorts what comes back.
#include <algorithm>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

// The fields are taken by value because the time is appended to them before the message is built.
void SpectateState::send_server_message(std::string_view kind, LobbyFields fields) {
  if (socket_ < 0 || !server_known_) return;
  const kelprun::i64 ms = now() / 1'000'000;
  // Wraps the milliseconds below 2^31 so they fit a signed 32-bit number: 2147483648 is sent as 0,
  // and a wrap comes about every 25 days.
  fields.emplace_back("t", std::to_string(ms % (kelprun::i64{1} << 31)));
  send_server_bytes(build_lobby_message(kind, fields));
}

// An unreadable header or a kind not meant for a client is dropped silently.
void SpectateState::spectate_datagram(std::string_view datagram) {
  SpectateHeader header;
  if (!read_spectate_header(datagram, header)) return;
  switch (header.kind) {
    case SpectateKind::relay_ack: take_relay_ack(header, datagram); return;
    case SpectateKind::watcher_chunk:
    case SpectateKind::watcher_ticks: take_game_data(header, datagram); return;
    default: return;
  }
}

void SpectateState::spectate_message(const LobbyMessage& message) {
  if (message.kind == "LIVES") {
    take_lives(message);
  } else if (message.kind == "LIVE_OK") {
    // An absent or empty count leaves the old one in place. A negative one becomes 0, as the cast
    // would otherwise make it huge.
    if (const std::string watching = get_field(message, "watching"); !watching.empty()) {
      relay_.watchers = static_cast<kelprun::u32>(std::max(0, field_int(message, "watching", 0)));
    }
  } else if (message.kind == "SPECTATING") {
    take_spectating(message);
  } else if (message.kind == "ERROR") {
    take_error(message);
  }
}

}  // namespace talvok
