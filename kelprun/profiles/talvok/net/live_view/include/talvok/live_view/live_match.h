#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/live_switches/live_match_info.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// The rows "r0", "r1", ... of a "LIVES" message, up to the first missing or empty one; a row
// of fewer than 12 "|"-separated fields is skipped. A 13th field that is not empty and is not
// our fingerprint in 16 hexadecimal digits makes the row incompatible.
std::vector<LiveMatch> read_live_rows(const LobbyMessage& message, kelprun::u64 our_fingerprint);

// One row as read_live_rows reads it, with the build fingerprint's text as its 13th field.
std::string live_row_text(const LiveMatch& match, std::string_view fingerprint);

}  // namespace talvok
