#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// One live match as the lobby server lists it.
struct LiveMatch {
  std::string id;
  std::string mode;  // "RANKED" or "CASUAL"
  std::string set;   // the set score, "1-0"
  std::array<std::string, 2> name;
  std::array<std::string, 2> rank_label;
  std::array<std::string, 2> character;
  kelprun::i32 stage = 0;
  kelprun::i32 watching = 0;
  kelprun::i32 extra = 0;   // the row's twelfth field, kept as it came
  bool compatible = true;   // the match runs on a build with this copy's fingerprint
  bool operator==(const LiveMatch&) const = default;
};

// The rows "r0", "r1", ... of a "LIVES" message, up to the first missing or empty one; a row
// of fewer than 12 "|"-separated fields is skipped. A 13th field that is not empty and is not
// our fingerprint in 16 hexadecimal digits makes the row incompatible.
std::vector<LiveMatch> read_live_rows(const LobbyMessage& message, kelprun::u64 our_fingerprint);

// One row as read_live_rows reads it, with the build fingerprint's text as its 13th field.
std::string live_row_text(const LiveMatch& match, std::string_view fingerprint);

}  // namespace talvok
