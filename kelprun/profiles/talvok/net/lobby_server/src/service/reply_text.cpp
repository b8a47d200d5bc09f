/*
 * Builds replies that echo the request's "t" and works out how many bytes that leaves for rows.
 */
#include "service/reply_text.h"

#include <algorithm>

namespace talvok {

std::string reply_text(const LobbyMessage& request, std::string_view kind, LobbyFields fields) {
  if (const auto t = request.fields.find("t"); t != request.fields.end()) fields.emplace_back("t", t->second);
  return build_lobby_message(kind, fields);
}

std::size_t room_for_rows(const LobbyMessage& request, std::string_view kind) {
  // "TNL1 " KIND "\n", then "t=" VALUE "\n".
  const std::size_t head = 5 + kind.size() + 1;
  // Three bytes are set aside even without a "t": for ROOMS that makes 11 + 3 = 14 bytes reserved.
  const std::size_t t_line = 3 + std::min(get_field(request, "t").size(), LOBBY_VALUE_LIMIT);
  return LOBBY_DATAGRAM_CAPACITY - head - t_line;
}

}  // namespace talvok
