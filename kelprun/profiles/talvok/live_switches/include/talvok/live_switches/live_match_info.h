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

}  // namespace talvok
