#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// A reply to a request: its fields, then the request's "t" unchanged (when it had one).
std::string reply_text(const LobbyMessage& request, std::string_view kind, LobbyFields fields);

// The bytes a reply of this kind to the request has for its rows ("rN=" ... line feed each),
// so that the whole reply fits a client's 2048-byte buffer.
std::size_t room_for_rows(const LobbyMessage& request, std::string_view kind);

// The bytes one row takes in a reply under the key "rN".
inline std::size_t row_line_bytes(std::size_t key_bytes, std::size_t row_bytes) { return key_bytes + row_bytes + 2; }

}  // namespace talvok
