#pragma once
#include <array>
#include <string>

#include "kelprun/types.h"

namespace talvok {

// The listing fields of a relayed match: the lobby fills the players' part, the replays the
// fighters and the stage.
struct LiveMatchInfo {
  bool ranked = false;
  std::array<std::string, 2> names;
  std::array<std::string, 2> ranks;
  std::string set_score = "0-0";
  std::string fingerprint;
  std::array<std::string, 2> characters;
  kelprun::u32 stage = 0;
};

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

// A copy of the watcher's side of spectating for the screens and the replay module.
struct WatchStatus {
  bool watching = false;
  bool showing = false;
  bool on_screen = false;
  bool heard = false;      // the server sent something less than 6 s ago
  bool game_over = false;  // the assembly is the wanted game and it is over
  std::string match_id;
  std::string end_message;
  std::string set;
  LiveMatch match;
  kelprun::u32 watchers = 0;
  kelprun::u32 wanted_game = 0;
  kelprun::u32 chunks_in_order = 0;  // these three are 0 unless the assembly is the wanted game
  kelprun::u32 chunk_count = 0;
  kelprun::u32 ticks_held = 0;
  bool operator==(const WatchStatus&) const = default;
};

}  // namespace talvok
