#pragma once
#include <string>
#include <vector>

#include "battle_scene_run.h"
#include "kelprun/types.h"
#include "shared/battle_match_frames.h"

// The two-fighter scene played as a versus match on the booted kernel (battle_match_program.cpp)
// over the harness's test disc, fighter 0's package firing its shot at each button press, the
// controller driven by an input script (TALVOK_INPUT_SCRIPT).
namespace battle_match {

struct MatchSetUp {
  std::string input_script;
  kelprun::u32 frames = 0;
  int round_seconds = -1;  // the options' round time
  int time_option = 0;     // 0-4: no limit
  int base_life[2] = {200, 200};
  std::vector<std::string> packages;  // of characters 1 and 2 (fighters 0 and 1)
};

struct MatchRun : battle_scene::SceneRecords {
  std::vector<BattleMatchFrame> match;
};

MatchRun run_match(const MatchSetUp& setup);

}  // namespace battle_match
